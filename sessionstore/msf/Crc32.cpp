#include "sessionstore/msf/Crc32.h"

#include "sessionstore/msf/Crc32Folding.h"

#include <zlib.h>

namespace msf {
namespace crc32 {
// zlib's CRC-32 is this one (0xEDB88320, reflected, inverted before and after). An empty
// piece keeps `previous` even with no buffer, where zlib would give its starting value.
std::uint32_t Crc32Zlib(const void* data, std::size_t size, std::uint32_t previous) {
    if (size == 0)
        return previous;
    return static_cast<std::uint32_t>(crc32_z(previous, static_cast<const Bytef*>(data), size));
}
}  // namespace crc32

// The processor is asked once; the programs are built for any x86-64, so folding is chosen
// here rather than by compiler flags.
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t previous) {
#ifdef MSF_CRC32_FOLDING
    static const bool folding = crc32::FoldingAvailable();
    if (folding)
        return crc32::Crc32Folding(data, size, previous);
#endif
    return crc32::Crc32Zlib(data, size, previous);
}
}  // namespace msf
