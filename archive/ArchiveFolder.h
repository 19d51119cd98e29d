// The session archive's place: the folder "archive" in the application folder, beside
// "export", and whether a file lies in it.
#pragma once

#include "framework/CString.h"

// The archive folder's path (it may not exist yet).
CString ArchiveFolder();

// Whether the file at strPath is in the archive folder. Folders are compared by what
// they are, not by how they are spelt: another case, a short name or another path to
// the same folder is the archive folder too.
bool IsInArchiveFolder(const CString& strPath);
