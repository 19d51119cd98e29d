#include "sessionstore/msf/ArchiveWriting.h"

#include "sessionstore/msf/Folder.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace msf::detail {

namespace {
// Whether no one may still be writing the temporary of this name: one of no writer, which
// earlier versions wrote, one of this process, whose runs come one after the other, or one
// of a process of this computer that has ended. Another computer's may be in the middle of
// its run, also when nothing holds it open (between its writing and its reading back, and
// always as Wine shows the files of another prefix), so it is never taken for a leftover:
// that computer's own next run removes it.
bool IsLeftOver(const std::string& name) {
    if (!IsTemporaryName(name))
        return false;
    const std::string writer = TemporaryWriter(name);
    if (writer.empty() || SameFileName(writer, SafeNamePart(WriterName())))
        return true;
    const std::size_t dash = writer.find_last_of('-');
    if (!SameFileName(writer.substr(0, dash), SafeNamePart(ComputerName())))
        return false;
    std::uint64_t pid = 0;
    const std::errc error = std::from_chars(writer.data() + dash + 1, writer.data() + writer.size(), pid).ec;
    return error != std::errc() || !IsProcessRunning(pid);  // a number no process id reaches
}
}  // namespace

std::vector<std::string> RemoveStaleTemporaries(ArchiveFiles& files, const std::string& folder,
                                                std::vector<std::string> names) {
    std::erase_if(names, [&](const std::string& name) {
        if (!IsLeftOver(name))
            return false;
        const std::string path = JoinPath(folder, name);
        if (!files.Open(path, Access::ReadAlone, nullptr))
            return false;
        files.SetReadOnly(path, false, nullptr);
        return files.Remove(path, nullptr);
    });
    return names;
}

void CheckFreeSpace(ArchiveFiles& files, const std::string& folder, const std::string& path, std::uint64_t bytes,
                    const std::string& needs) {
    if (const std::optional<std::uint64_t> free = files.FreeSpaceFor(path); free && *free < bytes)
        throw Error("the archive folder " + folder + " has too little free space: " + needs + " " +
                    std::to_string(bytes) + " bytes, " + std::to_string(*free) + " are free");
}

std::string FreeSpaceNote(ArchiveFiles& files, const std::string& path, std::uint64_t bytes) {
    const std::optional<std::uint64_t> free = files.FreeSpaceFor(path);
    return free && *free < bytes ? " (its volume has " + std::to_string(*free) + " bytes free)" : std::string();
}

bool SameBytes(std::uint64_t length, const ReadPiece& a, const ReadPiece& b,
               const std::function<void(const unsigned char* piece, std::size_t size)>& seen, ComparedPieces& pieces) {
    std::vector<unsigned char>& first = pieces.first;
    std::vector<unsigned char>& second = pieces.second;
    first.resize(SessionFile::kCopyChunkBytes);
    second.resize(SessionFile::kCopyChunkBytes);
    for (std::uint64_t at = 0; at < length;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(first.size(), length - at));
        a(at, first.data(), n);
        b(at, second.data(), n);
        seen(first.data(), n);
        if (std::memcmp(first.data(), second.data(), n) != 0)
            return false;
        at += n;
    }
    return true;
}

std::string DiscardTemporary(ArchiveFiles& files, const std::string& temporary) {
    std::string reason;
    files.SetReadOnly(temporary, false, nullptr);
    if (files.Remove(temporary, &reason) || !files.Open(temporary, Access::Read, nullptr))
        return "";
    return "; the unfinished " + temporary + " stays until the next run: " + reason;
}

std::string PutInPlace(ArchiveFiles& files, const std::string& folder, const std::string& temporary, std::string name,
                       const std::function<std::string(const std::vector<std::string>& taken)>& freeName) {
    const std::string ownTemporary = TemporaryNameFor(name, WriterName());
    std::string reason;
    for (int attempt = 0; !files.RenameDurably(temporary, JoinPath(folder, name), &reason); ++attempt) {
        std::optional<std::vector<std::string>> now = files.ListFiles(folder, nullptr);
        if (now)
            std::erase(*now, ownTemporary);
        const std::string next = now ? freeName(*now) : name;
        if (attempt == 8 || next == name)
            throw Error("cannot rename " + temporary + " to " + name + ": " + reason);
        name = next;
    }
    return JoinPath(folder, name);
}

}  // namespace msf::detail
