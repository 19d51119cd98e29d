// CRC-32 (the common reflected polynomial 0xEDB88320) of the header slots and records.
#pragma once

#include <cstddef>
#include <cstdint>

namespace msf {
std::uint32_t Crc32(const void* data, std::size_t size);
}
