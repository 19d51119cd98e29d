// The system's file operations for an archiving run, with faults where a test puts them:
// a power cut after any change, an operation that fails, bytes changed on their way to the
// file or from it, a volume with so much free space.
#pragma once

#include "sessionstore/msf/Archive.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class FaultyFiles : public msf::ArchiveFiles {
public:
    enum class Op { Open, Create, Read, Write, Flush, Resize, Remove, CreateFolders, ListFiles, Rename, SetReadOnly };

    // Asked before each operation: true makes it fail, a write writing nothing.
    std::function<bool(Op op, const std::string& path, std::uint64_t offset)> fails;
    // Given each write's bytes before they go to the file, to change them.
    std::function<void(const std::string& path, std::uint64_t offset, std::vector<unsigned char>& bytes)> alter;
    // Given each read's bytes once they came from the file, to change them.
    std::function<void(const std::string& path, std::uint64_t offset, unsigned char* bytes, std::size_t size)> alterRead;
    // False: the free space of every volume is unknown.
    bool freeSpaceKnown = true;
    // Set: the free space of every volume, whatever it has.
    std::optional<std::uint64_t> freeSpace;

    // The power goes during the change after this many (creating, writing, flushing,
    // sizing, removing, renaming, making folders, setting attributes).
    void CutAfter(int changes) { m_cutAfter = changes; }
    // The changes made so far.
    int changes() const { return m_changes; }

    std::unique_ptr<msf::BlockFile> Open(const std::string& path, msf::Access access, std::string* pError) override;
    bool Remove(const std::string& path, std::string* pError) override;
    bool CreateFolders(const std::string& folder, std::string* pError) override;
    std::optional<std::vector<std::string>> ListFiles(const std::string& folder, std::string* pError) override;
    bool RenameDurably(const std::string& from, const std::string& to, std::string* pError) override;
    bool SetReadOnly(const std::string& path, bool readOnly, std::string* pError) override;
    std::optional<std::uint64_t> FreeSpaceFor(const std::string& path) override;

    // Whether this change goes ahead. The one the cut falls on is made (a write only half)
    // and still fails, as when the power goes while it is under way; none after it is made.
    enum class Fate { Made, Refused, MadeThenCut };
    Fate Change(Op op, const std::string& path, std::uint64_t offset);
    // Whether this reading may go ahead.
    bool Look(Op op, const std::string& path, std::uint64_t offset = 0);

private:
    int m_cutAfter = -1;
    int m_changes = 0;
    bool m_cut = false;
};
