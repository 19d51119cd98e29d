#include "Archive.h"

#include "ArchiveWriting.h"
#include "Crc32.h"
#include "Folder.h"
#include "SessionIdentity.h"

#include <algorithm>
#include <iterator>

namespace msf {

using namespace detail;

std::unique_ptr<BlockFile> ArchiveFiles::Open(const std::string& path, Access access, std::string* pError) {
    return OpenBlockFile(path, access, pError);
}
bool ArchiveFiles::Remove(const std::string& path, std::string* pError) { return RemoveFile(path, pError); }
bool ArchiveFiles::CreateFolders(const std::string& folder, std::string* pError) {
    return msf::CreateFolders(folder, pError);
}
std::optional<std::vector<std::string>> ArchiveFiles::ListFiles(const std::string& folder, std::string* pError) {
    return msf::ListFiles(folder, pError);
}
bool ArchiveFiles::RenameDurably(const std::string& from, const std::string& to, std::string* pError) {
    return msf::RenameDurably(from, to, pError);
}
bool ArchiveFiles::SetReadOnly(const std::string& path, bool readOnly, std::string* pError) {
    return msf::SetReadOnly(path, readOnly, pError);
}
std::optional<std::uint64_t> ArchiveFiles::FreeSpaceFor(const std::string& path) { return msf::FreeSpaceFor(path); }

ArchiveFiles& SystemFiles() {
    static ArchiveFiles files;
    return files;
}

namespace {

// The file at path opened for reading; Error without the path when it cannot be.
SessionFile OpenForReading(ArchiveFiles& files, const std::string& path, Rollback rollback = Rollback::Allowed) {
    std::string reason;
    std::unique_ptr<BlockFile> file = files.Open(path, Access::Read, &reason);
    if (!file)
        throw Error("cannot open it: " + reason);
    return SessionFile::Open(std::move(file), rollback);
}

// The archive file at path, opened as file, read as SessionFile::OpenArchive reads it; its
// damage, if any, named in unreadable ("path: reason; reason").
SessionFile ReadArchiveFile(ArchiveFiles& files, const std::string& path, std::unique_ptr<BlockFile> file,
                            std::vector<std::string>* unreadable) {
    std::vector<std::string> damage;
    SessionFile archive = SessionFile::OpenArchive(
        std::move(file), [&] { return files.Open(path, Access::Read, nullptr); }, damage);
    if (!damage.empty() && unreadable)
        unreadable->push_back(DamageText(path, damage));
    return archive;
}

// The sessions of the folder's archive files by ContentLookup: a first look-up only.
struct ArchiveIndex {
    struct Entry {
        std::uint64_t lookup;
        std::uint32_t file;     // into paths
        std::uint32_t session;  // its index there
        bool operator<(const Entry& o) const { return lookup < o.lookup; }
    };
    std::vector<std::string> paths;
    std::vector<Entry> entries;  // sorted by lookup
};

// Reads every archive file of the folder, but the card itself should it lie there.
ArchiveIndex ScanArchive(ArchiveFiles& files, const std::string& folder, const std::vector<std::string>& names,
                         const std::optional<FileIdentity>& card, std::vector<std::string>& unreadable, Progress& progress) {
    std::vector<std::string> archives;
    std::copy_if(names.begin(), names.end(), std::back_inserter(archives), IsArchiveFileName);
    progress.Restart(archives.size());
    ArchiveIndex index;
    for (const std::string& name : archives) {
        const std::string path = JoinPath(folder, name);
        std::string reason;
        std::unique_ptr<BlockFile> file = files.Open(path, Access::Read, &reason);
        if (!file) {
            unreadable.push_back(path + ": " + reason);
        } else if (const std::optional<FileIdentity> identity = file->Identity(); !card || identity != card) {
            try {
                const SessionFile archive = ReadArchiveFile(files, path, std::move(file), &unreadable);
                const auto f = static_cast<std::uint32_t>(index.paths.size());
                index.paths.push_back(path);
                for (std::size_t i = 0; i < archive.SessionCount(); ++i)
                    index.entries.push_back({ContentLookup(archive.session(i)), f, static_cast<std::uint32_t>(i)});
            } catch (const Error& e) {
                unreadable.push_back(path + ": " + e.what());
            }
        }
        progress.Add(1);
    }
    std::sort(index.entries.begin(), index.entries.end());
    return index;
}

// Runs read, saying what could not be read when it fails.
template <class Read>
void Reading(const std::string& what, Read&& read) {
    try {
        read();
    } catch (const Error& e) {
        throw Error("cannot read " + what + ": " + e.what());
    }
}

// Compares the data of session k of copies with session i of source, piece by piece, in
// pieces (its own when null); returns the CRC-32 of the copy's data when they are the same.
std::optional<std::uint32_t> SameData(SessionFile& copies, std::size_t k, SessionFile& source, std::size_t i,
                                      const std::string& copiesName, const std::string& sourceName, Progress& progress,
                                      ComparedPieces* pieces = nullptr) {
    const std::uint64_t length = DataBytes(source.session(i));
    if (DataBytes(copies.session(k)) != length)
        return std::nullopt;
    const auto dataOf = [](SessionFile& file, std::size_t session, const std::string& name) -> ReadPiece {
        return [&file, session, &name](std::uint64_t at, unsigned char* data, std::size_t n) {
            Reading(name, [&] { file.ReadSessionData(session, at, data, n); });
        };
    };
    std::uint32_t crc = 0;
    ComparedPieces own;
    const bool same = SameBytes(length, dataOf(copies, k, copiesName), dataOf(source, i, sourceName),
                                [&](const unsigned char* piece, std::size_t n) {
                                    crc = Crc32(piece, n, crc);
                                    progress.Add(2 * n);
                                },
                                pieces ? *pieces : own);
    return same ? std::optional(crc) : std::nullopt;
}

// The sessions of source whose exact copy the index's files hold: each candidate of the
// same look-up confirmed against the card, its properties and every byte of its data, in
// one pass over each file. Copies found spoilt are named in unreadable.
std::vector<std::optional<ArchivedCopy>> FindCopies(ArchiveFiles& files, const ArchiveIndex& index, SessionFile& source,
                                                    const std::string& sourceName, std::vector<std::string>& unreadable,
                                                    Progress& progress) {
    struct Candidate {
        std::uint32_t file, session;
        std::size_t source;
    };
    std::vector<Candidate> candidates;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < source.SessionCount(); ++i) {
        const ArchiveIndex::Entry key{ContentLookup(source.session(i)), 0, 0};
        const auto [first, last] = std::equal_range(index.entries.begin(), index.entries.end(), key);
        for (auto e = first; e != last; ++e) {
            candidates.push_back({e->file, e->session, i});
            total += 2 * DataBytes(source.session(i));
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.file < b.file; });
    progress.Restart(total);
    std::vector<std::optional<ArchivedCopy>> found(source.SessionCount());
    for (std::size_t c = 0; c < candidates.size();) {
        const std::uint32_t f = candidates[c].file;
        const std::string& path = index.paths[f];
        std::optional<SessionFile> archive;
        try {
            std::string reason;
            std::unique_ptr<BlockFile> file = files.Open(path, Access::Read, &reason);
            if (!file)
                throw Error("cannot open it: " + reason);
            archive.emplace(ReadArchiveFile(files, path, std::move(file), nullptr));  // its damage told by the scan
        } catch (const Error& e) {
            unreadable.push_back(path + ": " + e.what());
        }
        for (; c < candidates.size() && candidates[c].file == f; ++c) {
            const Candidate& k = candidates[c];
            const Session& from = source.session(k.source);
            if (found[k.source] || !archive || k.session >= archive->SessionCount() ||
                !SameProperties(archive->session(k.session), from)) {
                progress.Add(2 * DataBytes(from));
                continue;
            }
            const std::uint64_t before = progress.done();
            std::optional<std::uint32_t> crc;
            try {
                crc = SameData(*archive, k.session, source, k.source, path, sourceName, progress);
            } catch (const Error& e) {
                unreadable.push_back(path + ": session " + std::to_string(k.session + 1) + ": " + e.what());
            }
            progress.Add(before + 2 * DataBytes(from) - progress.done());
            const std::optional<std::uint32_t> recorded = DataChecksum(archive->session(k.session));
            if (crc && recorded && *recorded != *crc) {
                unreadable.push_back(path + ": session " + std::to_string(k.session + 1) +
                                     ": its data do not match their checksum");
            } else if (crc) {
                found[k.source] = ArchivedCopy{path, k.session};
            } else if (const std::optional<std::string> spoilt = archive->DataDamage(k.session)) {
                // Other data than the card's: another session's, or this one's spoilt since.
                unreadable.push_back(path + ": " + *spoilt);
            }
        }
    }
    return found;
}

// Lays out the new, empty file as a session file of exactly capacityBlocks holding the
// copies, flushed, with no older state left in it.
void WriteArchive(std::unique_ptr<BlockFile> file, std::uint32_t capacityBlocks, double created, SessionFile& card,
                  const std::vector<std::size_t>& sessions, Progress& progress) {
    SessionFile::Create(*file, capacityBlocks, created);
    SessionFile archive = SessionFile::Open(std::move(file));
    archive.AppendCopies(card, sessions, [&progress](std::uint64_t bytes) { progress.Add(bytes); });
    archive.Seal();
}

// Reads the archive file at path back and compares it with the card, every property and
// every byte of the copies, and that both its header slots count them all.
void CompareWithCard(ArchiveFiles& files, const std::string& path, SessionFile& card, const std::string& cardPath,
                     const std::vector<std::size_t>& sessions, Progress& progress) {
    const std::string back = "back " + path, theCard = "the card " + cardPath;
    std::optional<SessionFile> opened;
    Reading(back, [&] { opened.emplace(OpenForReading(files, path, Rollback::Refused)); });
    SessionFile& archive = *opened;
    const auto differs = [&path](const std::string& what) {
        return Error("the archive file " + path + " does not match the card: " + what);
    };
    const FileHeader& h = archive.header();
    ComparedPieces pieces;  // one room for every session's comparison
    // Created at 0 and 1, the copies at 2, sealed at 3: no slot holds fewer.
    if (archive.SessionCount() != sessions.size() || h.endBlock != h.capacityBlocks || h.generation != 3)
        throw differs("it holds " + std::to_string(archive.SessionCount()) + " sessions in " + std::to_string(h.endBlock) +
                      " of " + std::to_string(h.capacityBlocks) + " blocks at generation " + std::to_string(h.generation) +
                      ", not the " + std::to_string(sessions.size()) + " copied filling it, sealed");
    for (std::size_t k = 0; k < sessions.size(); ++k) {
        const Session& from = card.session(sessions[k]);
        const Session& copy = archive.session(k);
        const std::string which = "session " + std::to_string(k + 1) + " (the card's " + std::to_string(sessions[k] + 1) + ")";
        if (!SameProperties(copy, from))
            throw differs(which + ": its properties differ");
        if (copy.endBlock - copy.startBlock != card.CopyBlocks(sessions[k]))
            throw differs(which + ": its size differs");
        const std::optional<std::uint32_t> crc = SameData(archive, k, card, sessions[k], back, theCard, progress, &pieces);
        if (!crc)
            throw differs(which + ": its data differ");
        std::vector<unsigned char> record, copied;
        Reading(theCard, [&] { record = card.RecordCopyAt(sessions[k], copy.startBlock, *crc); });
        copied.resize(record.size());
        Reading(back, [&] { archive.ReadSessionBytes(k, 0, copied.data(), copied.size()); });
        if (copied != record)
            throw differs(which + ": its record differs");
    }
}

}  // namespace

ArchiveResult ArchiveCard(const std::string& cardPath, const std::string& archiveFolder, const LocalTime& run,
                          const ArchiveProgress& progress, ArchiveFiles& files) {
    if (!IsValidTime(run))
        throw Error("the time of the run is not a valid date and time");
    SessionFile card = [&] {
        try {
            return OpenForReading(files, cardPath);
        } catch (const Error& e) {
            throw Error("the card " + cardPath + ": " + e.what());
        }
    }();
    return ArchiveSessions(card, cardPath, archiveFolder, run, progress, files);
}

ArchiveResult ArchiveSessions(SessionFile& card, const std::string& cardPath, const std::string& archiveFolder,
                              const LocalTime& run, const ArchiveProgress& progress, ArchiveFiles& files) {
    if (!IsValidTime(run))
        throw Error("the time of the run is not a valid date and time");
    ArchiveResult result;
    Progress meter(progress);
    std::vector<std::optional<ArchivedCopy>> copies;
    std::vector<std::size_t> fresh;
    std::uint64_t blocks = kFirstSessionBlock;
    std::vector<std::string> names;
    try {
        std::string reason;
        meter.Check();
        if (!files.CreateFolders(archiveFolder, &reason))
            throw Error("cannot make the archive folder " + archiveFolder + ": " + reason);
        const std::optional<std::vector<std::string>> listed = files.ListFiles(archiveFolder, &reason);
        if (!listed)
            throw Error("cannot read the archive folder " + archiveFolder + ": " + reason);
        names = RemoveStaleTemporaries(files, archiveFolder, *listed);
        const ArchiveIndex index = ScanArchive(files, archiveFolder, names, card.file().Identity(), result.unreadable, meter);
        copies = FindCopies(files, index, card, "the card " + cardPath, result.unreadable, meter);
        meter.Check();
    } catch (const Cancelled&) {
        result.cancelled = true;
        return result;
    }
    for (std::size_t i = 0; i < card.SessionCount(); ++i) {
        if (copies[i]) {
            ++result.alreadyArchived;
        } else {
            fresh.push_back(i);
            blocks += card.CopyBlocks(i);
        }
    }
    const auto done = [&](const std::string& file) {
        for (std::size_t k = 0; k < fresh.size(); ++k)
            copies[fresh[k]] = ArchivedCopy{file, k};
        for (std::size_t i = 0; i < card.SessionCount(); ++i) {
            result.checked.push_back(card.session(i));
            result.copies.push_back(*copies[i]);
        }
        result.archived = fresh.size();
        result.file = file;
        return result;
    };
    if (fresh.empty())
        return done("");

    const std::uint64_t fileBytes = blocks * kBlockSize;
    std::uint64_t dataBytes = 0;
    for (const std::size_t i : fresh)
        dataBytes += DataBytes(card.session(i));
    if (fileBytes > kMaxFileBytes)
        throw Error("the new sessions take " + std::to_string(fileBytes) + " bytes, more than the " +
                    std::to_string(kMaxFileBytes) + " a session file holds");
    const std::string computer = ComputerName();
    const std::string name = FreeArchiveName(run, computer, names);
    const std::string temporary = JoinPath(archiveFolder, TemporaryNameFor(name, WriterName()));
    CheckFreeSpace(files, archiveFolder, temporary, fileBytes, "the archive file needs");

    // Copying every block of the new sessions, then comparing their data with the card's.
    try {
        meter.Restart(fileBytes - std::uint64_t{kFirstSessionBlock} * kBlockSize + 2 * dataBytes);
    } catch (const Cancelled&) {
        result.cancelled = true;
        return result;
    }
    std::string reason;
    std::unique_ptr<BlockFile> file = files.Open(temporary, Access::CreateNew, &reason);
    if (!file)
        throw Error("cannot create " + temporary + ": " + reason);
    std::string path;
    try {
        path = Discarding(files, temporary, [&] {
            try {
                WriteArchive(std::move(file), static_cast<std::uint32_t>(blocks), OleDateOf(run), card, fresh, meter);
            } catch (const Error& e) {
                throw Error("cannot copy the new sessions of " + cardPath + " into " + temporary + ": " + e.what() +
                            FreeSpaceNote(files, temporary, fileBytes));
            }
            CompareWithCard(files, temporary, card, cardPath, fresh, meter);
            if (!files.SetReadOnly(temporary, true, &reason))
                throw Error("cannot make " + temporary + " read-only: " + reason);
            return PutInPlace(files, archiveFolder, temporary, name, [&](const std::vector<std::string>& taken) {
                return FreeArchiveName(run, computer, taken);
            });
        });
    } catch (const Cancelled&) {
        result.cancelled = true;
        return result;
    }
    // A Cancel that came while the file went into place: the file is whole and stays, but
    // the run did not end as asked.
    try {
        meter.Check();
    } catch (const Cancelled&) {
        result.cancelled = true;
        result.archived = fresh.size();
        result.file = path;
        return result;
    }
    return done(path);
}

std::vector<std::size_t> UnarchivedSessions(const ArchiveResult& result, const SessionFile& card) {
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < card.SessionCount(); ++i) {
        const Session& now = card.session(i);
        const bool checked = i < result.checked.size() && i < result.copies.size() &&
                             result.checked[i].startBlock == now.startBlock && result.checked[i].endBlock == now.endBlock &&
                             SameProperties(result.checked[i], now);
        if (!checked)
            missing.push_back(i);
    }
    return missing;
}

}  // namespace msf
