// A BlockFile held in memory: for checking an image of a file, for fuzzing, and as the
// disk beneath the tests' fault-injecting layer.
#pragma once

#include "sessionstore/msf/BlockFile.h"

#include <cstring>
#include <vector>

namespace msf {

class MemoryBlockFile : public BlockFile {
public:
    MemoryBlockFile() = default;
    explicit MemoryBlockFile(std::vector<unsigned char>&& image) : m_owned(std::move(image)) {}
    // Works on an image that the caller keeps.
    explicit MemoryBlockFile(std::vector<unsigned char>& image) : bytes(image) {}
    MemoryBlockFile(const MemoryBlockFile&) = delete;
    MemoryBlockFile& operator=(const MemoryBlockFile&) = delete;

    bool Read(std::uint64_t offset, void* data, std::size_t size) override {
        if (offset > bytes.size() || size > bytes.size() - offset)
            return false;
        std::memcpy(data, bytes.data() + offset, size);
        return true;
    }
    bool Write(std::uint64_t offset, const void* data, std::size_t size) override {
        if (offset > bytes.size() || size > bytes.size() - offset)
            return false;
        std::memcpy(bytes.data() + offset, data, size);
        return true;
    }
    bool Flush() override { return true; }
    std::optional<std::uint64_t> Size(std::string*) override { return bytes.size(); }
    bool Resize(std::uint64_t size, std::string*) override {
        bytes.resize(static_cast<std::size_t>(size));
        return true;
    }
    // The image it works on: two files over one image are one file.
    std::optional<FileIdentity> Identity() override {
        return FileIdentity{0, reinterpret_cast<std::uintptr_t>(&bytes)};
    }

private:
    std::vector<unsigned char> m_owned;

public:
    std::vector<unsigned char>& bytes = m_owned;
};

}  // namespace msf
