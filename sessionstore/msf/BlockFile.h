// The byte-level file that a session file lives in. The format code sees only this
// interface, so that it runs on Windows and natively, and so that tests can put a
// fault-injecting layer between it and the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace msf {

// Which file a handle reaches: equal for two handles of one file, whatever paths they
// were opened by, and different for two files, even one put where the other was.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

class BlockFile {
public:
    virtual ~BlockFile() = default;
    // Each call is all or nothing from the caller's view: false when not every byte moved.
    virtual bool Read(std::uint64_t offset, void* data, std::size_t size) = 0;
    virtual bool Write(std::uint64_t offset, const void* data, std::size_t size) = 0;
    // Makes every write so far durable before any later one.
    virtual bool Flush() = 0;
    // Nothing, with the reason in *pError, when the system cannot tell: never a size it
    // did not read.
    virtual std::optional<std::uint64_t> Size(std::string* pError) = 0;
    // Extends (or cuts) the file to size bytes, taking the volume's space for all of them
    // without writing them: false, with the reason in *pError (kNoRoom when the volume
    // lacks the space), when the file cannot have them.
    virtual bool Resize(std::uint64_t size, std::string* pError) = 0;
    // Nothing when the system cannot tell.
    virtual std::optional<FileIdentity> Identity() = 0;
};

// One writer, any readers: a file open for writing lets others only read it, and a file
// open for reading lets others write it, so that no reader keeps the writer out. What a
// reader parsed can thus fall behind the file: check Identity and the header before
// acting on it. ReadAlone opens a file for reading only while no other handle, of any
// process, is open on it (Windows: it shares nothing, and no handle shares removal; POSIX:
// an exclusive flock, where every other handle takes a shared one, a new file's handle an
// exclusive one): an archive run thus tells a temporary that another run is writing or
// reading back from one that its dead writer left.
enum class Access { Read, ReadWrite, CreateNew, ReadAlone };

// Why Resize failed when the volume has too little free space.
inline constexpr char kNoRoom[] = "not enough free space on its volume";

// Why ReadAlone was refused when another handle holds the file.
inline constexpr char kInUse[] = "another process has it open";

// The platform's file; null with a reason in *pError when it cannot be opened. Only a
// regular file is opened: a FIFO, a device or a folder at the path is refused with what
// it is ("not a regular file: a FIFO"), at once, never waited on.
std::unique_ptr<BlockFile> OpenBlockFile(const std::string& path, Access access, std::string* pError);
// How files are opened: OpenBlockFile, or in tests files whose failures the test decides.
using FileOpener = std::function<std::unique_ptr<BlockFile>(const std::string& path, Access access, std::string* pError)>;
// False with the reason in *pError when the file stays.
bool RemoveFile(const std::string& path, std::string* pError = nullptr);
// Free bytes of the volume holding path (a file that may not exist yet); nothing when unknown.
std::optional<std::uint64_t> FreeSpaceFor(const std::string& path);

// The file that a new file at a path would replace.
struct ReplacedFile {
    bool exists = false;
    std::uint64_t occupiedBytes = 0;  // its space on the volume, which removing it frees
};
// Checks, changing nothing, that a new file can be put at path: its folder exists, path is
// no folder, and a file there may be written and removed now (not denied, not read-only,
// not open elsewhere). Nothing, with the reason in *pError, when it cannot.
std::optional<ReplacedFile> CheckCanCreate(const std::string& path, std::string* pError);

}  // namespace msf
