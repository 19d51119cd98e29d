// Reading ahead: reads that lie anywhere across the pieces read ahead get the file's
// bytes, each failure is the read's failure (or, for recovery, read alone), nothing is
// read ahead past the scan's end; and a file of many small sessions opens, recovers and
// has its data checked in a few large reads, its damaged records and data found wherever
// they lie in them.
#include "sessionstore/msf/ReadAhead.h"
#include "sessionstore/msf/Crc32.h"
#include "sessionstore/msf/MemoryBlockFile.h"
#include "sessionstore/msf/SessionFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace msf;
using msf::detail::ReadAhead;

namespace {

// An image in memory that keeps each read made of it, and fails the ones told to.
class RecordingFile : public MemoryBlockFile {
public:
    using Span = std::pair<std::uint64_t, std::size_t>;
    using MemoryBlockFile::MemoryBlockFile;
    bool Read(std::uint64_t offset, void* data, std::size_t size) override {
        reads.emplace_back(offset, size);
        return !(fails && fails(reads.size() - 1)) && MemoryBlockFile::Read(offset, data, size);
    }
    std::vector<Span> reads;
    std::function<bool(std::size_t call)> fails;  // call from 0
};

std::vector<unsigned char> Pattern(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    return bytes;
}

struct Asked {
    std::uint64_t offset;
    std::size_t size;
    bool read;  // whether it gets its bytes
};

// Pieces of 64 bytes at first, 16 to 256.
constexpr msf::detail::ReadAheadWindow kSmallWindow{64, 16, 256};

TEST(ReadAhead, ReadsAcrossPiecesGetTheFilesBytesInTheReadsExpected) {
    const struct {
        const char* name;
        std::size_t fileBytes;
        std::uint64_t end;
        ReadAhead::OnFailure onFailure;
        std::vector<std::size_t> failingCalls;  // from 0
        std::vector<Asked> asked;
        std::vector<RecordingFile::Span> reads;
    } cases[] = {
        {"the first and the last byte of a piece", 1000, 1000, ReadAhead::OnFailure::Fail, {},
         {{0, 1, true}, {63, 1, true}, {10, 40, true}}, {{0, 64}}},
        {"a record across the end of a piece, read ahead anew from it", 1000, 1000, ReadAhead::OnFailure::Fail, {},
         {{0, 8, true}, {60, 8, true}, {70, 6, true}}, {{0, 64}, {60, 16}}},
        {"a record larger than a piece, read as it is", 1000, 1000, ReadAhead::OnFailure::Fail, {},
         {{0, 100, true}, {100, 8, true}, {160, 4, true}}, {{0, 100}, {100, 64}}},
        {"the scan takes the whole piece: the next is twice as large", 1000, 1000, ReadAhead::OnFailure::Fail, {},
         {{0, 32, true}, {32, 32, true}, {64, 16, true}, {180, 12, true}}, {{0, 64}, {64, 128}}},
        {"the scan passes over most of each piece: the next are smaller", 1000, 1000, ReadAhead::OnFailure::Fail, {},
         {{0, 8, true}, {500, 8, true}, {900, 8, true}}, {{0, 64}, {500, 16}, {900, 16}}},
        {"a read larger than the piece after it grew smaller takes a piece of its size", 1000, 1000,
         ReadAhead::OnFailure::Fail, {}, {{0, 8, true}, {500, 40, true}, {536, 4, true}}, {{0, 64}, {500, 40}}},
        {"the file ends inside a piece", 40, 40, ReadAhead::OnFailure::Fail, {},
         {{0, 8, true}, {32, 8, true}, {36, 8, false}}, {{0, 40}, {36, 8}}},
        {"nothing is read ahead past the end", 1000, 40, ReadAhead::OnFailure::Fail, {},
         {{30, 4, true}, {40, 8, true}, {36, 8, true}}, {{30, 10}, {40, 8}, {36, 8}}},
        {"a failed read ahead fails the read it was made for", 1000, 1000, ReadAhead::OnFailure::Fail, {0},
         {{0, 8, false}, {8, 8, true}}, {{0, 64}, {8, 64}}},
        {"for recovery, a failed read ahead is read alone", 1000, 1000, ReadAhead::OnFailure::ReadAlone, {0},
         {{0, 8, true}, {8, 8, true}}, {{0, 64}, {0, 8}, {8, 64}}},
        {"for recovery, bytes that cannot be read alone fail", 1000, 1000, ReadAhead::OnFailure::ReadAlone, {1, 2},
         {{200, 8, true}, {600, 8, false}}, {{200, 64}, {600, 16}, {600, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> image = Pattern(c.fileBytes);
        RecordingFile file{std::vector<unsigned char>(image)};
        file.fails = [&c](std::size_t call) {
            return std::find(c.failingCalls.begin(), c.failingCalls.end(), call) != c.failingCalls.end();
        };
        ReadAhead reader(file, c.end, c.onFailure, kSmallWindow);
        for (const Asked& a : c.asked) {
            SCOPED_TRACE(std::to_string(a.size) + " bytes at " + std::to_string(a.offset));
            std::vector<unsigned char> got(a.size);
            ASSERT_EQ(reader.Read(a.offset, got.data(), got.size()), a.read);
            if (a.read) {
                EXPECT_EQ(got, std::vector<unsigned char>(image.begin() + static_cast<std::ptrdiff_t>(a.offset),
                                                          image.begin() + static_cast<std::ptrdiff_t>(a.offset + a.size)));
            }
        }
        EXPECT_EQ(file.reads, c.reads);
    }
}

// A scan takes over the window of the one before it: never what that one read, also of
// another file at the same offsets, and a window of any size, smaller or larger.
TEST(ReadAhead, AScanAfterAnotherGetsItsOwnFilesBytes) {
    const std::vector<unsigned char> first = Pattern(1000);
    std::vector<unsigned char> second = first;
    for (unsigned char& b : second)
        b ^= 0x5a;
    const msf::detail::ReadAheadWindow windows[] = {kSmallWindow, {512, 16, 1024}, kSmallWindow};
    for (std::size_t scan = 0; scan < std::size(windows); ++scan) {
        SCOPED_TRACE("scan " + std::to_string(scan));
        const std::vector<unsigned char>& image = scan % 2 ? second : first;
        RecordingFile file{std::vector<unsigned char>(image)};
        ReadAhead reader(file, image.size(), ReadAhead::OnFailure::Fail, windows[scan]);
        for (const std::uint64_t offset : {0u, 8u, 300u}) {
            std::vector<unsigned char> got(8);
            ASSERT_TRUE(reader.Read(offset, got.data(), got.size()));
            EXPECT_TRUE(std::equal(got.begin(), got.end(), image.begin() + static_cast<std::ptrdiff_t>(offset)));
        }
        EXPECT_EQ(file.reads.front(), RecordingFile::Span(0, windows[scan].first));
    }
}

constexpr std::uint32_t kManySessions = 1000;
constexpr std::uint32_t kDataBlocks = 4;

// kManySessions sessions of a record and kDataBlocks blocks of data each, every one
// recording its data checksum, filling the file.
std::vector<unsigned char> ManySmallSessions() {
    const std::uint32_t blocks = kFirstSessionBlock + kManySessions * (1 + kDataBlocks);
    std::vector<unsigned char> image;
    {
        MemoryBlockFile file(image);
        SessionFile::Create(file, blocks, 46000.0);
    }
    SessionFile sf = SessionFile::Open(std::make_unique<MemoryBlockFile>(image));
    std::vector<unsigned char> data(kDataBlocks * kBlockSize);
    for (std::uint32_t n = 0; n < kManySessions; ++n) {
        const std::uint32_t start = sf.header().endBlock;
        for (std::size_t k = 0; k < data.size(); ++k)
            data[k] = static_cast<unsigned char>(n * 31 + k);
        NewSession s;
        s.properties = {Property::Int(PROP_DEVICE_TYPE, 0, 7), Property::Text(PROP_DEVICE_SERIAL, 0, "OX-" + std::to_string(n)),
                        Property::Int(PROP_DATA_CHECKSUM, 0, static_cast<std::int32_t>(Crc32(data.data(), data.size())))};
        s.endBlock = start + 1 + kDataBlocks;
        sf.Append(s);
        std::copy(data.begin(), data.end(), image.begin() + static_cast<std::ptrdiff_t>((start + 1) * kBlockSize));
    }
    return image;
}

std::uint64_t BytesRead(const RecordingFile& file) {
    std::uint64_t bytes = 0;
    for (const auto& [offset, size] : file.reads)
        bytes += size;
    return bytes;
}

// Open and Recover each read the file about once, in a few reads, whole or damaged; a
// damaged record and damaged data in the middle of a piece are named as they are
// wherever they lie.
TEST(ReadAhead, ManySmallSessionsOpenInAFewLargeReadsAndTheirDamageIsFound) {
    const std::vector<unsigned char> good = ManySmallSessions();
    {
        auto file = std::make_unique<RecordingFile>(std::vector<unsigned char>(good));
        RecordingFile& seen = *file;
        const SessionFile opened = SessionFile::Open(std::move(file), Rollback::Refused);
        EXPECT_EQ(opened.SessionCount(), kManySessions);
        EXPECT_LE(seen.reads.size(), 12u);
        EXPECT_LE(BytesRead(seen), good.size());
    }
    const std::uint32_t recordOf500 = kFirstSessionBlock + 499 * (1 + kDataBlocks);
    const std::uint32_t dataOf700 = kFirstSessionBlock + 699 * (1 + kDataBlocks) + 1;
    std::vector<unsigned char> damaged = good;
    damaged[recordOf500 * kBlockSize + 40] ^= 0x10;
    damaged[dataOf700 * kBlockSize + 1000] ^= 0x10;
    try {
        SessionFile::Open(std::make_unique<MemoryBlockFile>(std::vector<unsigned char>(damaged)), Rollback::Refused);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "session 500: record checksum mismatch");
    }
    auto file = std::make_unique<RecordingFile>(std::vector<unsigned char>(damaged));
    RecordingFile& seen = *file;
    std::vector<std::string> damage;
    const SessionFile recovered = SessionFile::Recover(std::move(file), damage);
    EXPECT_EQ(damage, (std::vector<std::string>{"session 500 at block " + std::to_string(recordOf500) + ": record checksum mismatch",
                                                "session 700 at block " + std::to_string(dataOf700 - 1) + ": data checksum mismatch"}));
    EXPECT_EQ(recovered.SessionCount(), kManySessions - 2);
    EXPECT_LE(seen.reads.size(), 24u);
    EXPECT_LE(BytesRead(seen), 2 * good.size());
}

// The data of every session checked in one pass: the damaged one named, as DataDamage
// names it, in a few large reads.
TEST(ReadAhead, ADataCheckOfManySmallSessionsNamesTheDamagedOneInAFewReads) {
    std::vector<unsigned char> damaged = ManySmallSessions();
    const std::uint32_t dataOf700 = kFirstSessionBlock + 699 * (1 + kDataBlocks) + 1;
    damaged[dataOf700 * kBlockSize + 1000] ^= 0x10;
    auto file = std::make_unique<RecordingFile>(std::vector<unsigned char>(damaged));
    RecordingFile& seen = *file;
    SessionFile opened = SessionFile::Open(std::move(file), Rollback::Refused);
    seen.reads.clear();
    std::vector<std::string> damage;
    DataCheck check(opened);
    for (std::size_t i = 0; i < opened.SessionCount(); ++i) {
        if (const std::optional<std::string> reason = check.DataDamage(i))
            damage.push_back(*reason);
    }
    EXPECT_EQ(damage, std::vector<std::string>{"session 700: data checksum mismatch"});
    EXPECT_LE(seen.reads.size(), 13u);
    EXPECT_LE(BytesRead(seen), damaged.size());
    EXPECT_EQ(opened.DataDamage(699), "session 700: data checksum mismatch");
}

}  // namespace
