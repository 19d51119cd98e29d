#include "sessionstore/msf/SessionFile.h"

#include "sessionstore/msf/Crc32.h"
#include "sessionstore/msf/FileLayout.h"
#include "sessionstore/msf/ReadAhead.h"
#include "sessionstore/msf/SessionRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace msf {
namespace {

constexpr char kHeaderMagic[8] = {'O', 'R', 'V', 'X', 'M', 'S', 'F', '1'};
constexpr char kRecordMagic[4] = {'O', 'S', 'E', 'S'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kHeaderSlots = 2;
constexpr std::uint32_t kMaxRecordBlocks = 256;  // 128 KiB of properties per session
constexpr std::uint64_t kCreateReserveBytes = 1024 * 1024;

// Little-endian fields, whatever the host.
void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put64(unsigned char* p, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
// Spelt out byte by byte, which the compiler makes one load of; a loop it leaves a loop,
// and every property of every record passes here.
std::uint32_t Get32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint64_t Get64(const unsigned char* p) { return Get32(p) | std::uint64_t{Get32(p + 4)} << 32; }
template <class T, class U>
T BitCast(const U& u) {
    static_assert(sizeof(T) == sizeof(U));
    T t;
    std::memcpy(&t, &u, sizeof t);
    return t;
}

std::uint64_t BlockOffset(std::uint32_t block) { return std::uint64_t{block} * kBlockSize; }

// A size the system cannot read is an error, never an empty file.
std::uint64_t SizeOf(BlockFile& file) {
    std::string reason;
    const std::optional<std::uint64_t> size = file.Size(&reason);
    if (!size)
        throw Error("cannot read the file's size: " + reason);
    return *size;
}

void CheckCapacity(std::uint32_t capacityBlocks) {
    if (capacityBlocks <= kFirstSessionBlock)
        throw Error("a session file needs more than " + std::to_string(kFirstSessionBlock) + " blocks");
    if (BlockOffset(capacityBlocks) > kMaxFileBytes)
        throw Error("a session file holds at most " + std::to_string(kMaxFileBytes) + " bytes");
}

static_assert(kHeaderChecksum + 4 == kBlockSize, "the header checksum ends the slot");
constexpr std::uint32_t kFlagLastRecordChecksum = 1;  // the header holds the last record's checksum

void EncodeHeader(const FileHeader& h, unsigned char* slot) {
    std::memset(slot, 0, kBlockSize);
    std::memcpy(slot + kHeaderSignature, kHeaderMagic, sizeof kHeaderMagic);
    Put32(slot + kHeaderVersion, kVersion);
    Put32(slot + kHeaderBlockSize, kBlockSize);
    Put64(slot + kHeaderGeneration, h.generation);
    Put32(slot + kHeaderCapacityBlocks, h.capacityBlocks);
    Put32(slot + kHeaderFirstSessionBlock, kFirstSessionBlock);
    Put32(slot + kHeaderSessionCount, h.sessionCount);
    Put32(slot + kHeaderEndBlock, h.endBlock);
    Put64(slot + kHeaderCreatedDate, BitCast<std::uint64_t>(h.createdDate));
    if (h.lastRecordChecksum) {
        Put32(slot + kHeaderFlags, kFlagLastRecordChecksum);
        Put32(slot + kHeaderLastRecordChecksum, *h.lastRecordChecksum);
    }
    Put32(slot + kHeaderChecksum, Crc32(slot, kHeaderChecksum));
}

// What a header slot holds: a header, nothing usable (never written, or torn by a cut
// write: the other slot then holds the current header), or a whole header whose
// values cannot be, which makes the file damaged unless a valid slot is newer.
enum class SlotState { Valid, Unwritten, Damaged };

struct Slot {
    SlotState state = SlotState::Unwritten;
    FileHeader header;
    bool generationKnown = false;  // a damaged slot of another version or layout has none
    bool hasSignature = true;      // false: never written, or not a session file
    std::string reason;            // why it is not valid
};

Slot DecodeHeader(const unsigned char* slot) {
    Slot s;
    const auto fail = [&s](SlotState state, std::string reason) {
        s.state = state;
        s.reason = std::move(reason);
        return s;
    };
    if (std::memcmp(slot + kHeaderSignature, kHeaderMagic, sizeof kHeaderMagic) != 0) {
        s.hasSignature = false;
        return fail(SlotState::Unwritten, "not a session file (no session file signature)");
    }
    if (Get32(slot + kHeaderChecksum) != Crc32(slot, kHeaderChecksum))
        return fail(SlotState::Unwritten, "header checksum mismatch");
    if (Get32(slot + kHeaderVersion) != kVersion)
        return fail(SlotState::Damaged, "unsupported format version " + std::to_string(Get32(slot + kHeaderVersion)));
    if (Get32(slot + kHeaderBlockSize) != kBlockSize || Get32(slot + kHeaderFirstSessionBlock) != kFirstSessionBlock)
        return fail(SlotState::Damaged, "unsupported block layout");
    FileHeader& h = s.header;
    h.generation = Get64(slot + kHeaderGeneration);
    s.generationKnown = true;
    h.capacityBlocks = Get32(slot + kHeaderCapacityBlocks);
    h.sessionCount = Get32(slot + kHeaderSessionCount);
    h.endBlock = Get32(slot + kHeaderEndBlock);
    h.createdDate = BitCast<double>(Get64(slot + kHeaderCreatedDate));
    if ((Get32(slot + kHeaderFlags) & kFlagLastRecordChecksum) && h.sessionCount > 0)
        h.lastRecordChecksum = Get32(slot + kHeaderLastRecordChecksum);
    if (h.capacityBlocks < kFirstSessionBlock)
        return fail(SlotState::Damaged, "capacity smaller than the header area");
    if (h.endBlock < kFirstSessionBlock || h.endBlock > h.capacityBlocks)
        return fail(SlotState::Damaged, "end of the sessions lies outside the file");
    if (h.sessionCount > h.endBlock - kFirstSessionBlock)
        return fail(SlotState::Damaged, "more sessions than blocks in use");
    s.state = SlotState::Valid;
    return s;
}

// The slots whose sessions a reader tries, newest first; throws the reason when the
// header area itself refuses the file.
std::vector<const Slot*> CandidateSlots(const Slot (&slots)[kHeaderSlots]) {
    for (std::uint32_t i = 0; i < kHeaderSlots; ++i) {
        const Slot& self = slots[i];
        const Slot& other = slots[1 - i];
        // A damaged slot only a newer valid one outweighs: one of another version could
        // be the newest commit of a writer that this reader does not understand.
        const bool outweighed = other.state == SlotState::Valid && self.generationKnown &&
                                self.header.generation < other.header.generation;
        if (self.state == SlotState::Damaged && !outweighed)
            throw Error(self.reason);
    }
    std::vector<const Slot*> valid;
    for (const Slot& slot : slots) {
        if (slot.state == SlotState::Valid)
            valid.push_back(&slot);
    }
    if (valid.empty())
        throw Error(slots[0].reason);
    if (valid.size() == 2) {
        // The writer gives every commit the next generation in the other slot: two slots
        // of one generation are no state it ever left.
        if (valid[0]->header.generation == valid[1]->header.generation)
            throw Error("both header slots hold generation " + std::to_string(valid[0]->header.generation));
        if (valid[1]->header.generation > valid[0]->header.generation)
            std::swap(valid[0], valid[1]);
    }
    return valid;
}

std::uint32_t ValueBytes(const Property& p) {
    switch (p.type) {
    case ValueType::Int:
    case ValueType::Real: return 4;
    case ValueType::Date: return 8;
    case ValueType::Text: return static_cast<std::uint32_t>(p.text.size());
    }
    return 0;
}

std::uint32_t Padded(std::uint32_t n) { return (n + 3u) & ~3u; }

bool Less(const Property& a, const Property& b) { return a.id != b.id ? a.id < b.id : a.index < b.index; }

std::string SessionName(std::size_t i) { return "session " + std::to_string(i + 1); }

// The CRC-32 of a record's bytes in use, its checksum field taken as zero, in three pieces
// rather than of a copy with the field cleared.
std::uint32_t RecordChecksum(const unsigned char* p, std::uint32_t recordBytes) {
    static_assert(kRecordChecksum + 4 <= kRecordHeaderBytes);
    constexpr unsigned char kZero[4] = {};
    std::uint32_t crc = Crc32(p, kRecordChecksum);
    crc = Crc32(kZero, sizeof kZero, crc);
    return Crc32(p + kRecordChecksum + 4, recordBytes - kRecordChecksum - 4, crc);
}

// Parses one session's record (whole blocks read from the file).
Session DecodeRecord(const std::vector<unsigned char>& rec, std::uint32_t recordBytes, std::uint32_t startBlock,
                     std::uint32_t recordBlocks, std::uint32_t endBlock, std::size_t number) {
    const unsigned char* p = rec.data();
    if (Get32(p + kRecordChecksum) != RecordChecksum(p, recordBytes))
        throw Error(SessionName(number) + ": record checksum mismatch");
    const std::uint32_t count = Get32(p + kRecordPropertyCount);
    if (count > (recordBytes - kRecordHeaderBytes) / kEntryHeaderBytes)
        throw Error(SessionName(number) + ": more properties than the record can hold");
    Session s;
    s.startBlock = startBlock;
    s.recordBlocks = recordBlocks;
    s.recordBytes = recordBytes;
    s.endBlock = endBlock;
    s.properties.reserve(count);
    std::uint32_t at = kRecordHeaderBytes;
    for (std::uint32_t k = 0; k < count; ++k) {
        if (recordBytes - at < kEntryHeaderBytes)
            throw Error(SessionName(number) + ": property runs past the record");
        // Decoded in its place: a session that does not check is thrown away whole.
        Property& prop = s.properties.emplace_back();
        prop.id = Get32(p + at + kEntryId);
        prop.index = Get32(p + at + kEntryIndex);
        const unsigned type = p[at + kEntryType];
        const std::uint32_t length = Get32(p + at + kEntryValueBytes);
        at += kEntryHeaderBytes;
        if (length > recordBytes - at)
            throw Error(SessionName(number) + ": property value runs past the record");
        const unsigned char* v = p + at;
        switch (type) {
        case static_cast<unsigned>(ValueType::Int):
            if (length != 4) throw Error(SessionName(number) + ": integer property of wrong size");
            prop.type = ValueType::Int;
            prop.intValue = static_cast<std::int32_t>(Get32(v));
            break;
        case static_cast<unsigned>(ValueType::Real):
            if (length != 4) throw Error(SessionName(number) + ": real property of wrong size");
            prop.type = ValueType::Real;
            prop.realValue = BitCast<float>(Get32(v));
            break;
        case static_cast<unsigned>(ValueType::Date):
            if (length != 8) throw Error(SessionName(number) + ": date property of wrong size");
            prop.type = ValueType::Date;
            prop.dateValue = BitCast<double>(Get64(v));
            break;
        case static_cast<unsigned>(ValueType::Text):
            prop.type = ValueType::Text;
            prop.text.assign(reinterpret_cast<const char*>(v), length);
            break;
        default:
            throw Error(SessionName(number) + ": property of unknown type " + std::to_string(type));
        }
        at += std::min(Padded(length), recordBytes - at);
        if (k > 0 && !Less(s.properties[k - 1], prop))
            throw Error(SessionName(number) + ": properties out of order or repeated");
    }
    return s;
}

std::vector<unsigned char> EncodeRecord(std::vector<Property> props, std::uint32_t startBlock,
                                        std::uint32_t& recordBlocks, std::uint32_t& endBlock) {
    std::sort(props.begin(), props.end(), Less);
    for (std::size_t i = 1; i < props.size(); ++i) {
        if (!Less(props[i - 1], props[i]))
            throw Error("property " + std::to_string(props[i].id) + " index " + std::to_string(props[i].index) +
                        " given twice");
    }
    std::uint64_t bytes = kRecordHeaderBytes;
    for (const Property& p : props)
        bytes += kEntryHeaderBytes + Padded(ValueBytes(p));
    if (bytes > std::uint64_t{kMaxRecordBlocks} * kBlockSize)
        throw Error("session properties exceed " + std::to_string(kMaxRecordBlocks * kBlockSize) + " bytes");
    recordBlocks = static_cast<std::uint32_t>((bytes + kBlockSize - 1) / kBlockSize);
    std::vector<unsigned char> rec(std::size_t{recordBlocks} * kBlockSize, 0);
    unsigned char* p = rec.data();
    std::memcpy(p + kRecordSignature, kRecordMagic, sizeof kRecordMagic);
    Put32(p + kRecordBytes, static_cast<std::uint32_t>(bytes));
    Put32(p + kRecordBlocks, recordBlocks);
    Put32(p + kRecordPropertyCount, static_cast<std::uint32_t>(props.size()));
    std::uint32_t at = kRecordHeaderBytes;
    for (const Property& prop : props) {
        const std::uint32_t length = ValueBytes(prop);
        Put32(p + at + kEntryId, prop.id);
        Put32(p + at + kEntryIndex, prop.index);
        p[at + kEntryType] = static_cast<unsigned char>(prop.type);
        Put32(p + at + kEntryValueBytes, length);
        unsigned char* v = p + at + kEntryHeaderBytes;
        switch (prop.type) {
        case ValueType::Int: Put32(v, static_cast<std::uint32_t>(prop.intValue)); break;
        case ValueType::Real: Put32(v, BitCast<std::uint32_t>(prop.realValue)); break;
        case ValueType::Date: Put64(v, BitCast<std::uint64_t>(prop.dateValue)); break;
        case ValueType::Text: std::memcpy(v, prop.text.data(), length); break;
        }
        at += kEntryHeaderBytes + Padded(length);
    }
    if (endBlock == 0) {
        double seconds = 0;
        auto d = std::find_if(props.begin(), props.end(),
                              [](const Property& q) { return q.id == PROP_DURATION && q.index == 0 && q.type == ValueType::Real; });
        if (d != props.end() && d->realValue > 0)
            seconds = d->realValue;
        const double dataBlocks = std::ceil(seconds * kBlocksPerSecond);
        if (dataBlocks > 4294967295.0 - startBlock)
            throw Error("session data would run past the largest file");
        endBlock = startBlock + std::max(recordBlocks, static_cast<std::uint32_t>(dataBlocks));
    }
    if (endBlock < startBlock + recordBlocks)
        throw Error("session ends before its own record (end block " + std::to_string(endBlock) + ")");
    Put32(p + kRecordEndBlock, endBlock);
    Put32(p + kRecordChecksum, Crc32(p, static_cast<std::size_t>(bytes)));
    return rec;
}

// A read the system failed: no sign of what the file holds, so never a reason to open
// another generation of it.
class ReadFailure : public Error {
public:
    using Error::Error;
};

// Reads and checks the record of session i (from 0) at block start, its data ending by
// limit, into rec (kept from record to record); checksum is told the record's checksum.
Session ReadRecord(detail::ReadAhead& file, std::uint32_t start, std::uint32_t limit, std::size_t i,
                   std::vector<unsigned char>& rec, std::uint32_t& checksum) {
    unsigned char first[kBlockSize];
    if (!file.Read(BlockOffset(start), first, sizeof first))
        throw ReadFailure(SessionName(i) + ": cannot read its record");
    if (std::memcmp(first + kRecordSignature, kRecordMagic, sizeof kRecordMagic) != 0)
        throw Error(SessionName(i) + ": no session record at block " + std::to_string(start));
    const std::uint32_t recordBytes = Get32(first + kRecordBytes);
    const std::uint32_t recordBlocks = Get32(first + kRecordBlocks);
    const std::uint32_t endBlock = Get32(first + kRecordEndBlock);
    if (recordBlocks == 0 || recordBlocks > kMaxRecordBlocks || recordBlocks > limit - start)
        throw Error(SessionName(i) + ": record size out of bounds");
    if (recordBytes < kRecordHeaderBytes || recordBytes > recordBlocks * kBlockSize)
        throw Error(SessionName(i) + ": record length out of bounds");
    if (endBlock < start + recordBlocks || endBlock > limit)
        throw Error(SessionName(i) + ": its data overlaps the next session or runs past the end");
    rec.resize(std::size_t{recordBlocks} * kBlockSize);
    std::memcpy(rec.data(), first, kBlockSize);
    if (recordBlocks > 1 && !file.Read(BlockOffset(start + 1), rec.data() + kBlockSize, rec.size() - kBlockSize))
        throw ReadFailure(SessionName(i) + ": cannot read its record");
    Session s = DecodeRecord(rec, recordBytes, start, recordBlocks, endBlock, i);
    checksum = Get32(first + kRecordChecksum);
    return s;
}

// Reads and checks every session that a header counts, and that its last record is the
// one the header committed.
std::vector<Session> ReadSessions(detail::ReadAhead& file, const FileHeader& h, std::uint64_t size) {
    if (BlockOffset(h.capacityBlocks) > size)
        throw Error("the file is shorter than its capacity of " + std::to_string(h.capacityBlocks) + " blocks");
    file.Limit(BlockOffset(h.endBlock));
    std::vector<Session> sessions;
    sessions.reserve(h.sessionCount);
    std::uint32_t start = kFirstSessionBlock;
    std::uint32_t lastChecksum = 0;
    std::vector<unsigned char> rec;
    for (std::uint32_t i = 0; i < h.sessionCount; ++i) {
        if (start >= h.endBlock)
            throw Error(SessionName(i) + " lies past the end of the sessions");
        sessions.push_back(ReadRecord(file, start, h.endBlock, i, rec, lastChecksum));
        start = sessions.back().endBlock;
    }
    if (start != h.endBlock)
        throw Error("the sessions end at block " + std::to_string(start) + ", the header says " +
                    std::to_string(h.endBlock));
    // A whole record of its own at the right place can still be an older one, such as a
    // deleted session's, when the card wrote the header before the record.
    if (h.lastRecordChecksum && *h.lastRecordChecksum != lastChecksum)
        throw Error(SessionName(h.sessionCount - 1) + ": " + detail::kNotCommittedRecord);
    return sessions;
}

}  // namespace

Property Property::Int(std::uint32_t id, std::uint32_t index, std::int32_t v) {
    Property p;
    p.id = id, p.index = index, p.type = ValueType::Int, p.intValue = v;
    return p;
}
Property Property::Real(std::uint32_t id, std::uint32_t index, float v) {
    Property p;
    p.id = id, p.index = index, p.type = ValueType::Real, p.realValue = v;
    return p;
}
Property Property::Date(std::uint32_t id, std::uint32_t index, double v) {
    Property p;
    p.id = id, p.index = index, p.type = ValueType::Date, p.dateValue = v;
    return p;
}
Property Property::Text(std::uint32_t id, std::uint32_t index, std::string v) {
    Property p;
    p.id = id, p.index = index, p.type = ValueType::Text, p.text = std::move(v);
    return p;
}

const Property* Session::Find(std::uint32_t id, std::uint32_t index) const {
    Property key;
    key.id = id, key.index = index;
    auto it = std::lower_bound(properties.begin(), properties.end(), key, Less);
    return it != properties.end() && it->id == id && it->index == index ? &*it : nullptr;
}

namespace detail {

std::uint64_t FileSize(BlockFile& file) { return SizeOf(file); }

std::optional<FileHeader> NewestDecodedHeader(BlockFile& file) {
    unsigned char blocks[kHeaderSlots][kBlockSize];
    if (!file.Read(0, blocks, sizeof blocks))
        return std::nullopt;
    std::optional<FileHeader> newest;
    for (const auto& block : blocks) {
        const Slot slot = DecodeHeader(block);
        if (slot.state == SlotState::Valid && (!newest || slot.header.generation > newest->generation))
            newest = slot.header;
    }
    return newest;
}

bool HasRecordSignature(const unsigned char* block) {
    return std::memcmp(block + kRecordSignature, kRecordMagic, sizeof kRecordMagic) == 0;
}

std::string SessionAt(std::size_t number, std::uint32_t block) {
    return SessionName(number) + " at block " + std::to_string(block);
}

CheckedRecord CheckRecordAt(ReadAhead& file, std::uint32_t start, std::uint32_t limit, std::size_t number) {
    CheckedRecord checked;
    try {
        std::vector<unsigned char> rec;
        checked.session = ReadRecord(file, start, limit, number, rec, checked.checksum);
    } catch (const Error& e) {
        // Its reasons begin with the session's name: the block goes after it, once.
        const std::string name = SessionName(number), block = " at block " + std::to_string(start);
        checked.reason = e.what();
        if (checked.reason.size() > block.size() && checked.reason.ends_with(block))
            checked.reason.erase(checked.reason.size() - block.size());
        if (checked.reason.compare(0, name.size(), name) == 0)
            checked.reason.replace(0, name.size(), SessionAt(number, start));
    }
    return checked;
}

}  // namespace detail

SessionFile SessionFile::Open(std::unique_ptr<BlockFile> file, Rollback rollback) {
    SessionFile sf;
    sf.m_file = std::move(file);
    sf.m_rollback = rollback;
    sf.Load();
    return sf;
}

void SessionFile::Load() {
    const std::uint64_t size = SizeOf(*m_file);
    if (size < BlockOffset(kFirstSessionBlock))
        throw Error(size == 0 ? "the file is empty" : "the file is shorter than a session file's header");
    // The header and the records after it in a few large reads.
    detail::ReadAhead reader(*m_file, size, detail::ReadAhead::OnFailure::Fail);
    unsigned char blocks[kHeaderSlots][kBlockSize];
    if (!reader.Read(0, blocks, sizeof blocks))
        throw Error("cannot read the header");
    const Slot slots[kHeaderSlots] = {DecodeHeader(blocks[0]), DecodeHeader(blocks[1])};
    const std::vector<const Slot*> candidates = CandidateSlots(slots);
    // Both slots of a file that never falls back hold a header: one that does not may be
    // its newest commit, torn or spoilt, which the other slot's older state must not hide.
    // Only a slot never written beside a header of no sessions is no such commit: a file
    // that the store's first versions created, slot 1 left for the first change, and that
    // nothing was added to.
    if (m_rollback == Rollback::Refused && candidates.size() < kHeaderSlots) {
        const std::size_t unusable = slots[0].state == SlotState::Valid ? 1 : 0;
        if (slots[unusable].hasSignature || candidates[0]->header.sessionCount > 0)
            throw Error("header slot " + std::to_string(unusable) + ": " + slots[unusable].reason);
    }
    // The previous generation stays whole beside the newest: when the newest header's
    // sessions do not check (its record never reached the card, or the card put the
    // header there first), the file is still as that commit left it.
    std::optional<Error> newestFailure;
    for (const Slot* slot : candidates) {
        try {
            std::vector<Session> sessions = ReadSessions(reader, slot->header, size);
            m_header = slot->header;
            m_headerSlot = static_cast<std::uint32_t>(slot - slots);
            m_sessions = std::move(sessions);
            m_rolledBack.reset();
            if (newestFailure)
                m_rolledBack = RolledBack{candidates[0]->header.sessionCount, newestFailure->what()};
            return;
        } catch (const ReadFailure&) {
            throw;
        } catch (const Error& e) {
            if (m_rollback == Rollback::Refused)
                throw;
            if (!newestFailure)
                newestFailure = e;
        }
    }
    throw *newestFailure;
}

void SessionFile::Create(BlockFile& file, std::uint32_t capacityBlocks, double createdDate) {
    CheckCapacity(capacityBlocks);
    if (SizeOf(file) != 0)
        throw Error("a session file is laid out on an empty file only");
    std::string reason;
    if (!file.Resize(BlockOffset(capacityBlocks), &reason))
        throw Error("cannot reserve " + std::to_string(BlockOffset(capacityBlocks)) + " bytes for the file: " + reason);
    // The extension may show what a file that lay here before left in both slots, and a
    // slot of that file could outweigh a single new header. Slot 1 gets an empty header
    // first and is flushed with the extension; slot 0 gets the creation's own, one
    // generation above, last: once it is on the card, neither slot is the old file's.
    FileHeader h;
    h.generation = 0;
    h.capacityBlocks = capacityBlocks;
    h.createdDate = createdDate;
    unsigned char slot[kBlockSize];
    EncodeHeader(h, slot);
    if (!file.Write(BlockOffset(1), slot, sizeof slot) || !file.Flush())
        throw Error("cannot write the header");
    h.generation = 1;
    EncodeHeader(h, slot);
    if (!file.Write(BlockOffset(0), slot, sizeof slot) || !file.Flush())
        throw Error("cannot write the header");
}

void SessionFile::RefuseChangesIfUnread() const {
    // A recovered file's header counts sessions that it leaves out, and a change would
    // commit over them.
    if (m_recovered)
        throw Error("a file read by Recover takes no changes: it is damaged, and its damaged sessions are left out");
    // What this object holds may no longer be the file: a change placed by it could
    // overwrite a record that a header on the card counts.
    if (!m_unreadable.empty())
        throw Error("the file could not be read back after a failed write (" + m_unreadable + "): open it again");
}

void SessionFile::CommitHeader(const FileHeader& header, std::vector<Session>* appended) {
    // The new header goes into the other slot, so the current one stays whole until the
    // new one is: a torn write leaves the previous generation to open.
    const std::uint32_t slot = 1 - m_headerSlot;
    unsigned char block[kBlockSize];
    EncodeHeader(header, block);
    const bool written = m_file->Write(BlockOffset(slot), block, sizeof block);
    const bool flushed = m_file->Flush();
    if (written && flushed) {
        m_header = header;
        m_headerSlot = slot;
        if (appended)
            m_sessions.insert(m_sessions.end(), std::make_move_iterator(appended->begin()),
                              std::make_move_iterator(appended->end()));
        else
            m_sessions.clear();
        return;
    }
    // The header may have reached the card, whole or torn, though the system reports a
    // failure: what the file opens as now is what happened, and where the next commit goes.
    try {
        Load();
    } catch (const Error& e) {
        m_unreadable = e.what();
        throw Error("cannot write the header, nor read the file back: " + m_unreadable);
    }
    if (!SameCommit(m_header, header))
        throw Error("cannot write the header");
}

void SessionFile::Append(const NewSession& ns) {
    RefuseChangesIfUnread();
    const std::uint32_t start = m_header.endBlock;
    std::uint32_t recordBlocks = 0, endBlock = ns.endBlock;
    std::vector<unsigned char> rec = EncodeRecord(ns.properties, start, recordBlocks, endBlock);
    if (endBlock > m_header.capacityBlocks)
        throw Error("the session file is full: the session needs blocks up to " + std::to_string(endBlock) +
                    " of " + std::to_string(m_header.capacityBlocks));
    // The record is on the card before any header counts it.
    if (!m_file->Write(BlockOffset(start), rec.data(), rec.size()) || !m_file->Flush())
        throw Error("cannot write the session record");
    std::vector<Session> appended;
    appended.push_back(DecodeRecord(rec, Get32(rec.data() + kRecordBytes), start, recordBlocks, endBlock, m_sessions.size()));
    FileHeader h = m_header;
    h.generation += 1;
    h.sessionCount += 1;
    h.endBlock = endBlock;
    h.lastRecordChecksum = Get32(rec.data() + kRecordChecksum);
    CommitHeader(h, &appended);
}

void SessionFile::Empty() {
    RefuseChangesIfUnread();
    FileHeader h = m_header;
    h.generation += 1;
    h.sessionCount = 0;
    h.endBlock = kFirstSessionBlock;
    h.lastRecordChecksum.reset();
    CommitHeader(h, nullptr);
}

std::uint32_t DefaultCapacityBlocks(std::uint64_t freeBytes) {
    const std::uint64_t usable = freeBytes > kCreateReserveBytes ? freeBytes - kCreateReserveBytes : 0;
    return static_cast<std::uint32_t>(std::min(usable, kMaxFileBytes) / kBlockSize);
}

bool SameCommit(const FileHeader& a, const FileHeader& b) {
    return a.generation == b.generation && a.capacityBlocks == b.capacityBlocks && a.sessionCount == b.sessionCount &&
           a.endBlock == b.endBlock && BitCast<std::uint64_t>(a.createdDate) == BitCast<std::uint64_t>(b.createdDate) &&
           a.lastRecordChecksum == b.lastRecordChecksum;
}

std::uint32_t CreateSessionFile(const std::string& path, std::uint32_t capacityBlocks, double createdDate,
                                const FileOpener& open) {
    std::string reason;
    const std::optional<ReplacedFile> replaced = CheckCanCreate(path, &reason);
    if (!replaced)
        throw Error(reason);
    // Replacing: the old file's space goes to the new one.
    const std::optional<std::uint64_t> free = FreeSpaceFor(path);
    const std::optional<std::uint64_t> room = free ? std::optional(*free + replaced->occupiedBytes) : std::nullopt;
    if (capacityBlocks == 0) {
        if (!room)
            throw Error("the free space of its volume is unknown");
        capacityBlocks = DefaultCapacityBlocks(*room);
        if (capacityBlocks <= kFirstSessionBlock)
            throw Error("its volume is full (" + std::to_string(*room) + " bytes free)");
    }
    CheckCapacity(capacityBlocks);
    if (room && BlockOffset(capacityBlocks) > *room)
        throw Error(std::to_string(capacityBlocks) + " blocks do not fit: its volume has room for " +
                    std::to_string(*room / kBlockSize));
    if (replaced->exists && !RemoveFile(path, &reason))
        throw Error("cannot remove the file there: " + reason);
    std::unique_ptr<BlockFile> file = open(path, Access::CreateNew, &reason);
    if (!file)
        throw Error("cannot create " + path + ": " + reason);
    try {
        SessionFile::Create(*file, capacityBlocks, createdDate);
    } catch (const Error& e) {
        file.reset();
        if (!RemoveFile(path, &reason))
            throw Error(std::string(e.what()) + "; the unfinished file stays: " + reason);
        throw;
    }
    return capacityBlocks;
}

void SessionFile::ReadSessionBytes(std::size_t index, std::uint64_t offset, void* data, std::size_t size) {
    const Session& s = m_sessions.at(index);
    const std::uint64_t length = BlockOffset(s.endBlock - s.startBlock);
    if (offset > length || size > length - offset)
        throw Error(SessionName(index) + ": bytes " + std::to_string(offset) + " to " + std::to_string(offset + size) +
                    " lie past its " + std::to_string(length));
    if (!m_file->Read(BlockOffset(s.startBlock) + offset, data, size))
        throw Error(SessionName(index) + ": cannot read its bytes from " + std::to_string(offset));
}

namespace {

// The data checksum's entry in a record: its header and an int.
constexpr std::uint32_t kChecksumEntryBytes = kEntryHeaderBytes + 4;

// How a copy of a session records its data's checksum: a new entry, the value of the one
// its record holds (a copy of a copy), or none (no room, or an id 6 of another type).
enum class ChecksumPlace { Insert, Replace, None };

ChecksumPlace PlaceOf(const Session& s) {
    if (const Property* p = s.Find(PROP_DATA_CHECKSUM, 0))
        return p->type == ValueType::Int ? ChecksumPlace::Replace : ChecksumPlace::None;
    return s.recordBlocks < kMaxRecordBlocks ? ChecksumPlace::Insert : ChecksumPlace::None;
}

// A new entry takes a block more, so that every byte of the record's blocks stays, also
// those after its properties, one entry further on.
std::uint32_t CopyRecordBlocks(const Session& s) {
    return s.recordBlocks + (PlaceOf(s) == ChecksumPlace::Insert ? 1 : 0);
}

// The offset of the first property entry at or after (id, index) in a record whose
// entries DecodeRecord has checked; recordBytes when there is none.
std::uint32_t EntryAtOrAfter(const unsigned char* p, std::uint32_t id, std::uint32_t index) {
    const std::uint32_t recordBytes = Get32(p + kRecordBytes), count = Get32(p + kRecordPropertyCount);
    std::uint32_t at = kRecordHeaderBytes;
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t entryId = Get32(p + at + kEntryId), entryIndex = Get32(p + at + kEntryIndex);
        if (entryId > id || (entryId == id && entryIndex >= index))
            return at;
        at = std::min(recordBytes, at + kEntryHeaderBytes + Padded(Get32(p + at + kEntryValueBytes)));
    }
    return at;
}

}  // namespace

std::uint32_t SessionFile::CopyBlocks(std::size_t index) const {
    const Session& s = m_sessions.at(index);
    return CopyRecordBlocks(s) + (s.endBlock - s.startBlock - s.recordBlocks);
}

void SessionFile::ReadSessionData(std::size_t index, std::uint64_t offset, void* data, std::size_t size) {
    const Session& s = m_sessions.at(index);
    const std::uint64_t length = BlockOffset(s.endBlock - s.startBlock - s.recordBlocks);
    if (offset > length || size > length - offset)
        throw Error(SessionName(index) + ": data bytes " + std::to_string(offset) + " to " + std::to_string(offset + size) +
                    " lie past its " + std::to_string(length));
    ReadSessionBytes(index, BlockOffset(s.recordBlocks) + offset, data, size);
}

std::vector<unsigned char> SessionFile::RecordCopyAt(std::size_t index, std::uint32_t startBlock, std::uint32_t dataChecksum) {
    const Session& s = m_sessions.at(index);
    const std::uint32_t blocks = CopyBlocks(index);
    if (startBlock > 4294967295u - blocks)
        throw Error(SessionName(index) + ": a copy at block " + std::to_string(startBlock) + " would run past the largest file");
    std::vector<unsigned char> rec(BlockOffset(s.recordBlocks));
    ReadSessionBytes(index, 0, rec.data(), rec.size());
    // The record as it was opened, whole: a fresh checksum must never cover bytes changed
    // or misread since.
    const unsigned char* p = rec.data();
    const std::uint32_t recordBytes = Get32(p + kRecordBytes);
    if (std::memcmp(p + kRecordSignature, kRecordMagic, sizeof kRecordMagic) != 0 || Get32(p + kRecordBlocks) != s.recordBlocks ||
        Get32(p + kRecordEndBlock) != s.endBlock || recordBytes != s.recordBytes)
        throw Error(SessionName(index) + ": its record changed since the file was opened");
    const Session reread = DecodeRecord(rec, recordBytes, s.startBlock, s.recordBlocks, s.endBlock, index);
    if (reread.properties.size() != s.properties.size())
        throw Error(SessionName(index) + ": its record changed since the file was opened");
    std::vector<unsigned char> copy(BlockOffset(CopyRecordBlocks(s)), 0);
    unsigned char* c = copy.data();
    std::uint32_t copyBytes = recordBytes;
    switch (PlaceOf(s)) {
    case ChecksumPlace::Insert: {
        // The new entry where its id sorts; every byte after it moves along.
        const std::uint32_t at = EntryAtOrAfter(p, PROP_DATA_CHECKSUM, 0);
        std::memcpy(c, p, at);
        Put32(c + at + kEntryId, PROP_DATA_CHECKSUM);
        Put32(c + at + kEntryIndex, 0);
        c[at + kEntryType] = static_cast<unsigned char>(ValueType::Int);
        Put32(c + at + kEntryValueBytes, 4);
        Put32(c + at + kEntryHeaderBytes, dataChecksum);
        std::memcpy(c + at + kChecksumEntryBytes, p + at, rec.size() - at);
        copyBytes += kChecksumEntryBytes;
        Put32(c + kRecordBytes, copyBytes);
        Put32(c + kRecordBlocks, CopyRecordBlocks(s));
        Put32(c + kRecordPropertyCount, Get32(p + kRecordPropertyCount) + 1);
        break;
    }
    case ChecksumPlace::Replace:
        std::memcpy(c, p, rec.size());
        Put32(c + EntryAtOrAfter(p, PROP_DATA_CHECKSUM, 0) + kEntryHeaderBytes, dataChecksum);
        break;
    case ChecksumPlace::None: std::memcpy(c, p, rec.size()); break;
    }
    Put32(c + kRecordEndBlock, startBlock + blocks);
    Put32(c + kRecordChecksum, 0);
    Put32(c + kRecordChecksum, Crc32(c, copyBytes));
    return copy;
}

void SessionFile::AppendCopies(SessionFile& source, const std::vector<std::size_t>& indexes,
                               const std::function<void(std::uint64_t bytes)>& copied) {
    RefuseChangesIfUnread();
    if (indexes.empty())
        return;
    std::uint64_t endBlock = m_header.endBlock;
    for (const std::size_t i : indexes)
        endBlock += source.CopyBlocks(i);
    if (endBlock > m_header.capacityBlocks)
        throw Error("the session file is full: the copies need blocks up to " + std::to_string(endBlock) + " of " +
                    std::to_string(m_header.capacityBlocks));
    std::vector<Session> copies;
    std::vector<unsigned char> buffer(kCopyChunkBytes);
    std::uint32_t start = m_header.endBlock;
    std::uint32_t lastChecksum = 0;
    // Flushed as they go, so that no single flush at the end keeps the caller's progress
    // waiting for seconds: a flush of uncommitted blocks changes nothing a reader sees.
    std::uint64_t unflushed = 0;
    for (const std::size_t i : indexes) {
        const Session& from = source.session(i);
        const std::uint32_t recordBlocks = CopyRecordBlocks(from);
        // The data first, its checksum taken as it goes; then the record that holds it.
        const std::uint64_t dataStart = BlockOffset(start + recordBlocks);
        const std::uint64_t length = BlockOffset(from.endBlock - from.startBlock - from.recordBlocks);
        std::uint32_t dataChecksum = 0;
        for (std::uint64_t at = 0; at < length;) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - at));
            source.ReadSessionData(i, at, buffer.data(), n);
            dataChecksum = Crc32(buffer.data(), n, dataChecksum);
            if (!m_file->Write(dataStart + at, buffer.data(), n))
                throw Error("cannot write the copy of " + SessionName(i) + "'s data");
            at += n;
            unflushed += n;
            if (unflushed >= kFlushEveryBytes) {
                if (!m_file->Flush())
                    throw Error("cannot write the copy of " + SessionName(i) + "'s data");
                unflushed = 0;
            }
            copied(n);
        }
        const std::vector<unsigned char> rec = source.RecordCopyAt(i, start, dataChecksum);
        if (!m_file->Write(BlockOffset(start), rec.data(), rec.size()))
            throw Error("cannot write the copy of " + SessionName(i) + "'s record");
        copied(rec.size());
        const std::uint32_t end = start + source.CopyBlocks(i);
        copies.push_back(DecodeRecord(rec, Get32(rec.data() + kRecordBytes), start, recordBlocks, end,
                                      m_sessions.size() + copies.size()));
        lastChecksum = Get32(rec.data() + kRecordChecksum);
        start = end;
    }
    // The copies are on the card before any header counts them.
    if (!m_file->Flush())
        throw Error("cannot write the copies");
    FileHeader h = m_header;
    h.generation += 1;
    h.sessionCount += static_cast<std::uint32_t>(copies.size());
    h.endBlock = start;
    h.lastRecordChecksum = lastChecksum;
    CommitHeader(h, &copies);
}

void SessionFile::Seal() {
    RefuseChangesIfUnread();
    FileHeader h = m_header;
    h.generation += 1;
    std::vector<Session> none;
    CommitHeader(h, &none);
}

}  // namespace msf
