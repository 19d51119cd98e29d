// Reading what checks of a damaged session file, and checking a session's data against
// its data checksum.
#include "sessionstore/msf/Crc32.h"
#include "sessionstore/msf/ReadAhead.h"
#include "sessionstore/msf/SessionFile.h"
#include "sessionstore/msf/SessionRecords.h"

#include <algorithm>
#include <limits>

namespace msf {
namespace {

std::uint64_t BlockOffset(std::uint32_t block) { return std::uint64_t{block} * kBlockSize; }

constexpr std::uint32_t kBlocksPerPiece = SessionFile::kCopyChunkBytes / kBlockSize;

// The progress of a read through the file up to a block, told by the offset reached.
class Reading {
public:
    Reading(const ReadProgress& progress, std::uint32_t endBlock)
        : m_progress(progress), m_total(BlockOffset(endBlock) - BlockOffset(kFirstSessionBlock)) {}
    void At(std::uint64_t offset) {
        const std::uint64_t done = std::min(offset - std::min(offset, BlockOffset(kFirstSessionBlock)), m_total);
        if (m_progress && !m_progress(done, m_total))
            throw ReadCancelled{};
    }

private:
    const ReadProgress& m_progress;
    std::uint64_t m_total;
};

// Why the data of s do not match its data checksum, or cannot be read; nothing when they
// match or it has none, read through piece (grown as needed, kept by the caller for the
// next session: a fresh megabyte costs its pages' faults again). reading is told the
// offset reached after each piece.
std::optional<std::string> DataDamageOf(detail::ReadAhead& file, const Session& s, std::vector<unsigned char>& piece,
                                        Reading* reading) {
    const Property* checksum = s.Find(PROP_DATA_CHECKSUM, 0);
    if (!checksum || checksum->type != ValueType::Int)
        return std::nullopt;
    const std::uint64_t from = BlockOffset(s.startBlock + s.recordBlocks), to = BlockOffset(s.endBlock);
    piece.resize(std::max(piece.size(), static_cast<std::size_t>(std::min<std::uint64_t>(SessionFile::kCopyChunkBytes, to - from))));
    std::uint32_t crc = 0;
    for (std::uint64_t at = from; at < to;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), to - at));
        if (!file.Read(at, piece.data(), n))
            return "cannot read its data from byte " + std::to_string(at - BlockOffset(s.startBlock));
        crc = Crc32(piece.data(), n, crc);
        at += n;
        if (reading)
            reading->At(at);
    }
    if (crc != static_cast<std::uint32_t>(checksum->intValue))
        return std::string("data checksum mismatch");
    return std::nullopt;
}

// Walks the sessions from block 8 to limit, keeping those that check and naming the
// others in damage.
class Recovery {
public:
    Recovery(BlockFile& file, const std::optional<FileHeader>& header, std::uint32_t limit,
             std::vector<std::string>& damage, Reading& reading)
        : m_file(file), m_ahead(file, BlockOffset(limit), detail::ReadAhead::OnFailure::ReadAlone), m_header(header),
          m_limit(limit), m_damage(damage), m_reading(reading),
          m_count(header ? header->sessionCount : std::numeric_limits<std::size_t>::max()) {}

    std::vector<Session> Run() {
        std::uint32_t at = kFirstSessionBlock;
        // Without a header nothing says where sessions lie: records are looked for from
        // the first block on, and a block without one is no session.
        if (!m_header)
            at = NextRecord(at);
        while (at < m_limit && m_number < m_count) {
            detail::CheckedRecord record = detail::CheckRecordAt(m_ahead, at, m_limit, m_number);
            if (record.session) {
                at = Keep(std::move(*record.session), record.checksum);
            } else {
                m_damage.push_back(record.reason);
                ++m_number;
                at = NextRecord(at + 1);
            }
            m_reading.At(BlockOffset(at));
        }
        return std::move(m_kept);
    }

private:
    // Keeps s unless its data or its place say otherwise; returns its end block.
    std::uint32_t Keep(Session s, std::uint32_t checksum) {
        const std::uint32_t end = s.endBlock;
        std::optional<std::string> reason;
        // The header's own last record, when it names one, must be that one: another
        // whole record there is an older one, a deleted session's.
        if (m_header && end == m_header->endBlock && m_header->lastRecordChecksum && *m_header->lastRecordChecksum != checksum)
            reason = detail::kNotCommittedRecord;
        else
            reason = DataDamageOf(m_ahead, s, m_piece, &m_reading);
        if (reason)
            m_damage.push_back(detail::SessionAt(m_number, s.startBlock) + ": " + *reason);
        else
            m_kept.push_back(std::move(s));
        ++m_number;
        return end;
    }

    // The first block from `from` on that begins a record that checks, reading in large
    // pieces; a record there that does not check is a damaged session. m_limit when none.
    std::uint32_t NextRecord(std::uint32_t from) {
        std::vector<unsigned char> piece(SessionFile::kCopyChunkBytes);
        for (std::uint32_t at = from; at < m_limit && m_number < m_count;) {
            const std::uint32_t blocks = std::min(kBlocksPerPiece, m_limit - at);
            const bool whole = m_file.Read(BlockOffset(at), piece.data(), BlockOffset(blocks));
            for (std::uint32_t k = 0; k < blocks && m_number < m_count; ++k) {
                unsigned char* block = piece.data() + BlockOffset(k);
                // A piece that cannot be read whole is read block by block, so that only
                // the blocks that cannot be read are passed over.
                if (!whole && !m_file.Read(BlockOffset(at + k), block, kBlockSize))
                    continue;
                if (!detail::HasRecordSignature(block))
                    continue;
                const detail::CheckedRecord record = detail::CheckRecordAt(m_ahead, at + k, m_limit, m_number);
                if (record.session)
                    return at + k;
                m_damage.push_back(record.reason);
                ++m_number;
            }
            at += blocks;
            m_reading.At(BlockOffset(at));
        }
        return m_limit;
    }

    BlockFile& m_file;
    // The records with the data after them, where they lie together; a read ahead that
    // fails is read alone, so that only the bytes that cannot be read are passed over.
    detail::ReadAhead m_ahead;
    const std::optional<FileHeader>& m_header;
    const std::uint32_t m_limit;
    std::vector<std::string>& m_damage;
    Reading& m_reading;
    std::vector<unsigned char> m_piece;  // of the data checked
    const std::size_t m_count;  // the sessions the header counts
    std::size_t m_number = 0;   // of the session at hand, from 0
    std::vector<Session> m_kept;
};

}  // namespace

namespace {
// DataDamageOf session index, which it names.
std::optional<std::string> NamedDataDamage(detail::ReadAhead& file, const Session& s, std::vector<unsigned char>& piece,
                                           std::size_t index) {
    const std::optional<std::string> reason = DataDamageOf(file, s, piece, nullptr);
    if (!reason)
        return std::nullopt;
    return "session " + std::to_string(index + 1) + ": " + *reason;
}
}  // namespace

std::optional<std::string> SessionFile::DataDamage(std::size_t index) {
    const Session& s = m_sessions.at(index);
    detail::ReadAhead reader(*m_file, BlockOffset(s.endBlock), detail::ReadAhead::OnFailure::Fail);
    std::vector<unsigned char> piece;
    return NamedDataDamage(reader, s, piece, index);
}

// A read ahead that fails is read alone: each session's data are then read and checked
// as they would be by themselves, a bad block of another session's never taken for theirs.
DataCheck::DataCheck(SessionFile& file)
    : m_file(file),
      m_ahead(std::make_unique<detail::ReadAhead>(
          file.file(), BlockOffset(file.SessionCount() ? file.session(file.SessionCount() - 1).endBlock : 0),
          detail::ReadAhead::OnFailure::ReadAlone)) {}

DataCheck::~DataCheck() = default;

std::optional<std::string> DataCheck::DataDamage(std::size_t index) {
    return NamedDataDamage(*m_ahead, m_file.session(index), m_piece, index);
}

SessionFile SessionFile::Recover(std::unique_ptr<BlockFile> file, std::vector<std::string>& damage,
                                 const ReadProgress& progress) {
    const std::uint64_t size = detail::FileSize(*file);
    if (size < BlockOffset(kFirstSessionBlock))
        throw Error(size == 0 ? "the file is empty" : "the file is shorter than a session file's header");
    const auto fileBlocks = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(size / kBlockSize, std::numeric_limits<std::uint32_t>::max()));
    const std::optional<FileHeader> header = detail::NewestDecodedHeader(*file);
    // What lies past the header's EndBlock is free, or a commit that never happened.
    const std::uint32_t limit = header ? std::min(header->endBlock, fileBlocks) : fileBlocks;
    Reading reading(progress, limit);
    reading.At(0);
    std::vector<Session> kept = Recovery(*file, header, limit, damage, reading).Run();

    SessionFile sf;
    sf.m_file = std::move(file);
    if (header) {
        sf.m_header = *header;
    } else {
        sf.m_header.capacityBlocks = fileBlocks;
        sf.m_header.sessionCount = static_cast<std::uint32_t>(kept.size());
        sf.m_header.endBlock = kept.empty() ? kFirstSessionBlock : kept.back().endBlock;
    }
    sf.m_sessions = std::move(kept);
    sf.m_recovered = true;
    return sf;
}

std::string DamageText(const std::string& path, const std::vector<std::string>& damage) {
    std::string text = path + ":";
    for (std::size_t i = 0; i < damage.size(); ++i)
        text += (i ? "; " : " ") + damage[i];
    return text;
}

SessionFile SessionFile::OpenArchive(std::unique_ptr<BlockFile> file,
                                     const std::function<std::unique_ptr<BlockFile>()>& reopen,
                                     std::vector<std::string>& damage) {
    try {
        return Open(std::move(file), Rollback::Refused);
    } catch (const Error& refused) {
        std::unique_ptr<BlockFile> again = reopen();
        if (!again)
            throw;
        std::vector<std::string> found;
        SessionFile recovered = Recover(std::move(again), found);
        if (recovered.SessionCount() == 0)
            throw;
        if (found.empty())
            found.push_back(refused.what());
        damage.insert(damage.end(), found.begin(), found.end());
        return recovered;
    }
}

}  // namespace msf
