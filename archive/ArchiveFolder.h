// The session archive's place. It is a setting, never the working directory: the value an
// administrator set for the computer, else the user's, else the folder chosen the first
// time the archive is needed (the application folder's "archive" when it already holds
// archive files, else "Tenvora Orvexa Archive" in the user's Documents), then kept in the
// user's profile so that every later start finds the same folder.
#pragma once

#include "framework/CString.h"

// The archive folder's path (it may not exist yet; it may be a UNC path or on a mapped
// drive).
CString ArchiveFolder();

// Whether the archive folder is set for this computer (HKEY_LOCAL_MACHINE), which the
// user's own setting cannot change.
bool IsArchiveFolderMachineWide();

// Makes strFolder the user's archive folder; false when the profile could not be written.
bool SetArchiveFolder(const CString& strFolder);

// Whether a folder is just not made yet, as the archive folder is until the first run: it
// is missing while the folder that would hold it is there. A folder that cannot be reached
// (a share gone, no rights) is not.
bool IsFolderNotMadeYet(const CString& strFolder);

// Whether two paths name one folder: compared by what they are, not by how they are spelt
// (another case, a short name, a mapped drive and its UNC path).
bool IsSameFolder(const CString& strA, const CString& strB);

// Whether the file at strPath is in the folder strFolder (one that is there), or in the
// archive folder.
bool IsInFolder(const CString& strPath, const CString& strFolder);
bool IsInArchiveFolder(const CString& strPath);

// Profile section of the archive's settings and the archive folder's entry, the same under
// HKEY_LOCAL_MACHINE for the computer.
inline constexpr const char* PROFILE_ARCHIVE_SECTION = "Archive";
inline constexpr const char* PROFILE_ARCHIVE_FOLDER = "Folder";
