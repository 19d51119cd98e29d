#include "Archive.h"

#include "Folder.h"
#include "SessionFile.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace msf {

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

// What a progress callback's false throws, to leave the run wherever it is.
struct Cancelled {};

class Progress {
public:
    Progress(const ArchiveProgress& report, std::uint64_t total) : m_report(report), m_total(total) {}
    // Whether the run goes on.
    bool Report() const { return !m_report || m_report(m_done, m_total); }
    void Add(std::uint64_t bytes) {
        m_done += bytes;
        if (!Report())
            throw Cancelled{};
    }

private:
    const ArchiveProgress& m_report;
    std::uint64_t m_total;
    std::uint64_t m_done = 0;
};

// A property as bytes: id, index, type and the value's bits. Equal bytes, same property.
std::string Encoded(const Property& p) {
    std::string bytes(reinterpret_cast<const char*>(&p.id), sizeof p.id);
    bytes.append(reinterpret_cast<const char*>(&p.index), sizeof p.index);
    bytes += static_cast<char>(p.type);
    switch (p.type) {
    case ValueType::Int: bytes.append(reinterpret_cast<const char*>(&p.intValue), sizeof p.intValue); break;
    case ValueType::Real: bytes.append(reinterpret_cast<const char*>(&p.realValue), sizeof p.realValue); break;
    case ValueType::Date: bytes.append(reinterpret_cast<const char*>(&p.dateValue), sizeof p.dateValue); break;
    case ValueType::Text: {
        const std::uint64_t length = p.text.size();
        bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
        bytes += p.text;
        break;
    }
    }
    return bytes;
}

// What makes two sessions one: the device type, serial and start they record, or that
// they lack one.
std::string SessionKey(const Session& s) {
    std::string key;
    for (const std::uint32_t id : {PROP_DEVICE_TYPE, PROP_DEVICE_SERIAL, PROP_START_DATE}) {
        const Property* p = s.Find(id, 0);
        key += p ? Encoded(*p) : std::string(1, '\0');
    }
    return key;
}

bool SameProperties(const Session& a, const Session& b) {
    return std::equal(a.properties.begin(), a.properties.end(), b.properties.begin(), b.properties.end(),
                      [](const Property& x, const Property& y) { return Encoded(x) == Encoded(y); });
}

// The file at path opened for reading; Error without the path when it cannot be.
SessionFile OpenForReading(ArchiveFiles& files, const std::string& path) {
    std::string reason;
    std::unique_ptr<BlockFile> file = files.Open(path, Access::Read, &reason);
    if (!file)
        throw Error("cannot open it: " + reason);
    return SessionFile::Open(std::move(file));
}

// Removes the temporaries an interrupted run left, and returns the names that stay. One
// that another handle holds open is another run's at work (in this process or another,
// on this computer or another): it stays, read-only if it is, and its name is taken.
std::vector<std::string> RemoveStaleTemporaries(ArchiveFiles& files, const std::string& folder,
                                                std::vector<std::string> names) {
    std::erase_if(names, [&](const std::string& name) {
        if (!IsTemporaryName(name))
            return false;
        const std::string path = JoinPath(folder, name);
        if (!files.Open(path, Access::ReadAlone, nullptr))
            return false;
        files.SetReadOnly(path, false, nullptr);
        return files.Remove(path, nullptr);
    });
    return names;
}

// The sessions that the folder's archive files hold, by SessionKey. The card itself,
// should it lie in the folder, is no archive.
std::set<std::string> ArchivedSessions(ArchiveFiles& files, const std::string& folder,
                                       const std::vector<std::string>& names, const std::optional<FileIdentity>& card,
                                       std::vector<std::string>& unreadable) {
    std::set<std::string> keys;
    for (const std::string& name : names) {
        if (!IsArchiveFileName(name))
            continue;
        const std::string path = JoinPath(folder, name);
        std::string reason;
        std::unique_ptr<BlockFile> file = files.Open(path, Access::Read, &reason);
        if (!file) {
            unreadable.push_back(path + ": " + reason);
            continue;
        }
        const std::optional<FileIdentity> identity = file->Identity();
        if (card && identity == card)
            continue;
        try {
            const SessionFile archive = SessionFile::Open(std::move(file));
            for (std::size_t i = 0; i < archive.SessionCount(); ++i)
                keys.insert(SessionKey(archive.session(i)));
        } catch (const Error& e) {
            unreadable.push_back(path + ": " + e.what());
        }
    }
    return keys;
}

// Lays out the new, empty file as a session file of exactly capacityBlocks holding the
// copies, flushed.
void WriteArchive(std::unique_ptr<BlockFile> file, std::uint32_t capacityBlocks, double created, SessionFile& card,
                  const std::vector<std::size_t>& sessions, Progress& progress) {
    SessionFile::Create(*file, capacityBlocks, created);
    SessionFile archive = SessionFile::Open(std::move(file));
    archive.AppendCopies(card, sessions, [&progress](std::uint64_t bytes) { progress.Add(bytes); });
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

// Reads the archive file at path back and compares it with the card, every property and
// every byte of the copies.
void CompareWithCard(ArchiveFiles& files, const std::string& path, SessionFile& card, const std::string& cardPath,
                     const std::vector<std::size_t>& sessions, Progress& progress) {
    const std::string back = "back " + path, theCard = "the card " + cardPath;
    std::optional<SessionFile> opened;
    Reading(back, [&] { opened.emplace(OpenForReading(files, path)); });
    SessionFile& archive = *opened;
    const auto differs = [&path](const std::string& what) {
        return Error("the archive file " + path + " does not match the card: " + what);
    };
    const FileHeader& h = archive.header();
    if (archive.SessionCount() != sessions.size() || h.endBlock != h.capacityBlocks)
        throw differs("it holds " + std::to_string(archive.SessionCount()) + " sessions in " + std::to_string(h.endBlock) +
                      " of " + std::to_string(h.capacityBlocks) + " blocks, not the " + std::to_string(sessions.size()) +
                      " copied filling it");
    std::vector<unsigned char> copied(SessionFile::kCopyChunkBytes), original(SessionFile::kCopyChunkBytes);
    for (std::size_t k = 0; k < sessions.size(); ++k) {
        const Session& from = card.session(sessions[k]);
        const Session& copy = archive.session(k);
        const std::string which = "session " + std::to_string(k + 1) + " (the card's " + std::to_string(sessions[k] + 1) + ")";
        if (!SameProperties(copy, from))
            throw differs(which + ": its properties differ");
        if (copy.recordBlocks != from.recordBlocks || copy.endBlock - copy.startBlock != from.endBlock - from.startBlock)
            throw differs(which + ": its size differs");
        std::vector<unsigned char> record;
        Reading(theCard, [&] { record = card.RecordCopyAt(sessions[k], copy.startBlock); });
        Reading(back, [&] { archive.ReadSessionBytes(k, 0, copied.data(), record.size()); });
        if (std::memcmp(copied.data(), record.data(), record.size()) != 0)
            throw differs(which + ": its record differs");
        progress.Add(record.size());
        const std::uint64_t length = std::uint64_t{from.endBlock - from.startBlock} * kBlockSize;
        for (std::uint64_t at = record.size(); at < length;) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(copied.size(), length - at));
            Reading(back, [&] { archive.ReadSessionBytes(k, at, copied.data(), n); });
            Reading(theCard, [&] { card.ReadSessionBytes(sessions[k], at, original.data(), n); });
            if (std::memcmp(copied.data(), original.data(), n) != 0)
                throw differs(which + ": its data differ within bytes " + std::to_string(at) + " to " +
                              std::to_string(at + n));
            at += n;
            progress.Add(n);
        }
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
    std::string reason;
    if (!files.CreateFolders(archiveFolder, &reason))
        throw Error("cannot make the archive folder " + archiveFolder + ": " + reason);
    const std::optional<std::vector<std::string>> listed = files.ListFiles(archiveFolder, &reason);
    if (!listed)
        throw Error("cannot read the archive folder " + archiveFolder + ": " + reason);
    const std::vector<std::string> names = RemoveStaleTemporaries(files, archiveFolder, *listed);

    ArchiveResult result;
    const std::set<std::string> archived =
        ArchivedSessions(files, archiveFolder, names, card.file().Identity(), result.unreadable);
    std::vector<std::size_t> fresh;
    std::uint64_t blocks = kFirstSessionBlock;
    for (std::size_t i = 0; i < card.SessionCount(); ++i) {
        if (archived.count(SessionKey(card.session(i)))) {
            ++result.alreadyArchived;
        } else {
            fresh.push_back(i);
            blocks += card.session(i).endBlock - card.session(i).startBlock;
        }
    }
    if (fresh.empty())
        return result;

    const std::uint64_t fileBytes = blocks * kBlockSize;
    if (fileBytes > kMaxFileBytes)
        throw Error("the new sessions take " + std::to_string(fileBytes) + " bytes, more than the " +
                    std::to_string(kMaxFileBytes) + " a session file holds");
    const std::string name = FreeArchiveName(run, names);
    const std::string path = JoinPath(archiveFolder, name);
    const std::string temporary = JoinPath(archiveFolder, TemporaryNameFor(name, WriterName()));
    // Said with a failed copy when the volume has filled up meanwhile.
    const auto freeSpace = [&] {
        const std::optional<std::uint64_t> free = files.FreeSpaceFor(temporary);
        return free && *free < fileBytes ? " (its volume has " + std::to_string(*free) + " bytes free)" : std::string();
    };
    if (const std::optional<std::uint64_t> free = files.FreeSpaceFor(temporary); free && *free < fileBytes)
        throw Error("the archive folder " + archiveFolder + " has too little free space: the archive file needs " +
                    std::to_string(fileBytes) + " bytes, " + std::to_string(*free) + " are free");

    // Copying, then comparing: each byte of the new sessions twice.
    Progress meter(progress, 2 * (fileBytes - std::uint64_t{kFirstSessionBlock} * kBlockSize));
    if (!meter.Report()) {
        result.cancelled = true;
        return result;
    }
    std::unique_ptr<BlockFile> file = files.Open(temporary, Access::CreateNew, &reason);
    if (!file)
        throw Error("cannot create " + temporary + ": " + reason);
    // Nothing half-written stays: the temporary goes, or else the next run takes it away.
    const auto discard = [&]() -> std::string {
        files.SetReadOnly(temporary, false, nullptr);
        if (files.Remove(temporary, &reason) || !files.Open(temporary, Access::Read, nullptr))
            return "";
        return "; the unfinished " + temporary + " stays until the next run: " + reason;
    };
    try {
        try {
            WriteArchive(std::move(file), static_cast<std::uint32_t>(blocks), OleDateOf(run), card, fresh, meter);
        } catch (const Error& e) {
            throw Error("cannot copy the new sessions of " + cardPath + " into " + temporary + ": " + e.what() +
                        freeSpace());
        }
        CompareWithCard(files, temporary, card, cardPath, fresh, meter);
        if (!files.SetReadOnly(temporary, true, &reason))
            throw Error("cannot make " + temporary + " read-only: " + reason);
        if (!files.RenameDurably(temporary, path, &reason))
            throw Error("cannot rename " + temporary + " to " + name + ": " + reason);
    } catch (const Cancelled&) {
        const std::string left = discard();
        if (!left.empty())
            throw Error("cancelled" + left);
        result.cancelled = true;
        return result;
    } catch (const Error& e) {
        throw Error(e.what() + discard());
    } catch (...) {
        discard();
        throw;
    }
    result.archived = fresh.size();
    result.file = path;
    return result;
}

}  // namespace msf
