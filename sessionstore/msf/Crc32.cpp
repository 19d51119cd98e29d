#include "sessionstore/msf/Crc32.h"

#include <zlib.h>

namespace msf {
// zlib's CRC-32 is this one (0xEDB88320, reflected, inverted before and after), taken
// several bytes a step rather than one.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t previous) {
    return static_cast<std::uint32_t>(crc32_z(previous, static_cast<const Bytef*>(data), size));
}
}  // namespace msf
