// CRC-32 by carry-less multiply: the bytes are folded 64 at a time into four 128-bit
// remainders, those into one, which is then reduced to the 32-bit CRC (Barrett). zlib
// takes the few bytes before the first 16-byte boundary and after the last whole 16.
#include "sessionstore/msf/Crc32Folding.h"

#ifdef MSF_CRC32_FOLDING

#include <immintrin.h>

#include <algorithm>

#define MSF_FOLDING_TARGET __attribute__((target("pclmul,sse4.1")))

namespace msf::crc32 {
namespace {
// In the reflected bit order each folding constant is x^n mod P (P the CRC's polynomial),
// bit-reversed in 32 bits and shifted up one, so that a 64-bit half times it lands n bits on.
constexpr long long xPow544 = 0x154442BD4;  // x^(4*128+32) mod P: low half, 512 bits on
constexpr long long xPow480 = 0x1C6E41596;  // x^(4*128-32) mod P: high half, 512 bits on
constexpr long long xPow160 = 0x1751997D0;  // x^(128+32) mod P: low half, 128 bits on
constexpr long long xPow96 = 0x0CCAA009E;   // x^(128-32) mod P: high half 128 on; 128 to 96 bits
constexpr long long xPow64 = 0x163CD6124;   // x^64 mod P: 96 to 64 bits
constexpr long long poly = 0x1DB710641;     // P, 33 bits reflected
constexpr long long mu = 0x1F7011641;       // floor(x^64 / P) reflected: Barrett's quotient

MSF_FOLDING_TARGET __m128i Load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// x carried on by the distance k stands for, added to the bytes found there.
MSF_FOLDING_TARGET __m128i Fold(__m128i x, __m128i k, __m128i there) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00), high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(low, high), there);
}

// The 32-bit CRC state of a 128-bit remainder.
MSF_FOLDING_TARGET std::uint32_t Reduce(__m128i x) {
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    // 128 bits to 96: the low half carried onto the high one; 96 to 64: the low 32 bits onto the rest.
    x = _mm_xor_si128(_mm_srli_si128(x, 8), _mm_clmulepi64_si128(x, _mm_set_epi64x(xPow96, 0), 0x10));
    x = _mm_xor_si128(_mm_srli_si128(x, 4),
                      _mm_clmulepi64_si128(_mm_and_si128(x, low32), _mm_set_epi64x(0, xPow64), 0x00));
    // Barrett: the quotient's low 32 bits by mu, times P taken off; the CRC is bits 32..63.
    const __m128i barrett = _mm_set_epi64x(mu, poly);
    const __m128i q = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10), low32);
    x = _mm_xor_si128(x, _mm_clmulepi64_si128(q, barrett, 0x00));
    return static_cast<std::uint32_t>(_mm_extract_epi32(x, 1));
}

// size: a multiple of 16, at least 64. state and result: the CRC before its final inversion.
MSF_FOLDING_TARGET std::uint32_t FoldAndReduce(const unsigned char* p, std::size_t size, std::uint32_t state) {
    __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(state)));
    __m128i x1 = Load(p + 16), x2 = Load(p + 32), x3 = Load(p + 48);
    const __m128i by512 = _mm_set_epi64x(xPow480, xPow544);
    std::size_t at = 64;
    for (; size - at >= 64; at += 64) {
        x0 = Fold(x0, by512, Load(p + at));
        x1 = Fold(x1, by512, Load(p + at + 16));
        x2 = Fold(x2, by512, Load(p + at + 32));
        x3 = Fold(x3, by512, Load(p + at + 48));
    }
    const __m128i by128 = _mm_set_epi64x(xPow96, xPow160);
    __m128i x = Fold(Fold(Fold(x0, by128, x1), by128, x2), by128, x3);
    for (; at < size; at += 16)
        x = Fold(x, by128, Load(p + at));
    return Reduce(x);
}
}  // namespace

bool FoldingAvailable() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

std::uint32_t Crc32Folding(const void* data, std::size_t size, std::uint32_t previous) {
    auto p = static_cast<const unsigned char*>(data);
    // Loads on 16-byte boundaries never straddle two cache lines.
    const std::size_t head = std::min<std::size_t>(size, (16 - reinterpret_cast<std::uintptr_t>(p) % 16) % 16);
    std::uint32_t crc = Crc32Zlib(p, head, previous);
    p += head;
    size -= head;
    const std::size_t folded = size < 64 ? 0 : size - size % 16;
    if (folded != 0)
        crc = ~FoldAndReduce(p, folded, ~crc);
    return Crc32Zlib(p + folded, size - folded, crc);
}
}  // namespace msf::crc32

#endif
