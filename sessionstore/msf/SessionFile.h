// The session file: one preallocated container of 512-byte blocks holding two header
// slots and the sessions that the device appends. See ../FORMAT.md.
#pragma once

#include "sessionstore/msf/BlockFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace msf {

namespace detail {
class ReadAhead;
}

constexpr std::uint32_t kBlockSize = 512;
constexpr std::uint32_t kFirstSessionBlock = 8;     // blocks 0 and 1: header slots; 2-7 reserved
constexpr std::uint32_t kBlocksPerSecond = 20;      // what the device records
constexpr std::uint64_t kMaxFileBytes = 2000000000; // largest file the store creates
constexpr std::uint32_t kApiVersion = (1u << 24) | (0u << 16) | 3u;  // 1.0.3

// Ids of the values every session may carry beside the device's own property ids.
enum BuiltinProperty : std::uint32_t {
    PROP_DEVICE_TYPE = 1,   // Int
    PROP_DEVICE_SERIAL = 2, // Text
    PROP_START_DATE = 3,    // Date: OLE automation date, local time
    PROP_DURATION = 4,      // Real: seconds
    PROP_CHANNEL_MASK = 5,  // Int: bit 0 channel A, bit 1 channel B
    // Int: the CRC-32 of the session's data (the bytes after its record blocks up to its
    // end block), as the archive records it in every copy; devices never write it.
    PROP_DATA_CHECKSUM = 6,
};

enum class ValueType : std::uint8_t { Int = 1, Real = 2, Text = 3, Date = 4 };

struct Property {
    std::uint32_t id = 0;
    std::uint32_t index = 0;
    ValueType type = ValueType::Int;
    std::int32_t intValue = 0;
    float realValue = 0;
    double dateValue = 0;
    std::string text;  // UTF-8

    static Property Int(std::uint32_t id, std::uint32_t index, std::int32_t v);
    static Property Real(std::uint32_t id, std::uint32_t index, float v);
    static Property Date(std::uint32_t id, std::uint32_t index, double v);
    static Property Text(std::uint32_t id, std::uint32_t index, std::string v);
};

// A refusal or failure with its precise reason.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One session as the file holds it: where it lies and its properties, sorted by id and index.
class Session {
public:
    std::uint32_t startBlock = 0;
    std::uint32_t recordBlocks = 0;  // blocks of the property record at startBlock
    std::uint32_t recordBytes = 0;   // bytes of the record in use: its header and properties
    std::uint32_t endBlock = 0;      // first block after the session's data
    std::vector<Property> properties;

    // The property of that id and index, or null: O(log n).
    const Property* Find(std::uint32_t id, std::uint32_t index) const;
};

// A session to append: its properties, and where its data ends (0: 20 blocks a second
// of its duration after the record, at least the record itself).
struct NewSession {
    std::vector<Property> properties;
    std::uint32_t endBlock = 0;
};

struct FileHeader {
    std::uint64_t generation = 0;
    std::uint32_t capacityBlocks = 0;
    std::uint32_t sessionCount = 0;
    std::uint32_t endBlock = kFirstSessionBlock;  // first free block
    double createdDate = 0;                        // OLE automation date
    // The checksum of the last session's record, which the header commits; nothing when
    // it counts no session or was written before headers recorded it.
    std::optional<std::uint32_t> lastRecordChecksum;
};

// Whether two headers are one commit: every field equal, the date bit for bit.
bool SameCommit(const FileHeader& a, const FileHeader& b);

// Whether opening may fall back to the previous generation when the newest header's
// sessions do not check: Allowed for cards, where a cut commit leaves it whole; Refused
// for archive files, which hold no older state, so that a damaged copy makes the file
// damaged rather than shorter or empty.
enum class Rollback { Allowed, Refused };

// What a file opened from its previous generation held in its newest header.
struct RolledBack {
    std::uint32_t newestSessionCount = 0;  // the sessions the newest header counts
    std::string newestReason;              // why they did not check
};

// Told the bytes read so far of the bytes to read; returning false stops the read, which
// then throws ReadCancelled.
using ReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;
struct ReadCancelled {};

class SessionFile {
public:
    // Reads and checks the current header and every session record it counts (not the
    // session data), falling back to the previous generation when the newest header's
    // sessions do not check and rollback allows it; throws Error with the reason for a
    // damaged or foreign file. With Rollback::Refused a slot that holds no header is
    // damage too. Never writes.
    static SessionFile Open(std::unique_ptr<BlockFile> file, Rollback rollback = Rollback::Allowed);
    // What checks of a damaged file: under the newest header that decodes (or, with none,
    // over all of the file's blocks), every session whose record checks as Open checks it
    // and whose data matches its data checksum where it has one, at its place. Each other
    // session is named in damage ("session 10 at block 4567: record checksum mismatch")
    // and left out; the sessions after a record that does not check are found again by
    // their record signature. Nothing past the header's EndBlock or count is taken. The
    // object refuses changes; header() is the header read by, or without one, the file's
    // whole blocks. Throws Error only for a file too short to be a session file or whose
    // size cannot be read.
    static SessionFile Recover(std::unique_ptr<BlockFile> file, std::vector<std::string>& damage,
                               const ReadProgress& progress = nullptr);
    // An archive file as its readers take it: whole and never as an older state (Open with
    // Rollback::Refused), or, refused so, what checks of it (Recover, of the file reopen
    // gives), each damaged session named in damage, or the reason it was refused when
    // Recover names none. The same file always reads as the same sessions. Throws Error
    // when reopen gives none, or nothing of the file reads as sessions.
    static SessionFile OpenArchive(std::unique_ptr<BlockFile> file,
                                   const std::function<std::unique_ptr<BlockFile>()>& reopen,
                                   std::vector<std::string>& damage);
    // Lays out an empty session file of capacityBlocks on an empty file: extends it,
    // taking the volume's space for every block, then writes both header slots, slot 0 last.
    static void Create(BlockFile& file, std::uint32_t capacityBlocks, double createdDate);

    const FileHeader& header() const { return m_header; }
    std::size_t SessionCount() const { return m_sessions.size(); }
    const Session& session(std::size_t index) const { return m_sessions.at(index); }
    // Set when the last read of the file (Open, or the read back after a failed commit)
    // took the previous generation.
    const std::optional<RolledBack>& rolledBack() const { return m_rolledBack; }

    // Why the data of session index (the bytes after its record blocks up to its end
    // block) do not match its data checksum (PROP_DATA_CHECKSUM), or cannot be read;
    // nothing when they match or it has none. Reads them in pieces of kCopyChunkBytes.
    // (DataCheck checks many sessions in fewer reads.)
    std::optional<std::string> DataDamage(std::size_t index);

    // Both commit atomically: a cut at any write leaves the old or the new content.
    // The file must have been opened for writing. A write or flush that fails once the
    // header is under way leaves this object holding what the file then opens as: the
    // call succeeds when that is the new content, and throws when it is the old. A file
    // that cannot be read back then takes no more changes.
    void Append(const NewSession& session);
    void Empty();

    // Reads size bytes of session index as the file holds them, from offset bytes after
    // its start block: its record, then its recorded data. Throws Error when they lie
    // past the session or cannot be read.
    void ReadSessionBytes(std::size_t index, std::uint64_t offset, void* data, std::size_t size);
    // Reads size bytes of session index's recorded data, the bytes after its record
    // blocks, from offset bytes into it.
    void ReadSessionData(std::size_t index, std::uint64_t offset, void* data, std::size_t size);
    // The blocks of a copy of session index: its own, and the record's one more when the
    // data checksum does not fit into its last block.
    std::uint32_t CopyBlocks(std::size_t index) const;
    // The record of session index as its copy reads at startBlock: the same bytes, but for
    // its end block and checksum, which follow the new place, and its data checksum
    // property (PROP_DATA_CHECKSUM), dataChecksum, put in or replaced (see FORMAT.md,
    // Archive files). Throws Error when the record read is not the one opened.
    std::vector<unsigned char> RecordCopyAt(std::size_t index, std::uint32_t startBlock, std::uint32_t dataChecksum);
    // Appends copies of these sessions of source, in this order, whole and byte for byte
    // but for what RecordCopyAt changes, and commits them at once as Append commits.
    // copied is told the bytes of each piece written, and may throw to stop before the commit.
    void AppendCopies(SessionFile& source, const std::vector<std::size_t>& indexes,
                      const std::function<void(std::uint64_t bytes)>& copied);
    // Writes the current commit into the other header slot as well, one generation above,
    // so that the file holds no older state a reader could open instead (an archive file's
    // last step before it gets its name).
    void Seal();
    // The largest piece AppendCopies reads and writes at once: small enough that a card
    // read through a USB 2.0 reader (some 20 MB/s) reports progress many times a second.
    static constexpr std::size_t kCopyChunkBytes = 1u << 20;
    // How much AppendCopies writes between flushes.
    static constexpr std::uint64_t kFlushEveryBytes = 16u << 20;

    BlockFile& file() { return *m_file; }

private:
    SessionFile() = default;
    // Reads the file's current content into this object, or throws and leaves it as it was.
    void Load();
    void RefuseChangesIfUnread() const;
    // Writes header into the slot beside the current one; then this object holds what the
    // file opens as: on success the sessions so far and appended, or none without it.
    void CommitHeader(const FileHeader& header, std::vector<Session>* appended);

    std::unique_ptr<BlockFile> m_file;
    FileHeader m_header;
    std::uint32_t m_headerSlot = 0;  // slot holding m_header
    std::vector<Session> m_sessions;
    std::string m_unreadable;  // why the file could not be read back after a failed commit
    Rollback m_rollback = Rollback::Allowed;
    std::optional<RolledBack> m_rolledBack;
    bool m_recovered = false;  // read by Recover: the damaged sessions' blocks are no one's
};

// The data of a file's sessions checked one after the other, each as DataDamage checks
// it, reading ahead over them: small sessions lying together are checked many to a read.
// What it read ahead it keeps while it lives: one check is made for one pass over the
// sessions, in the order of their place, and not kept beyond it.
class DataCheck {
public:
    explicit DataCheck(SessionFile& file);
    ~DataCheck();
    DataCheck(const DataCheck&) = delete;
    DataCheck& operator=(const DataCheck&) = delete;
    // SessionFile::DataDamage of session index.
    std::optional<std::string> DataDamage(std::size_t index);

private:
    SessionFile& m_file;
    std::unique_ptr<detail::ReadAhead> m_ahead;
    std::vector<unsigned char> m_piece;  // of the data checked
};

// A file's damage as one text: "path: reason; reason".
std::string DamageText(const std::string& path, const std::vector<std::string>& damage);

// The capacity the store gives a new file: the volume's free space less a reserve,
// at most kMaxFileBytes, in whole blocks.
std::uint32_t DefaultCapacityBlocks(std::uint64_t freeBytes);

// Creates a session file at path, replacing one that exists, and returns its capacity. A
// capacity of 0 takes DefaultCapacityBlocks of the volume's free space counting what the
// old file frees. Whatever can be known in advance is checked before the old file goes
// (the folder, the file there, the capacity and whether the volume holds it), so that a
// refusal leaves it as it was; a failure after that, a volume that cannot give the file
// its space among them, leaves no file. The new file is opened through open.
std::uint32_t CreateSessionFile(const std::string& path, std::uint32_t capacityBlocks, double createdDate,
                                const FileOpener& open = OpenBlockFile);

}  // namespace msf
