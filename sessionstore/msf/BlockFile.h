// The byte-level file that a session file lives in. The format code sees only this
// interface, so that it runs on Windows and natively, and so that tests can put a
// fault-injecting layer between it and the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace msf {

class BlockFile {
public:
    virtual ~BlockFile() = default;
    // Each call is all or nothing from the caller's view: false when not every byte moved.
    virtual bool Read(std::uint64_t offset, void* data, std::size_t size) = 0;
    virtual bool Write(std::uint64_t offset, const void* data, std::size_t size) = 0;
    // Makes every write so far durable before any later one.
    virtual bool Flush() = 0;
    virtual std::uint64_t Size() = 0;
    // Extends (or cuts) the file without writing the bytes in between.
    virtual bool Resize(std::uint64_t size) = 0;
};

enum class Access { Read, ReadWrite, CreateNew };

// The platform's file; null with a reason in *pError when it cannot be opened.
std::unique_ptr<BlockFile> OpenBlockFile(const std::string& path, Access access, std::string* pError);
bool RemoveFile(const std::string& path);
// Free bytes of the volume holding path (a file that may not exist yet); 0 when unknown.
std::uint64_t FreeSpaceFor(const std::string& path);

}  // namespace msf
