// The two ways Crc32 takes its value, open to the tests so that each is checked on its own:
// zlib's, which runs anywhere, and folding by carry-less multiply, over twice as fast on
// an x86-64 processor that has it.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#define MSF_CRC32_FOLDING 1
#endif

namespace msf::crc32 {
std::uint32_t Crc32Zlib(const void* data, std::size_t size, std::uint32_t previous);

#ifdef MSF_CRC32_FOLDING
// True when this processor has PCLMULQDQ and SSE4.1, which Crc32Folding needs.
bool FoldingAvailable();
// The same value as Crc32Zlib; only where FoldingAvailable().
std::uint32_t Crc32Folding(const void* data, std::size_t size, std::uint32_t previous);
#endif
}  // namespace msf::crc32
