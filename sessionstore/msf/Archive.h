// Archiving a card: each run adds to an archive folder one archive file, itself a session
// file, that holds whole and byte for byte the card's sessions that no archive file there
// holds yet. A session is archived when an archive file holds its exact copy: the same
// properties and data (SessionIdentity.h), checked against the card in the run. Only each
// copy's end block, record checksum and data checksum differ, for its place (FORMAT.md,
// Archive files), and the file is as large as the blocks it uses.
#pragma once

#include "sessionstore/msf/ArchiveName.h"
#include "sessionstore/msf/BlockFile.h"
#include "sessionstore/msf/SessionFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace msf {

// The file operations of an archiving run: the system's, or in tests ones that fail where
// the test says.
class ArchiveFiles {
public:
    virtual ~ArchiveFiles() = default;
    virtual std::unique_ptr<BlockFile> Open(const std::string& path, Access access, std::string* pError);
    virtual bool Remove(const std::string& path, std::string* pError);
    virtual bool CreateFolders(const std::string& folder, std::string* pError);
    virtual std::optional<std::vector<std::string>> ListFiles(const std::string& folder, std::string* pError);
    virtual bool RenameDurably(const std::string& from, const std::string& to, std::string* pError);
    virtual bool SetReadOnly(const std::string& path, bool readOnly, std::string* pError);
    virtual std::optional<std::uint64_t> FreeSpaceFor(const std::string& path);
};

// The system's file operations.
ArchiveFiles& SystemFiles();

// Told, first, the archive files read of the files in the folder, after each; then the
// bytes done of the bytes in all (comparing the copies already there with the card, then
// copying the new sessions and comparing them with the card), at the start, at least every
// SessionFile::kCopyChunkBytes and at the end; returning false cancels the run, whatever
// it is doing.
using ArchiveProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Where the checked copy of a session lies.
struct ArchivedCopy {
    std::string file;  // the archive file's path
    std::size_t session = 0;
};

struct ArchiveResult {
    std::size_t archived = 0;         // sessions copied into the new file
    std::size_t alreadyArchived = 0;  // sessions of the card whose exact copy an archive file held already
    // The archive file made; empty when none was. A run cancelled once the file was whole
    // and in place leaves it there, a valid archive file, and names it.
    std::string file;
    bool cancelled = false;  // stopped by the progress callback
    // The .msf files of the folder that could not be read as session files, and copies
    // that are not what their file says, "path: reason": what they hold counts as not
    // archived.
    std::vector<std::string> unreadable;
    // Every session of the card as the run checked it, and where its copy lies, in the
    // card's order; both empty when the run was cancelled.
    std::vector<Session> checked;
    std::vector<ArchivedCopy> copies;
};

// Archives the card's session file at cardPath into archiveFolder (made when missing), in
// a file named after run and this computer (FreeArchiveName). The card is only read. The
// new file is written under a temporary name, flushed, read back and compared with the
// card, property by property and byte by byte, made read-only, and only then renamed to
// its name, durably. A failure anywhere throws Error with what happened and leaves no
// archive file and no temporary (one a crash left is removed by the next run).
ArchiveResult ArchiveCard(const std::string& cardPath, const std::string& archiveFolder, const LocalTime& run,
                          const ArchiveProgress& progress = nullptr, ArchiveFiles& files = SystemFiles());

// ArchiveCard of the sessions of source, the file at sourcePath, opened for reading.
ArchiveResult ArchiveSessions(SessionFile& source, const std::string& sourcePath, const std::string& archiveFolder,
                              const LocalTime& run, const ArchiveProgress& progress = nullptr,
                              ArchiveFiles& files = SystemFiles());

// The sessions of card, as it reads now, that the run's result holds no checked copy of
// (indexes): the ones it did not check, and any that differs from what it checked.
std::vector<std::size_t> UnarchivedSessions(const ArchiveResult& result, const SessionFile& card);

}  // namespace msf
