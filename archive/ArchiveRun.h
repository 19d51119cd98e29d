// Archiving a session file from the window: the run on a worker thread behind the
// progress window, and what it came to.
#pragma once

#include "archive/ArchiveFolder.h"
#include "archive/ArchiveOutcome.h"
#include "framework/CString.h"
#include "sessionstore/msf/Archive.h"

#include <cstddef>
#include <optional>
#include <string>

// Archives the session file at strCardPath into the archive folder, with the progress
// window over the main window until the run has ended.
ArchiveOutcome RunArchive(const CString& strCardPath);

// The local date and time now: the run's, which names its archive file.
msf::LocalTime LocalNow();

// How many sessions the file at strPath holds; nothing when it is no session file.
std::optional<std::size_t> SessionCountOf(const CString& strPath);
// Whether the file at strPath holds sessions: it opens with some, or, damaged, some of it
// reads as sessions still (which replacing it would lose).
bool HoldsSessions(const CString& strPath);

// The file operations of archiving runs: the system's by default; tests install ones
// that fail or wait where they say. Returns the previous ones.
msf::ArchiveFiles& ArchiveFileOps();
msf::ArchiveFiles* SetArchiveFileOps(msf::ArchiveFiles* pFiles);

// The parts of a run's message after what it did: "\n\nArchive file: PATH" for the file
// it made (none: empty), and the archive files it could not read whole, each with its
// reason, after a line that says what that means (none: empty).
CString ArchiveFileText(const std::string& file);
CString UnreadableFilesText(const msf::ArchiveResult& result);

// Profile entry (in PROFILE_ARCHIVE_SECTION) of the setting that archives before Delete
// All and Create (1, the default) or not (0).
inline constexpr const char* PROFILE_ARCHIVE_BEFORE_DELETE = "ArchiveBeforeDelete";
