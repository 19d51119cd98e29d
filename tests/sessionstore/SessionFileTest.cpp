#include "Crc32.h"
#include "SessionImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace msf;

namespace {
// Passes writes to an image until it is told to cut: the cut write lands half, and
// nothing after it lands at all, as when the card is pulled.
class CuttingFile : public BlockFile {
public:
    CuttingFile(std::vector<unsigned char>& image, int writesBeforeCut) : m_disk(image), m_left(writesBeforeCut) {}
    bool Read(std::uint64_t o, void* d, std::size_t n) override { return m_disk.Read(o, d, n); }
    bool Write(std::uint64_t o, const void* d, std::size_t n) override {
        ++writes;
        if (m_cut)
            return false;
        if (m_left-- == 0) {
            m_cut = true;
            m_disk.Write(o, d, n / 2);
            return false;
        }
        return m_disk.Write(o, d, n);
    }
    bool Flush() override { return !m_cut; }
    std::optional<std::uint64_t> Size(std::string* pError) override { return m_disk.Size(pError); }
    bool Resize(std::uint64_t size, std::string* pError) override { return m_disk.Resize(size, pError); }
    std::optional<FileIdentity> Identity() override { return m_disk.Identity(); }
    int writes = 0;

private:
    MemoryBlockFile m_disk;
    int m_left;
    bool m_cut = false;
};

std::vector<std::uint32_t> EndBlocks(const SessionFile& sf) {
    std::vector<std::uint32_t> ends;
    for (std::size_t i = 0; i < sf.SessionCount(); ++i)
        ends.push_back(sf.session(i).endBlock);
    return ends;
}

// Runs the change once whole, then cut after every single write: each cut image opens
// with the content before or after the change.
void ExpectAtomic(const std::vector<unsigned char>& before, const std::function<void(SessionFile&)>& change) {
    const auto oldEnds = EndBlocks(OpenImage(before));
    std::vector<unsigned char> whole = before;
    int totalWrites = 0;
    {
        auto file = std::make_unique<CuttingFile>(whole, 1 << 30);
        CuttingFile* counter = file.get();
        SessionFile sf = SessionFile::Open(std::move(file));
        change(sf);
        totalWrites = counter->writes;
    }
    const auto newEnds = EndBlocks(OpenImage(whole));
    ASSERT_NE(oldEnds, newEnds);
    for (int cut = 0; cut < totalWrites; ++cut) {
        std::vector<unsigned char> image = before;
        {
            SessionFile sf = SessionFile::Open(std::make_unique<CuttingFile>(image, cut));
            EXPECT_THROW(change(sf), Error) << "cut after " << cut << " writes";
        }
        const auto ends = EndBlocks(OpenImage(image));
        EXPECT_TRUE(ends == oldEnds || ends == newEnds) << "cut after " << cut << " writes";
    }
}
}  // namespace

TEST(SessionFile, RoundTripsEveryKindOfValueSorted) {
    SessionFile sf = OpenImage(TwoSessionImage());
    ASSERT_EQ(sf.SessionCount(), 2u);
    EXPECT_EQ(sf.header().capacityBlocks, kCapacity);
    const Session& s = sf.session(1);
    ASSERT_NE(s.Find(PROP_DEVICE_SERIAL, 0), nullptr);
    EXPECT_EQ(s.Find(PROP_DEVICE_SERIAL, 0)->text, "OX-2");
    EXPECT_EQ(s.Find(PROP_START_DATE, 0)->dateValue, 39180.5);
    EXPECT_EQ(s.Find(PROP_DURATION, 0)->realValue, 20.0f);
    EXPECT_EQ(s.Find(4135, 2)->realValue, 1.25f);
    EXPECT_EQ(s.Find(4154, 0)->text, "Pelvic floor \xC3\xA9");
    EXPECT_EQ(s.Find(4135, 0), nullptr);
    EXPECT_EQ(s.Find(9999, 0), nullptr);
    // 20 blocks a second of duration after the previous session.
    EXPECT_EQ(sf.session(0).startBlock, kFirstSessionBlock);
    EXPECT_EQ(sf.session(0).endBlock, kFirstSessionBlock + 200);
    EXPECT_EQ(sf.session(1).startBlock, sf.session(0).endBlock);
    EXPECT_EQ(sf.session(1).endBlock, sf.session(1).startBlock + 400);
    EXPECT_EQ(sf.header().endBlock, sf.session(1).endBlock);
}

TEST(SessionFile, RefusesASessionThatDoesNotFitOrRepeatsAProperty) {
    SessionFile sf = OpenImage(EmptyImage());
    NewSession tooLong = MakeSession(1);
    tooLong.endBlock = kCapacity + 1;
    EXPECT_THROW(sf.Append(tooLong), Error);
    NewSession twice = MakeSession(1);
    twice.properties.push_back(Property::Int(4131, 0, 4));
    EXPECT_THROW(sf.Append(twice), Error);
    NewSession endsEarly = MakeSession(1);
    endsEarly.endBlock = kFirstSessionBlock;
    EXPECT_THROW(sf.Append(endsEarly), Error);
    EXPECT_EQ(sf.SessionCount(), 0u);
    NewSession fits = MakeSession(1);
    fits.endBlock = kCapacity;
    sf.Append(fits);
    EXPECT_EQ(OpenImage(static_cast<MemoryBlockFile&>(sf.file()).bytes).SessionCount(), 1u);
}

TEST(SessionFile, AppendingCommitsAtomicallyWhereverTheWritesAreCut) {
    ExpectAtomic(TwoSessionImage(), [](SessionFile& sf) { sf.Append(MakeSession(3)); });
}

TEST(SessionFile, EmptyingCommitsAtomicallyWhereverTheWritesAreCut) {
    ExpectAtomic(TwoSessionImage(), [](SessionFile& sf) { sf.Empty(); });
}

TEST(SessionFile, AppendAfterEmptyingCommitsAtomically) {
    std::vector<unsigned char> emptied = TwoSessionImage();
    {
        auto file = std::make_unique<MemoryBlockFile>(emptied);
        MemoryBlockFile* raw = file.get();
        SessionFile sf = SessionFile::Open(std::move(file));
        sf.Empty();
        emptied = raw->bytes;
    }
    ExpectAtomic(emptied, [](SessionFile& sf) { sf.Append(MakeSession(5)); });
}

TEST(SessionFile, ACutCreationLeavesNothingThatOpens) {
    std::vector<unsigned char> image;
    CuttingFile file(image, 0);  // creation writes the header only, in one write
    EXPECT_THROW(SessionFile::Create(file, kCapacity, 0), Error);
    EXPECT_EQ(file.writes, 1);
    EXPECT_THROW(OpenImage(image), Error);
}

namespace {
void RewriteHeaderChecksum(std::vector<unsigned char>& b, std::size_t slot) {
    const std::uint32_t crc = Crc32(b.data() + slot * kBlockSize, kBlockSize - 4);
    for (int i = 0; i < 4; ++i)
        b[slot * kBlockSize + kBlockSize - 4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
}
// The slot of the newest header of a two-session image (three commits: slot 0).
constexpr std::size_t kNewestSlot = 0;
void Put32At(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}
void RewriteRecordChecksum(std::vector<unsigned char>& b, std::size_t block) {
    const std::size_t at = block * kBlockSize;
    const std::uint32_t bytes = b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | static_cast<std::uint32_t>(b[at + 7]) << 24;
    Put32At(b, at + 20, 0);
    Put32At(b, at + 20, Crc32(b.data() + at, bytes));
}
}  // namespace

TEST(SessionFile, RefusesDamagedFilesWithTheirReason) {
    const std::vector<unsigned char> good = TwoSessionImage();
    const struct {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
        const char* reason;
    } cases[] = {
        {"empty file", [](auto& b) { b.clear(); }, "empty"},
        {"cut inside the header area", [](auto& b) { b.resize(3 * kBlockSize); }, "shorter than a session file's header"},
        {"cut inside the sessions", [](auto& b) { b.resize(100 * kBlockSize); }, "shorter than its capacity"},
        {"foreign file", [](auto& b) { for (std::size_t i = 0; i < 16; ++i) b[i] = b[kBlockSize + i] = 'x'; },
         "not a session file"},
        {"both header checksums", [](auto& b) { b[40] ^= 1; b[kBlockSize + 40] ^= 1; }, "checksum"},
        {"session count past the end", [](auto& b) { Put32At(b, kNewestSlot * kBlockSize + 32, 100000); RewriteHeaderChecksum(b, kNewestSlot); },
         "more sessions than blocks"},
        {"end past the capacity", [](auto& b) { Put32At(b, kNewestSlot * kBlockSize + 36, kCapacity + 1); RewriteHeaderChecksum(b, kNewestSlot); },
         "outside the file"},
        {"one more session than recorded", [](auto& b) { Put32At(b, kNewestSlot * kBlockSize + 32, 3); RewriteHeaderChecksum(b, kNewestSlot); },
         "session 3"},
        {"record checksum", [](auto& b) { b[kFirstSessionBlock * kBlockSize + 40] ^= 0x10; }, "record checksum"},
        {"record signature", [](auto& b) { b[kFirstSessionBlock * kBlockSize] = 'X'; }, "no session record"},
        {"overlapping sessions", [](auto& b) {
             Put32At(b, kFirstSessionBlock * kBlockSize + 12, kFirstSessionBlock);
             RewriteRecordChecksum(b, kFirstSessionBlock); }, "overlaps"},
        {"record longer than its blocks", [](auto& b) {
             Put32At(b, kFirstSessionBlock * kBlockSize + 4, 5000);
             RewriteRecordChecksum(b, kFirstSessionBlock); }, "record length"},
        {"property count past the record", [](auto& b) {
             Put32At(b, kFirstSessionBlock * kBlockSize + 16, 0x7FFFFFFF);
             RewriteRecordChecksum(b, kFirstSessionBlock); }, "more properties"},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.damage(bytes);
        try {
            OpenImage(bytes);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(SessionFile, ATornNewestHeaderFallsBackToThePreviousOne) {
    std::vector<unsigned char> bytes = TwoSessionImage();
    bytes[kNewestSlot * kBlockSize + 100] ^= 0xFF;
    EXPECT_EQ(OpenImage(bytes).SessionCount(), 1u);
}

TEST(SessionFile, DefaultCapacityLeavesAReserveAndStaysUnderTwoBillionBytes) {
    EXPECT_EQ(DefaultCapacityBlocks(0), 0u);
    EXPECT_EQ(DefaultCapacityBlocks(64ull << 20), ((64u << 20) - (1u << 20)) / 512);
    EXPECT_EQ(DefaultCapacityBlocks(8ull << 30), 3906250u);
}
