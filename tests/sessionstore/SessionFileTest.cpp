// The session file's format: what it records, what it refuses and which header it opens by.
#include "sessionstore/msf/Crc32.h"
#include "sessionstore/msf/MemoryBlockFile.h"
#include "tests/sessionstore/SessionImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace msf;

// Session 1 is MakeSession(2), read back from the image's bytes: serial OX-2, start 39178.5 + 2 =
// 39180.5, duration 10 times 2 = 20.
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
    // Find matches id and index together: 4135 is stored at index 2 alone, so its index 0 gives
    // null just as an unknown id does.
    EXPECT_EQ(s.Find(4135, 0), nullptr);
    EXPECT_EQ(s.Find(9999, 0), nullptr);
    // 20 blocks a second of duration after the previous session.
    EXPECT_EQ(sf.session(0).startBlock, kFirstSessionBlock);
    // Ten seconds make 200 blocks and the second session's twenty make 400. The end block is
    // exclusive, so it is also where the next session starts.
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
    // MakeSession already holds 4131 at index 0 with the value 3; a different value under the same
    // id and index is still a repeat.
    twice.properties.push_back(Property::Int(4131, 0, 4));
    EXPECT_THROW(sf.Append(twice), Error);
    NewSession endsEarly = MakeSession(1);
    // In an empty file the session would start at kFirstSessionBlock, so this end leaves it no
    // blocks.
    endsEarly.endBlock = kFirstSessionBlock;
    EXPECT_THROW(sf.Append(endsEarly), Error);
    EXPECT_EQ(sf.SessionCount(), 0u);
    NewSession fits = MakeSession(1);
    fits.endBlock = kCapacity;
    sf.Append(fits);
    // Reopening from the bytes shows that the append reached the file and not just the open
    // object. The cast holds because OpenImage puts a MemoryBlockFile behind the session file.
    EXPECT_EQ(OpenImage(static_cast<MemoryBlockFile&>(sf.file()).bytes).SessionCount(), 1u);
}

namespace {
// The checksum is the CRC-32 of the slot without its last four bytes, where it is stored low byte
// first. Without this call after a change, the slot counts as torn and the changed field is never
// the reason for a refusal.
void RewriteHeaderChecksum(std::vector<unsigned char>& b, std::size_t slot) {
    const std::uint32_t crc = Crc32(b.data() + slot * kBlockSize, kBlockSize - 4);
    for (int i = 0; i < 4; ++i)
        b[slot * kBlockSize + kBlockSize - 4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
}
// The slots of a two-session image: the creation's header went into slot 0, then one
// append into each slot.
constexpr std::size_t kNewestSlot = 0;
constexpr std::size_t kOlderSlot = 1;
void Put32At(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}
// A header field changed, the slot's checksum made right again.
void SetHeaderField(std::vector<unsigned char>& b, std::size_t slot, std::size_t offset, std::uint32_t v) {
    Put32At(b, slot * kBlockSize + offset, v);
    RewriteHeaderChecksum(b, slot);
}
// The length comes from the record's own bytes 4 to 7, so a changed length must be written first
// and must stay inside the image. The checksum field at 20 lies within that length and counts as
// zero, which is why it is cleared before the CRC is taken.
void RewriteRecordChecksum(std::vector<unsigned char>& b, std::size_t block) {
    const std::size_t at = block * kBlockSize;
    const std::uint32_t bytes = b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | static_cast<std::uint32_t>(b[at + 7]) << 24;
    Put32At(b, at + 20, 0);
    Put32At(b, at + 20, Crc32(b.data() + at, bytes));
}
}  // namespace

// A slot with a wrong checksum, or whose sessions do not check, is passed over for the other one,
// so those cases damage both. A newest header with a right checksum but an impossible count or end
// is refused outright, although slot 1 is intact.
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
        {"session count past the end", [](auto& b) { SetHeaderField(b, kNewestSlot, 32, 100000); },
         "more sessions than blocks"},
        {"end past the capacity", [](auto& b) { SetHeaderField(b, kNewestSlot, 36, kCapacity + 1); }, "outside the file"},
        // Neither slot's sessions check: the reason is the newest one's.
        {"one more session than recorded, in both slots", [](auto& b) {
             SetHeaderField(b, kNewestSlot, 32, 3);
             SetHeaderField(b, kOlderSlot, 32, 2); }, "session 3"},
        // Whatever generation it claims, a slot of another version may be a newer writer's latest.
        {"older slot of another version", [](auto& b) { SetHeaderField(b, kOlderSlot, 8, 2); },
         "unsupported format version 2"},
        {"both slots of one generation", [](auto& b) { SetHeaderField(b, kOlderSlot, 16, 3); },
         "both header slots hold generation 3"},
        {"record checksum", [](auto& b) { b[kFirstSessionBlock * kBlockSize + 40] ^= 0x10; }, "record checksum"},
        {"record signature", [](auto& b) { b[kFirstSessionBlock * kBlockSize] = 'X'; }, "no session record"},
        {"overlapping sessions", [](auto& b) {
             // Both generations include the first session, so damage to its record leaves no
             // header to fall back on. The checksum is made right so that the changed field, not
             // the checksum, is the reason given.
             Put32At(b, kFirstSessionBlock * kBlockSize + 12, kFirstSessionBlock);
             RewriteRecordChecksum(b, kFirstSessionBlock); }, "overlaps"},
        {"record longer than its blocks", [](auto& b) {
             // 5000 bytes would take ten blocks of 512. The checksum is then taken over all 5000,
             // since it follows the length just written.
             Put32At(b, kFirstSessionBlock * kBlockSize + 4, 5000);
             RewriteRecordChecksum(b, kFirstSessionBlock); }, "record length"},
        {"property count past the record", [](auto& b) {
             // 2147483647 properties could not fit in the whole image of 4000 blocks, even at one
             // byte each.
             Put32At(b, kFirstSessionBlock * kBlockSize + 16, 0x7FFFFFFF);
             RewriteRecordChecksum(b, kFirstSessionBlock); }, "more properties"},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.damage(bytes);
        try {
            // Getting past this call means that nothing was thrown; ADD_FAILURE notes it and lets
            // the remaining cases run. Only Error counts as a refusal: any other exception leaves
            // the loop and fails the test.
            OpenImage(bytes);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(SessionFile, ATornNewestHeaderFallsBackToThePreviousOne) {
    std::vector<unsigned char> bytes = TwoSessionImage();
    // Byte 100 is covered by the header checksum, which is not rewritten here, so slot 0 no longer
    // checks and slot 1 with its single session is used.
    bytes[kNewestSlot * kBlockSize + 100] ^= 0xFF;
    EXPECT_EQ(OpenImage(bytes).SessionCount(), 1u);
}

namespace {
// Where the second session's record of a two-session image lies.
std::size_t SecondRecordAt(const std::vector<unsigned char>& image) {
    return std::size_t{OpenImage(image).session(1).startBlock} * kBlockSize;
}
}  // namespace

// The previous generation is opened as it was, and the next commit goes into the slot of
// the newest, leaving the one opened whole.
TEST(SessionFile, OpensThePreviousGenerationWhenTheNewestHeadersSessionsDoNotCheck) {
    const std::vector<unsigned char> good = TwoSessionImage();
    const std::size_t second = SecondRecordAt(good);
    const struct {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    } cases[] = {
        {"last record never written", [second](auto& b) { std::fill_n(b.begin() + second, kBlockSize, 0); }},
        {"last record torn after its first properties", [second](auto& b) { std::fill_n(b.begin() + second + 64, kBlockSize - 64, 0); }},
        {"another whole record where the last one belongs", [second](auto& b) {
             const auto serial = std::search(b.begin() + second, b.begin() + second + kBlockSize, "OX-2", "OX-2" + 4);
             serial[3] = '7';
             // With its own checksum made right the record is whole, now for OX-7. Only the last
             // record's checksum kept in the newest header tells it from the one committed.
             RewriteRecordChecksum(b, second / kBlockSize); }},
        {"one more session than recorded", [](auto& b) { SetHeaderField(b, kNewestSlot, 32, 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = good;
        c.damage(bytes);
        const std::vector<unsigned char> opened(bytes.begin() + kOlderSlot * kBlockSize,
                                                bytes.begin() + (kOlderSlot + 1) * kBlockSize);
        // The file must work on this vector itself and not on a copy, since the append below is
        // looked for in bytes.
        auto file = std::make_unique<MemoryBlockFile>(bytes);
        SessionFile sf = SessionFile::Open(std::move(file));
        ASSERT_EQ(sf.SessionCount(), 1u);
        EXPECT_EQ(sf.session(0).Find(PROP_DEVICE_SERIAL, 0)->text, "OX-1");
        EXPECT_EQ(sf.header().generation, 2u);

        // The append takes the place of the session that was lost, so the count returns to 2 with
        // OX-8 after OX-1.
        sf.Append(MakeSession(8));
        EXPECT_TRUE(std::equal(opened.begin(), opened.end(), bytes.begin() + kOlderSlot * kBlockSize));
        const SessionFile reopened = OpenImage(bytes);
        ASSERT_EQ(reopened.SessionCount(), 2u);
        EXPECT_EQ(reopened.session(1).Find(PROP_DEVICE_SERIAL, 0)->text, "OX-8");
    }
}

// Damage in the older slot must not matter while the newest is good. Two states are absent from
// this table because they do refuse the file, as the damage cases above show: another format
// version, and the same generation as the newest.
TEST(SessionFile, OpensTheNewestHeaderWhateverTheOlderSlotHolds) {
    const std::vector<unsigned char> good = TwoSessionImage();
    const struct {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> change;
    } cases[] = {
        {"capacity below the header area", [](auto& b) { SetHeaderField(b, kOlderSlot, 24, 4); }},
        {"end past the capacity", [](auto& b) { SetHeaderField(b, kOlderSlot, 36, kCapacity + 1); }},
        {"more sessions than blocks", [](auto& b) { SetHeaderField(b, kOlderSlot, 32, 100000); }},
        {"sessions that do not check", [](auto& b) { SetHeaderField(b, kOlderSlot, 32, 2); }},
        {"torn", [](auto& b) { b[kOlderSlot * kBlockSize + 100] ^= 0xFF; }},
        {"nothing", [](auto& b) { std::fill_n(b.begin() + kOlderSlot * kBlockSize, kBlockSize, 0); }},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.change(bytes);
        try {
            EXPECT_EQ(Content(OpenImage(bytes)), Content(OpenImage(good))) << c.name;
        } catch (const Error& e) {
            ADD_FAILURE() << c.name << ": " << e.what();
        }
    }
}

namespace {
// The image as the writer left it before headers recorded the checksum of the last
// record: bytes 48-55 of each slot zero. The creation's first header is taken back too,
// for that writer left slot 1 unwritten until the first append.
std::vector<unsigned char> AsWrittenBeforeTheRecordChecksum(std::vector<unsigned char> image) {
    for (std::size_t slot = 0; slot < 2; ++slot) {
        std::fill_n(image.begin() + slot * kBlockSize + 48, 8, 0);
        RewriteHeaderChecksum(image, slot);
    }
    // Generation 0 in slot 1 means that no append has written there, so the whole slot is cleared.
    // In the two-session image it holds generation 2 and stays.
    const auto generation = image.begin() + kBlockSize + 16;
    if (std::all_of(generation, generation + 8, [](unsigned char c) { return c == 0; }))
        std::fill_n(image.begin() + kBlockSize, kBlockSize, 0);
    return image;
}
}  // namespace

// A header without the record checksum opens as before; one with it refuses a record
// that is not the one it committed. The flag tells a checksum of 0 from none.
TEST(SessionFile, HeadersWrittenBeforeTheRecordChecksumOpenAndTakeChanges) {
    for (std::vector<unsigned char> image :
         {AsWrittenBeforeTheRecordChecksum(EmptyImage()), AsWrittenBeforeTheRecordChecksum(TwoSessionImage())}) {
        // The file writes straight into image, while OpenImage reads a copy, so the stored state
        // can be checked with sf still open.
        SessionFile sf = SessionFile::Open(std::make_unique<MemoryBlockFile>(image));
        const std::size_t count = sf.SessionCount();
        sf.Append(MakeSession(3));
        EXPECT_EQ(OpenImage(image).SessionCount(), count + 1);
        sf.Empty();
        EXPECT_EQ(OpenImage(image).SessionCount(), 0u);
    }
    std::vector<unsigned char> unflagged = AsWrittenBeforeTheRecordChecksum(TwoSessionImage());
    // The flag in bytes 48 to 51 is zero here, so the value put at 52 must be ignored and both
    // sessions open.
    SetHeaderField(unflagged, kNewestSlot, 52, 0x12345678);
    EXPECT_EQ(OpenImage(unflagged).SessionCount(), 2u) << "a checksum without its flag counts";
    std::vector<unsigned char> zero = TwoSessionImage();
    // The flag stays set, so 0 is compared with the last record's checksum and fails, and the file
    // opens by the older slot with one session.
    SetHeaderField(zero, kNewestSlot, 52, 0);
    EXPECT_EQ(OpenImage(zero).SessionCount(), 1u) << "a flagged checksum of 0 was taken for none";
}

// 64 MiB less a reserve of 1 MiB is 66060288 bytes, or 129024 blocks of 512. 8 GiB meets the upper
// limit instead: 3906250 blocks are exactly 2000000000 bytes.
TEST(SessionFile, DefaultCapacityLeavesAReserveAndStaysUnderTwoBillionBytes) {
    EXPECT_EQ(DefaultCapacityBlocks(0), 0u);
    EXPECT_EQ(DefaultCapacityBlocks(64ull << 20), ((64u << 20) - (1u << 20)) / 512);
    EXPECT_EQ(DefaultCapacityBlocks(8ull << 30), 3906250u);
}
