// CRC-32 (the common reflected polynomial 0xEDB88320) of the header slots and records.
#pragma once

#include <cstddef>
#include <cstdint>

namespace msf {
// previous: the CRC of the bytes before these, so that a long run is checked in pieces
// (Crc32(b, nb, Crc32(a, na)) is the CRC of a then b).
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t previous = 0);
}
