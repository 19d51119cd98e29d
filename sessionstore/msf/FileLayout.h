// Where each field of a session file lies: the byte offsets of the header slot's fields
// within its block, of a session record's header within the record and of a property
// entry's fields within the entry, as sessionstore/FORMAT.md gives them.
#pragma once

#include <cstdint>

namespace msf {

// Header slot (one block).
constexpr std::uint32_t kHeaderSignature = 0;          // 8 bytes, "ORVXMSF1"
constexpr std::uint32_t kHeaderVersion = 8;
constexpr std::uint32_t kHeaderBlockSize = 12;
constexpr std::uint32_t kHeaderGeneration = 16;        // 8 bytes
constexpr std::uint32_t kHeaderCapacityBlocks = 24;
constexpr std::uint32_t kHeaderFirstSessionBlock = 28;
constexpr std::uint32_t kHeaderSessionCount = 32;
constexpr std::uint32_t kHeaderEndBlock = 36;
constexpr std::uint32_t kHeaderCreatedDate = 40;       // 8 bytes, an OLE automation date
constexpr std::uint32_t kHeaderFlags = 48;
constexpr std::uint32_t kHeaderLastRecordChecksum = 52;
constexpr std::uint32_t kHeaderChecksum = 508;         // CRC-32 of the bytes before it

// Session record header.
constexpr std::uint32_t kRecordSignature = 0;          // 4 bytes, "OSES"
constexpr std::uint32_t kRecordBytes = 4;
constexpr std::uint32_t kRecordBlocks = 8;
constexpr std::uint32_t kRecordEndBlock = 12;
constexpr std::uint32_t kRecordPropertyCount = 16;
constexpr std::uint32_t kRecordChecksum = 20;          // CRC-32 of the record, this field as zero
constexpr std::uint32_t kRecordHeaderBytes = 32;       // the properties follow

// Property entry.
constexpr std::uint32_t kEntryId = 0;
constexpr std::uint32_t kEntryIndex = 4;
constexpr std::uint32_t kEntryType = 8;                // 1 byte, 3 zero bytes after it
constexpr std::uint32_t kEntryValueBytes = 12;
constexpr std::uint32_t kEntryHeaderBytes = 16;        // the value follows

}  // namespace msf
