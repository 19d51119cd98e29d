// Archiving a card: each run adds to an archive folder one archive file, itself a session
// file, that holds whole and byte for byte the card's sessions that no archive file there
// holds yet. Two sessions are the same one when their device type, device serial and start
// are. Only each record's end block and checksum change, for the copy's place, and the file
// is as large as the blocks it uses.
#pragma once

#include "ArchiveName.h"
#include "BlockFile.h"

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

// Told the bytes done of the bytes in all (copying the new sessions, then comparing them
// with the card) at the start, at least every SessionFile::kCopyChunkBytes and at the end;
// returning false cancels the run.
using ArchiveProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct ArchiveResult {
    std::size_t archived = 0;         // sessions copied into the new file
    std::size_t alreadyArchived = 0;  // sessions of the card that an archive file held already
    std::string file;                 // the archive file made; empty when none was
    bool cancelled = false;           // stopped by the progress callback, leaving nothing
    // The .msf files of the folder that could not be read as session files, "path: reason":
    // the sessions they may hold count as not archived.
    std::vector<std::string> unreadable;
};

// Archives the card's session file at cardPath into archiveFolder (made when missing), in
// a file named after run. The card is only read. The new file is written under a
// temporary name, flushed, read back and compared with the card, property by property and
// byte by byte, made read-only, and only then renamed to its name, durably. A failure
// anywhere throws Error with what happened and leaves no archive file and no temporary
// (one a crash left is removed by the next run).
ArchiveResult ArchiveCard(const std::string& cardPath, const std::string& archiveFolder, const LocalTime& run,
                          const ArchiveProgress& progress = nullptr, ArchiveFiles& files = SystemFiles());

}  // namespace msf
