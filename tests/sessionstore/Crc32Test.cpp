// The CRC-32 of the header slots, records and data: the known values, and the same as the
// byte-at-a-time table routine the library used to have, also when taken in pieces.
#include "sessionstore/msf/Crc32.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

using namespace msf;

namespace {

// The reference: reflected 0xEDB88320, inverted before and after, one byte a step.
std::uint32_t TableCrc32(const unsigned char* p, std::size_t size, std::uint32_t previous) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = previous ^ 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ p[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

TEST(Crc32, GivesTheKnownValues) {
    const struct {
        std::string bytes;
        std::uint32_t crc;
    } known[] = {
        {"", 0},
        {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(1u << 20, '\0'), 0xA738EA1Cu},
    };
    for (const auto& k : known)
        EXPECT_EQ(Crc32(k.bytes.data(), k.bytes.size()), k.crc) << k.bytes.size() << " bytes";
}

// Lengths from nothing to past a megabyte, at any alignment, in one go and split in two
// (the second piece chained on the first's CRC): always the table routine's value.
TEST(Crc32, IsTheTableRoutinesWholeAndInPieces) {
    std::mt19937 random(2026);
    std::vector<unsigned char> bytes((1u << 20) + 64);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    for (int run = 0; run < 200; ++run) {
        const std::size_t length = run < 100 ? random() % 300 : random() % (1u << 20);
        const std::size_t from = random() % 64;
        const std::size_t split = length == 0 ? 0 : random() % (length + 1);
        const unsigned char* p = bytes.data() + from;
        const std::uint32_t seed = run % 3 == 0 ? 0 : static_cast<std::uint32_t>(random());
        SCOPED_TRACE(std::to_string(length) + " bytes from " + std::to_string(from) + ", split at " + std::to_string(split));
        const std::uint32_t expected = TableCrc32(p, length, seed);
        EXPECT_EQ(Crc32(p, length, seed), expected);
        EXPECT_EQ(Crc32(p + split, length - split, Crc32(p, split, seed)), expected);
    }
}

}  // namespace
