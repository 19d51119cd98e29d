// The CRC-32 of the header slots, records and data: the known values, and the same as the
// byte-at-a-time table routine the library used to have, also when taken in pieces; the
// same from each of its two ways (zlib's, folding by carry-less multiply) on their own.
#include "sessionstore/msf/Crc32.h"

#include "sessionstore/msf/Crc32Folding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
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

using Way = std::uint32_t (*)(const void*, std::size_t, std::uint32_t);
struct NamedWay {
    const char* name;
    Way crc;
};

// zlib's everywhere; folding where this processor has it (it is then what Crc32 takes).
std::vector<NamedWay> Ways() {
    std::vector<NamedWay> ways{{"zlib", crc32::Crc32Zlib}, {"Crc32", [](const void* p, std::size_t n, std::uint32_t c) {
                                   return Crc32(p, n, c);
                               }}};
#ifdef MSF_CRC32_FOLDING
    if (crc32::FoldingAvailable())
        ways.push_back({"folding", crc32::Crc32Folding});
    else
        std::printf("No PCLMULQDQ on this processor: the folding way is left out\n");
#endif
    return ways;
}

std::vector<unsigned char> RandomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(size);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

// Every length through the head, the 64-byte blocks, the 16-byte folds and the tail, from
// every place against a 16-byte boundary: the first wrong one is reported.
TEST(Crc32Ways, GiveTheTableRoutinesForEveryLengthFromEveryAlignment) {
    const std::vector<unsigned char> bytes = RandomBytes(1100 + 16 + 16, 7);
    const unsigned char* aligned = bytes.data() + (16 - reinterpret_cast<std::uintptr_t>(bytes.data()) % 16) % 16;
    for (const NamedWay& way : Ways()) {
        for (std::size_t from = 0; from < 16; ++from) {
            for (std::size_t length = 0; length <= 1100; ++length) {
                const unsigned char* p = aligned + from;
                const std::uint32_t seed = static_cast<std::uint32_t>(length * 2654435761u);
                const std::uint32_t expected = TableCrc32(p, length, seed);
                ASSERT_EQ(way.crc(p, length, seed), expected)
                    << way.name << ": " << length << " bytes, " << from << " past a 16-byte boundary";
            }
        }
    }
}

// Long buffers cut at random points, often inside a 64-byte block, each piece chained on the
// CRC before it: the CRC of the whole, and an empty piece with no buffer changes nothing.
TEST(Crc32Ways, ChainLongBuffersCutAtRandomPoints) {
    std::mt19937 random(2027);
    const std::vector<unsigned char> bytes = RandomBytes((3u << 20) + 64, 11);
    for (const NamedWay& way : Ways()) {
        for (int run = 0; run < 12; ++run) {
            const std::size_t from = random() % 64;
            const std::size_t length = (1u << 20) + random() % (2u << 20);
            const unsigned char* p = bytes.data() + from;
            const std::uint32_t expected = TableCrc32(p, length, 0);
            ASSERT_EQ(way.crc(p, length, 0), expected) << way.name << ": " << length << " bytes from " << from;
            std::vector<std::size_t> cuts{0, length};
            for (int c = 0; c < 6; ++c)
                cuts.push_back(random() % (length + 1));
            cuts.push_back(cuts[2] + random() % 64);  // two cuts within one block
            cuts.back() = std::min(cuts.back(), length);
            std::sort(cuts.begin(), cuts.end());
            std::uint32_t crc = way.crc(nullptr, 0, 0);
            for (std::size_t i = 1; i < cuts.size(); ++i)
                crc = way.crc(p + cuts[i - 1], cuts[i] - cuts[i - 1], crc);
            EXPECT_EQ(way.crc(nullptr, 0, crc), crc) << way.name;
            EXPECT_EQ(crc, expected) << way.name << ": " << length << " bytes from " << from << " in "
                                     << cuts.size() - 1 << " pieces";
        }
    }
}

}  // namespace
