#include "sessionstore/msf/Archive.h"

#include "sessionstore/msf/ArchiveWriting.h"
#include "sessionstore/msf/Crc32.h"
#include "sessionstore/msf/Folder.h"
#include "sessionstore/msf/SessionIdentity.h"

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

// A session of an index's file whose look-up is that of a session of the source.
struct CopyCandidate {
    std::uint32_t file, session;
    std::size_t source;
};

// Every candidate copy of source's sessions in the index, file by file (in the index's
// order within one); bytes, what comparing them all reads: both sides of each.
std::vector<CopyCandidate> CopyCandidates(const ArchiveIndex& index, SessionFile& source, std::uint64_t& bytes) {
    std::vector<CopyCandidate> candidates;
    for (std::size_t i = 0; i < source.SessionCount(); ++i) {
        const ArchiveIndex::Entry key{ContentLookup(source.session(i)), 0, 0};
        const auto [first, last] = std::equal_range(index.entries.begin(), index.entries.end(), key);
        for (auto e = first; e != last; ++e) {
            candidates.push_back({e->file, e->session, i});
            bytes += 2 * DataBytes(source.session(i));
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const CopyCandidate& a, const CopyCandidate& b) { return a.file < b.file; });
    return candidates;
}

// The archive file at path read again for its candidates; nothing, and the reason in
// unreadable, when it cannot be.
std::optional<SessionFile> ReopenArchiveFile(ArchiveFiles& files, const std::string& path,
                                             std::vector<std::string>& unreadable) {
    try {
        std::string reason;
        std::unique_ptr<BlockFile> file = files.Open(path, Access::Read, &reason);
        if (!file)
            throw Error("cannot open it: " + reason);
        return ReadArchiveFile(files, path, std::move(file), nullptr);  // its damage told by the scan
    } catch (const Error& e) {
        unreadable.push_back(path + ": " + e.what());
        return std::nullopt;
    }
}

// Confirms candidate k of archive, the file at path (null when it could not be read), as
// the exact copy of its session of source: found[k.source] when it is, unless a copy was
// found before; a copy found spoilt named in unreadable. Its bytes are counted either way.
void ConfirmCopy(const CopyCandidate& k, SessionFile* archive, const std::string& path, SessionFile& source,
                 const std::string& sourceName, std::vector<std::optional<ArchivedCopy>>& found,
                 std::vector<std::string>& unreadable, Progress& progress) {
    const Session& from = source.session(k.source);
    if (found[k.source] || !archive || k.session >= archive->SessionCount() ||
        !SameProperties(archive->session(k.session), from)) {
        progress.Add(2 * DataBytes(from));
        return;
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

// The sessions of source whose exact copy the index's files hold: each candidate of the
// same look-up confirmed against the card, its properties and every byte of its data, in
// one pass over each file. Copies found spoilt are named in unreadable.
std::vector<std::optional<ArchivedCopy>> FindCopies(ArchiveFiles& files, const ArchiveIndex& index, SessionFile& source,
                                                    const std::string& sourceName, std::vector<std::string>& unreadable,
                                                    Progress& progress) {
    std::uint64_t bytes = 0;
    const std::vector<CopyCandidate> candidates = CopyCandidates(index, source, bytes);
    progress.Restart(bytes);
    std::vector<std::optional<ArchivedCopy>> found(source.SessionCount());
    for (std::size_t c = 0; c < candidates.size();) {
        const std::uint32_t f = candidates[c].file;
        const std::string& path = index.paths[f];
        std::optional<SessionFile> archive = ReopenArchiveFile(files, path, unreadable);
        for (; c < candidates.size() && candidates[c].file == f; ++c)
            ConfirmCopy(candidates[c], archive ? &*archive : nullptr, path, source, sourceName, found, unreadable, progress);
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

// What an archiving run works with: the card, its path, the archive folder, the time of
// the run, the file operations and the progress.
struct ArchiveRun {
    SessionFile& card;
    const std::string& cardPath;
    const std::string& folder;
    const LocalTime& run;
    ArchiveFiles& files;
    Progress& meter;
};

// The archive folder's names, its stale temporaries gone, and where an archive file holds
// the exact copy of each of the card's sessions already.
struct FolderCopies {
    std::vector<std::string> names;
    std::vector<std::optional<ArchivedCopy>> copies;
};

// Makes the archive folder when missing, lists it, takes away the temporaries a crash
// left, reads its archive files and looks in them for the card's sessions; what could not
// be read named in unreadable.
FolderCopies LookForCopies(const ArchiveRun& r, std::vector<std::string>& unreadable) {
    std::string reason;
    r.meter.Check();
    if (!r.files.CreateFolders(r.folder, &reason))
        throw Error("cannot make the archive folder " + r.folder + ": " + reason);
    const std::optional<std::vector<std::string>> listed = r.files.ListFiles(r.folder, &reason);
    if (!listed)
        throw Error("cannot read the archive folder " + r.folder + ": " + reason);
    FolderCopies found;
    found.names = RemoveStaleTemporaries(r.files, r.folder, *listed);
    const ArchiveIndex index = ScanArchive(r.files, r.folder, found.names, r.card.file().Identity(), unreadable, r.meter);
    found.copies = FindCopies(r.files, index, r.card, "the card " + r.cardPath, unreadable, r.meter);
    r.meter.Check();
    return found;
}

// The card's sessions that no archive file holds yet, in its order; the blocks of the
// archive file that holds them, and the bytes of their data.
struct NewSessions {
    std::vector<std::size_t> sessions;
    std::uint64_t blocks = kFirstSessionBlock;
    std::uint64_t dataBytes = 0;
};

NewSessions SessionsWithoutCopy(SessionFile& card, const std::vector<std::optional<ArchivedCopy>>& copies) {
    NewSessions fresh;
    for (std::size_t i = 0; i < card.SessionCount(); ++i) {
        if (!copies[i]) {
            fresh.sessions.push_back(i);
            fresh.blocks += card.CopyBlocks(i);
            fresh.dataBytes += DataBytes(card.session(i));
        }
    }
    return fresh;
}

// Writes the new sessions into a new archive file of the folder, named after the run and
// this computer: its size and the free space checked, written under a temporary, compared
// with the card, made read-only and put in place; the path it got. On a failure or a
// Cancel nothing half-written stays.
std::string WriteNewArchive(const ArchiveRun& r, const std::vector<std::string>& names, const NewSessions& fresh) {
    const std::uint64_t fileBytes = fresh.blocks * kBlockSize;
    if (fileBytes > kMaxFileBytes)
        throw Error("the new sessions take " + std::to_string(fileBytes) + " bytes, more than the " +
                    std::to_string(kMaxFileBytes) + " a session file holds");
    const std::string computer = ComputerName();
    const std::string name = FreeArchiveName(r.run, computer, names);
    const std::string temporary = JoinPath(r.folder, TemporaryNameFor(name, WriterName()));
    CheckFreeSpace(r.files, r.folder, temporary, fileBytes, "the archive file needs");

    // Copying every block of the new sessions, then comparing their data with the card's.
    r.meter.Restart(fileBytes - std::uint64_t{kFirstSessionBlock} * kBlockSize + 2 * fresh.dataBytes);
    std::string reason;
    std::unique_ptr<BlockFile> file = r.files.Open(temporary, Access::CreateNew, &reason);
    if (!file)
        throw Error("cannot create " + temporary + ": " + reason);
    return Discarding(r.files, temporary, [&] {
        try {
            WriteArchive(std::move(file), static_cast<std::uint32_t>(fresh.blocks), OleDateOf(r.run), r.card,
                         fresh.sessions, r.meter);
        } catch (const Error& e) {
            throw Error("cannot copy the new sessions of " + r.cardPath + " into " + temporary + ": " + e.what() +
                        FreeSpaceNote(r.files, temporary, fileBytes));
        }
        CompareWithCard(r.files, temporary, r.card, r.cardPath, fresh.sessions, r.meter);
        if (!r.files.SetReadOnly(temporary, true, &reason))
            throw Error("cannot make " + temporary + " read-only: " + reason);
        return PutInPlace(r.files, r.folder, temporary, name, [&](const std::vector<std::string>& taken) {
            return FreeArchiveName(r.run, computer, taken);
        });
    });
}

// The result of a run that ended with a checked copy of every session of the card: the
// new ones in file (none when it is empty), in their order.
ArchiveResult Finished(ArchiveResult result, const SessionFile& card, std::vector<std::optional<ArchivedCopy>> copies,
                       const std::vector<std::size_t>& fresh, const std::string& file) {
    for (std::size_t k = 0; k < fresh.size(); ++k)
        copies[fresh[k]] = ArchivedCopy{file, k};
    for (std::size_t i = 0; i < card.SessionCount(); ++i) {
        result.checked.push_back(card.session(i));
        result.copies.push_back(*copies[i]);
    }
    result.archived = fresh.size();
    result.file = file;
    return result;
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
    const ArchiveRun r{card, cardPath, archiveFolder, run, files, meter};
    FolderCopies found;
    try {
        found = LookForCopies(r, result.unreadable);
    } catch (const Cancelled&) {
        result.cancelled = true;
        return result;
    }
    const NewSessions fresh = SessionsWithoutCopy(card, found.copies);
    result.alreadyArchived = card.SessionCount() - fresh.sessions.size();
    if (fresh.sessions.empty())
        return Finished(std::move(result), card, std::move(found.copies), fresh.sessions, "");
    std::string path;
    try {
        path = WriteNewArchive(r, found.names, fresh);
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
        result.archived = fresh.sessions.size();
        result.file = path;
        return result;
    }
    return Finished(std::move(result), card, std::move(found.copies), fresh.sessions, path);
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
