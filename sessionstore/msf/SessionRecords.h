// What the reading of a session file shares with the recovery of a damaged one
// (SessionRecovery.cpp): the header slots, and one record read and checked as opening
// checks it. Internal to msf.
#pragma once

#include "sessionstore/msf/ReadAhead.h"
#include "sessionstore/msf/SessionFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace msf::detail {

inline constexpr char kNotCommittedRecord[] = "not the record its header committed";

// The file's size; throws Error when the system cannot tell it.
std::uint64_t FileSize(BlockFile& file);
// The header of the two slots that decodes with the higher generation, whatever the
// other holds; nothing when neither does or they cannot be read.
std::optional<FileHeader> NewestDecodedHeader(BlockFile& file);

// Whether a block begins with a session record's signature.
bool HasRecordSignature(const unsigned char* block);

// A record read at its block: the session when it checks, else why not ("session 3 at
// block 412: record checksum mismatch").
struct CheckedRecord {
    std::optional<Session> session;
    std::uint32_t checksum = 0;  // the record's checksum, when it checks
    std::string reason;
};
// The record of the session numbered number (from 0) at block start, checked as opening
// checks it, its data ending by limit.
CheckedRecord CheckRecordAt(ReadAhead& file, std::uint32_t start, std::uint32_t limit, std::size_t number);
// "session 3 at block 412".
std::string SessionAt(std::size_t number, std::uint32_t block);

}  // namespace msf::detail
