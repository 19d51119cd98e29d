#include "sessionstore/msf/ArchiveCopy.h"

#include "sessionstore/msf/ArchiveWriting.h"
#include "sessionstore/msf/Folder.h"

#include <algorithm>
#include <set>

namespace msf {

using namespace detail;

namespace {

// An archive file of the folder copied.
struct Source {
    std::string name, path;
    std::uint64_t bytes = 0;
};

std::unique_ptr<BlockFile> OpenToRead(ArchiveFiles& files, const std::string& path) {
    std::string reason;
    std::unique_ptr<BlockFile> file = files.Open(path, Access::Read, &reason);
    if (!file)
        throw Error("cannot open " + path + ": " + reason);
    return file;
}

// The reads of file, failing with "cannot read " + what.
ReadPiece ReadsOf(BlockFile& file, const std::string& what) {
    return [&file, what](std::uint64_t at, unsigned char* data, std::size_t n) {
        if (!file.Read(at, data, n))
            throw Error("cannot read " + what + " at byte " + std::to_string(at));
    };
}

Source Look(ArchiveFiles& files, const std::string& folder, const std::string& name) {
    Source source{name, JoinPath(folder, name)};
    std::string reason;
    const std::optional<std::uint64_t> bytes = OpenToRead(files, source.path)->Size(&reason);
    if (!bytes)
        throw Error("cannot read the size of " + source.path + ": " + reason);
    source.bytes = *bytes;
    return source;
}

// Whether the file at path holds the bytes of source, counted as 2 × its bytes more work.
// One that cannot be read holds other ones; a source that cannot be read now fails its
// copy, which says why.
bool HoldsCopyOf(ArchiveFiles& files, const std::string& path, const Source& source, Progress& meter) {
    meter.Expect(2 * source.bytes);
    const std::uint64_t before = meter.done();
    bool same = false;
    try {
        const std::unique_ptr<BlockFile> held = OpenToRead(files, path);
        if (held->Size(nullptr) == source.bytes) {
            const std::unique_ptr<BlockFile> original = OpenToRead(files, source.path);
            ComparedPieces pieces;
            same = SameBytes(source.bytes, ReadsOf(*held, path), ReadsOf(*original, source.path),
                             [&meter](const unsigned char*, std::size_t n) { meter.Add(2 * n); }, pieces);
        }
    } catch (const Error&) {
    }
    meter.Add(before + 2 * source.bytes - meter.done());
    return same;
}

// The name that the copy of source takes in `to`, where taken are the names; nothing when
// a file of a name that a copy of it takes holds its bytes already.
std::optional<std::string> NameInTarget(ArchiveFiles& files, const std::string& to, const std::vector<std::string>& taken,
                                        const Source& source, Progress& meter) {
    for (int copy = 1;; ++copy) {
        const std::string name = NumberedName(source.name, copy);
        if (!IsNameTaken(name, taken))
            return name;
        const auto held = std::find_if(taken.begin(), taken.end(), [&name](const std::string& t) { return SameFileName(t, name); });
        if (held != taken.end() && HoldsCopyOf(files, JoinPath(to, *held), source, meter))
            return std::nullopt;
    }
}

// Copies source into the folder under name, through this writer's temporary: written,
// flushed, read back and compared with the source, made read-only and put in place; the
// path it got. Counted as 2 × its bytes of work, the copy and the read-back.
std::string CopyInto(ArchiveFiles& files, const std::string& to, const Source& source, const std::string& name,
                     Progress& meter) {
    const std::string temporary = JoinPath(to, TemporaryNameFor(name, WriterName()));
    std::string reason;
    std::unique_ptr<BlockFile> created = files.Open(temporary, Access::CreateNew, &reason);
    if (!created)
        throw Error("cannot create " + temporary + ": " + reason);
    return Discarding(files, temporary, [&] {
        {
            const std::unique_ptr<BlockFile> copy = std::move(created), original = OpenToRead(files, source.path);
            const auto cannotCopy = [&](const std::string& why) {
                return Error("cannot copy " + source.path + " to " + temporary + ": " + why +
                             FreeSpaceNote(files, temporary, source.bytes));
            };
            if (!copy->Resize(source.bytes, &reason))
                throw cannotCopy(reason);
            const ReadPiece read = ReadsOf(*original, source.path);
            std::vector<unsigned char> piece(SessionFile::kCopyChunkBytes);
            for (std::uint64_t at = 0; at < source.bytes;) {
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), source.bytes - at));
                read(at, piece.data(), n);
                if (!copy->Write(at, piece.data(), n))
                    throw cannotCopy("the write at byte " + std::to_string(at) + " failed");
                at += n;
                meter.Add(n);
            }
            if (!copy->Flush())
                throw cannotCopy("the flush failed");
            ComparedPieces pieces;
            if (!SameBytes(source.bytes, ReadsOf(*copy, "back " + temporary), read,
                           [&meter](const unsigned char*, std::size_t n) { meter.Add(n); }, pieces))
                throw Error(temporary + ", read back, differs from " + source.path);
        }
        if (!files.SetReadOnly(temporary, true, &reason))
            throw Error("cannot make " + temporary + " read-only: " + reason);
        return PutInPlace(files, to, temporary, name,
                          [&source](const std::vector<std::string>& taken) { return FreeFileName(source.name, taken); });
    });
}

// Copies the archive files of `from` of these names into `to`, but those whose copy it
// holds already.
void CopyFiles(ArchiveFiles& files, const std::string& from, const std::string& to, const std::vector<std::string>& names,
               ArchiveCopyResult& result, Progress& meter) {
    std::string reason;
    const std::optional<std::vector<std::string>> listed = files.ListFiles(to, &reason);
    if (!listed)
        throw Error("cannot read the archive folder " + to + ": " + reason);
    std::vector<std::string> taken = RemoveStaleTemporaries(files, to, *listed);
    std::vector<Source> sources;
    std::uint64_t work = 0;
    for (const std::string& name : names) {
        sources.push_back(Look(files, from, name));
        work += 2 * sources.back().bytes;
    }
    // Each file's copy and read-back; a file found there already has its part done at once.
    meter.Expect(work);
    std::vector<std::pair<const Source*, std::string>> copies;
    std::uint64_t bytes = 0;
    for (const Source& source : sources) {
        if (std::optional<std::string> name = NameInTarget(files, to, taken, source, meter)) {
            taken.push_back(*name);
            copies.emplace_back(&source, std::move(*name));
            bytes += source.bytes;
        } else {
            result.alreadyThere.push_back(source.path);
            meter.Add(2 * source.bytes);
        }
    }
    if (copies.empty())
        return;
    CheckFreeSpace(files, to, JoinPath(to, TemporaryNameFor(copies[0].second, WriterName())), bytes,
                   "the archive files to copy need");
    for (const auto& [source, name] : copies)
        result.copied.push_back(CopyInto(files, to, *source, name, meter));
}

}  // namespace

ArchiveCopyResult CopyArchiveFiles(const std::string& from, const std::string& to, const ArchiveProgress& progress,
                                   ArchiveFiles& files) {
    ArchiveCopyResult result;
    Progress meter(progress);
    std::set<std::string> listed;
    // The archive files of `from` that no listing so far held, in the order of their names.
    const auto arrived = [&] {
        std::string reason;
        const std::optional<std::vector<std::string>> names = files.ListFiles(from, &reason);
        if (!names)
            throw Error("cannot read the archive folder " + from + ": " + reason);
        std::vector<std::string> fresh;
        for (const std::string& name : *names)
            if (IsArchiveFileName(name) && listed.insert(name).second)
                fresh.push_back(name);
        std::sort(fresh.begin(), fresh.end());
        return fresh;
    };
    try {
        meter.Check();
        std::vector<std::string> names = arrived();
        std::string reason;
        if (!files.CreateFolders(to, &reason))
            throw Error("cannot make the archive folder " + to + ": " + reason);
        for (; !names.empty(); names = arrived())
            CopyFiles(files, from, to, names, result, meter);
    } catch (const Cancelled&) {
        result.cancelled = true;
    }
    return result;
}

}  // namespace msf
