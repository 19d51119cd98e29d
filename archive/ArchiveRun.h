// Archiving a session file from the window: the run on a worker thread behind the
// progress window, and what it came to.
#pragma once

#include "archive/ArchiveFolder.h"
#include "framework/CString.h"

#include "Archive.h"

#include <cstddef>
#include <optional>

struct ArchiveOutcome {
    enum Kind { Done, Cancelled, Failed };
    Kind kind = Failed;
    msf::ArchiveResult result;  // when Done, and when Cancelled the file it left whole, if any
    CString strError;           // when Failed: what happened, as the archive says it
};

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

// Paths and messages between the window's ANSI texts and the archive's UTF-8.
std::string Utf8Text(const CString& strText);
CString AnsiText(const std::string& utf8);

// Profile entry (in PROFILE_ARCHIVE_SECTION) of the setting that archives before Delete
// All and Create (1, the default) or not (0).
inline constexpr const char* PROFILE_ARCHIVE_BEFORE_DELETE = "ArchiveBeforeDelete";
