// Reading damaged files: archive files never open an older state, a session's data is
// checked against its data checksum, a card opened from its previous generation says so,
// and Recover keeps every session that checks.
#include "sessionstore/msf/Crc32.h"
#include "sessionstore/msf/MemoryBlockFile.h"
#include "tests/sessionstore/SessionImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace msf;

namespace {

constexpr int kArchiveSessions = 6;

std::uint32_t DataBlocksOf(int n) { return static_cast<std::uint32_t>(2 + n); }
unsigned char DataByte(int n, std::size_t k) { return static_cast<unsigned char>(n * 7 + k * 13); }

// A card of kArchiveSessions sessions whose data are bytes of their own; each but the
// first records the CRC of its data as the archive does (id 6).
std::vector<unsigned char> CardImage() {
    std::vector<unsigned char> image = EmptyImage();
    SessionFile card = SessionFile::Open(std::make_unique<MemoryBlockFile>(image));
    for (int n = 1; n <= kArchiveSessions; ++n) {
        const std::uint32_t start = card.header().endBlock;
        std::vector<unsigned char> data(std::size_t{DataBlocksOf(n)} * kBlockSize);
        for (std::size_t k = 0; k < data.size(); ++k)
            data[k] = DataByte(n, k);
        NewSession s = MakeSession(n);
        if (n > 1)
            s.properties.push_back(Property::Int(PROP_DATA_CHECKSUM, 0,
                                                 static_cast<std::int32_t>(Crc32(data.data(), data.size()))));
        s.endBlock = start + 1 + DataBlocksOf(n);
        card.Append(s);
        const std::uint32_t dataStart = start + card.session(card.SessionCount() - 1).recordBlocks;
        std::copy(data.begin(), data.end(), image.begin() + static_cast<std::ptrdiff_t>(dataStart * kBlockSize));
    }
    return image;
}

// The card's sessions copied into a file of their size in one commit, each with its data
// checksum, as archive files were written before they were sealed: the other slot keeps
// the creation's empty header.
std::vector<unsigned char> ArchiveImage() {
    SessionFile card = OpenImage(CardImage());
    std::vector<std::size_t> all(card.SessionCount());
    std::uint32_t blocks = kFirstSessionBlock;
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
        blocks += card.CopyBlocks(i);
    }
    std::vector<unsigned char> image;
    {
        MemoryBlockFile file(image);
        SessionFile::Create(file, blocks, kCreatedDate);
    }
    SessionFile archive = SessionFile::Open(std::make_unique<MemoryBlockFile>(image));
    archive.AppendCopies(card, all, [](std::uint64_t) {});
    return image;
}

void RewriteHeaderChecksum(std::vector<unsigned char>& b, std::size_t slot) {
    const std::uint32_t crc = Crc32(b.data() + slot * kBlockSize, kBlockSize - 4);
    for (int i = 0; i < 4; ++i)
        b[slot * kBlockSize + kBlockSize - 4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
}

// Both slots holding the last commit, the older one a generation above, as archive files
// are sealed now.
std::vector<unsigned char> Sealed(std::vector<unsigned char> image) {
    const std::size_t newest = OpenImage(image).header().generation % 2 == 0 ? 1 : 0;
    const std::size_t other = 1 - newest;
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(newest * kBlockSize), kBlockSize,
                image.begin() + static_cast<std::ptrdiff_t>(other * kBlockSize));
    image[other * kBlockSize + 16] += 1;  // the generation's low byte
    RewriteHeaderChecksum(image, other);
    return image;
}

SessionFile RecoverImage(const std::vector<unsigned char>& image, std::vector<std::string>& damage) {
    return SessionFile::Recover(std::make_unique<MemoryBlockFile>(std::vector<unsigned char>(image)), damage);
}

SessionFile OpenRefused(const std::vector<unsigned char>& image) {
    return SessionFile::Open(std::make_unique<MemoryBlockFile>(std::vector<unsigned char>(image)), Rollback::Refused);
}

std::string RefusedReason(const std::vector<unsigned char>& image) {
    try {
        OpenRefused(image);
    } catch (const Error& e) {
        return e.what();
    }
    return "opened";
}

// One session of a file as a reader sees it, and its bytes.
std::string SessionText(SessionFile& file, std::size_t index) {
    const Session& s = file.session(index);
    std::vector<unsigned char> bytes(std::size_t{s.endBlock - s.startBlock} * kBlockSize);
    file.ReadSessionBytes(index, 0, bytes.data(), bytes.size());
    std::string text = "at " + std::to_string(s.startBlock) + ", crc " + std::to_string(Crc32(bytes.data(), bytes.size()));
    for (const Property& p : s.properties)
        text += " " + std::to_string(p.id) + "/" + std::to_string(p.index);
    return text + " " + s.Find(PROP_DEVICE_SERIAL, 0)->text;
}

std::vector<std::string> SessionTexts(SessionFile& file) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < file.SessionCount(); ++i)
        texts.push_back(SessionText(file, i));
    return texts;
}

}  // namespace

// One damaged record of an archive file, each in turn: the file is refused naming it,
// never opened as its creation's empty header, and Recover keeps every other session
// where it lies.
TEST(Recovery, ADamagedRecordOfAnArchiveFileIsNamedAndEveryOtherSessionKept) {
    const std::vector<unsigned char> good = ArchiveImage();
    SessionFile intact = OpenImage(good);
    ASSERT_EQ(intact.SessionCount(), std::size_t{kArchiveSessions});
    const std::vector<std::string> all = SessionTexts(intact);
    const struct {
        const char* name;
        std::size_t offset;  // within the record
        const char* reason;
    } damages[] = {
        {"a property byte", 40, "record checksum mismatch"},
        {"the signature", 0, "no session record"},
        {"the record's size", 9, "record size out of bounds"},
    };
    for (const std::vector<unsigned char>& archive : {good, Sealed(good)}) {
        for (const auto& d : damages) {
            for (std::size_t i = 0; i < intact.SessionCount(); ++i) {
                SCOPED_TRACE(std::string(d.name) + " of session " + std::to_string(i + 1));
                const std::uint32_t block = intact.session(i).startBlock;
                std::vector<unsigned char> bytes = archive;
                bytes[block * kBlockSize + d.offset] ^= 0x40;
                const std::string refused = RefusedReason(bytes);
                EXPECT_NE(refused.find("session " + std::to_string(i + 1) + ": "), std::string::npos) << refused;
                EXPECT_NE(refused.find(d.reason), std::string::npos) << refused;

                std::vector<std::string> damage;
                SessionFile recovered = RecoverImage(bytes, damage);
                EXPECT_EQ(damage, std::vector<std::string>{"session " + std::to_string(i + 1) + " at block " +
                                                           std::to_string(block) + ": " + d.reason});
                std::vector<std::string> others = all;
                others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
                EXPECT_EQ(SessionTexts(recovered), others);
            }
        }
    }
    // Two damaged records in a row are both named: the second is found by its signature.
    std::vector<unsigned char> bytes = good;
    bytes[intact.session(2).startBlock * kBlockSize] ^= 1;
    bytes[intact.session(3).startBlock * kBlockSize + 40] ^= 1;
    std::vector<std::string> damage;
    SessionFile recovered = RecoverImage(bytes, damage);
    ASSERT_EQ(damage.size(), 2u);
    EXPECT_EQ(damage[0].rfind("session 3 at block ", 0), 0u) << damage[0];
    EXPECT_EQ(damage[1].rfind("session 4 at block ", 0), 0u) << damage[1];
    EXPECT_EQ(recovered.SessionCount(), std::size_t{kArchiveSessions - 2});
}

TEST(Recovery, AnArchiveFileWithATornSlotIsRefusedNotOpenedAsItsCreation) {
    std::vector<unsigned char> bytes = ArchiveImage();
    const std::size_t newest = OpenImage(bytes).header().generation % 2 == 0 ? 1 : 0;
    bytes[newest * kBlockSize + 100] ^= 0xFF;
    EXPECT_EQ(OpenImage(bytes).SessionCount(), 0u) << "a card falls back, as it may";
    EXPECT_EQ(RefusedReason(bytes), "header slot " + std::to_string(newest) + ": header checksum mismatch");
    // Nor is a slot without a signature beside a header that counts sessions.
    EXPECT_EQ(RefusedReason(ArchiveImage()), "opened");
    std::vector<unsigned char> unwritten = ArchiveImage();
    std::fill_n(unwritten.begin() + static_cast<std::ptrdiff_t>((1 - newest) * kBlockSize), kBlockSize, 0);
    EXPECT_EQ(RefusedReason(unwritten), "header slot " + std::to_string(1 - newest) +
                                            ": not a session file (no session file signature)");
    // A file that the first versions created and nothing was added to has slot 1 unwritten.
    std::vector<unsigned char> old = EmptyImage();
    std::fill_n(old.begin() + kBlockSize, kBlockSize, 0);
    EXPECT_EQ(OpenRefused(old).SessionCount(), 0u);
}

// A session's data are read and checked against its data checksum; one without it is
// not checked.
TEST(Recovery, DamagedDataAreFoundByTheirChecksumAndLeftOut) {
    const std::vector<unsigned char> good = ArchiveImage();
    SessionFile intact = OpenImage(good);
    for (std::size_t i = 0; i < intact.SessionCount(); ++i)
        EXPECT_EQ(intact.DataDamage(i), std::nullopt) << i;
    const std::vector<std::string> all = SessionTexts(intact);
    for (const std::size_t i : {std::size_t{0}, std::size_t{3}, std::size_t{kArchiveSessions - 1}}) {
        SCOPED_TRACE("session " + std::to_string(i + 1));
        const Session& s = intact.session(i);
        std::vector<unsigned char> bytes = good;
        bytes[(s.endBlock - 1) * kBlockSize + 17] ^= 0x01;
        SessionFile opened = OpenRefused(bytes);
        std::vector<std::string> damage;
        SessionFile recovered = RecoverImage(bytes, damage);
        EXPECT_EQ(opened.DataDamage(i), "session " + std::to_string(i + 1) + ": data checksum mismatch");
        for (std::size_t j = 0; j < opened.SessionCount(); ++j) {
            if (j != i) {
                EXPECT_EQ(opened.DataDamage(j), std::nullopt) << j;
            }
        }
        EXPECT_EQ(damage, std::vector<std::string>{"session " + std::to_string(i + 1) + " at block " +
                                                   std::to_string(s.startBlock) + ": data checksum mismatch"});
        std::vector<std::string> others = all;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_EQ(SessionTexts(recovered), others);
    }
    // The card's first session records no data checksum: nothing to tell.
    std::vector<unsigned char> card = CardImage();
    const Session first = OpenImage(card).session(0);
    ASSERT_EQ(first.Find(PROP_DATA_CHECKSUM, 0), nullptr);
    card[(first.endBlock - 1) * kBlockSize + 17] ^= 0x01;
    EXPECT_EQ(OpenImage(card).DataDamage(0), std::nullopt);
    std::vector<std::string> damage;
    EXPECT_EQ(RecoverImage(card, damage).SessionCount(), std::size_t{kArchiveSessions});
    EXPECT_TRUE(damage.empty());
    // Data that cannot be read are damage too.
    std::vector<unsigned char> cut = good;
    cut.resize((intact.session(kArchiveSessions - 1).endBlock - 1) * kBlockSize);
    SessionFile file = SessionFile::Open(std::make_unique<MemoryBlockFile>(std::vector<unsigned char>(good)));
    static_cast<MemoryBlockFile&>(file.file()).bytes = cut;
    const std::optional<std::string> unreadable = file.DataDamage(kArchiveSessions - 1);
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_NE(unreadable->find("cannot read its data"), std::string::npos) << *unreadable;
}

// A card whose newest commit's last record is torn opens the previous generation and
// tells it; refused, it fails with the reason; Recover names the torn session.
TEST(Recovery, ACardOpenedFromItsPreviousGenerationTellsWhy) {
    const std::vector<unsigned char> good = TwoSessionImage();
    EXPECT_FALSE(OpenImage(good).rolledBack().has_value());
    const std::uint32_t second = OpenImage(good).session(1).startBlock;
    std::vector<unsigned char> torn = good;
    std::fill_n(torn.begin() + static_cast<std::ptrdiff_t>(second * kBlockSize + 64), kBlockSize - 64, 0);
    const SessionFile opened = OpenImage(torn);
    EXPECT_EQ(opened.SessionCount(), 1u);
    ASSERT_TRUE(opened.rolledBack().has_value());
    EXPECT_EQ(opened.rolledBack()->newestSessionCount, 2u);
    EXPECT_EQ(opened.rolledBack()->newestReason, "session 2: record checksum mismatch");
    EXPECT_EQ(RefusedReason(torn), "session 2: record checksum mismatch");

    std::vector<std::string> damage;
    EXPECT_EQ(RecoverImage(torn, damage).SessionCount(), 1u);
    EXPECT_EQ(damage, std::vector<std::string>{"session 2 at block " + std::to_string(second) +
                                               ": record checksum mismatch"});

    // Another whole record where the header's last one belongs is an older one.
    std::vector<unsigned char> older = good;
    const auto serial = std::search(older.begin() + second * kBlockSize, older.begin() + (second + 1) * kBlockSize,
                                    "OX-2", "OX-2" + 4);
    serial[3] = '7';
    const std::size_t at = std::size_t{second} * kBlockSize;
    for (int k = 0; k < 4; ++k)
        older[at + 20 + static_cast<std::size_t>(k)] = 0;
    const std::uint32_t bytes = older[at + 4] | older[at + 5] << 8;
    const std::uint32_t crc = Crc32(older.data() + at, bytes);
    for (int k = 0; k < 4; ++k)
        older[at + 20 + static_cast<std::size_t>(k)] = static_cast<unsigned char>(crc >> (8 * k));
    damage.clear();
    EXPECT_EQ(RecoverImage(older, damage).SessionCount(), 1u);
    EXPECT_EQ(damage, std::vector<std::string>{"session 2 at block " + std::to_string(second) +
                                               ": not the record its header committed"});
}

// Recover takes only what a header counts: not a record that a cut commit left past the
// EndBlock, nor the sessions an emptied card held; without any header it looks through
// the whole file.
TEST(Recovery, TakesNothingPastTheHeadersSessionsAndSearchesAFileWithoutHeaders) {
    std::vector<unsigned char> cut = TwoSessionImage();
    const std::vector<unsigned char> headers(cut.begin(), cut.begin() + 2 * kBlockSize);
    {
        SessionFile sf = SessionFile::Open(std::make_unique<MemoryBlockFile>(cut));
        sf.Append(MakeSession(3));
    }
    std::copy(headers.begin(), headers.end(), cut.begin());
    std::vector<std::string> damage;
    EXPECT_EQ(RecoverImage(cut, damage).SessionCount(), 2u);
    EXPECT_TRUE(damage.empty());
    EXPECT_EQ(RecoverImage(EmptiedImage(), damage).SessionCount(), 0u);
    EXPECT_TRUE(damage.empty());

    std::vector<unsigned char> headless = ArchiveImage();
    std::fill_n(headless.begin(), 2 * kBlockSize, 0);
    SessionFile found = RecoverImage(headless, damage);
    EXPECT_TRUE(damage.empty());
    SessionFile intact = OpenImage(ArchiveImage());
    EXPECT_EQ(SessionTexts(found), SessionTexts(intact));
    EXPECT_EQ(found.header().endBlock, intact.header().endBlock);
}

TEST(Recovery, ARecoveredFileTakesNoChanges) {
    std::vector<std::string> damage;
    SessionFile recovered = RecoverImage(TwoSessionImage(), damage);
    EXPECT_EQ(recovered.SessionCount(), 2u);
    for (const auto& change : std::vector<std::function<void()>>{[&] { recovered.Append(MakeSession(3)); },
                                                                 [&] { recovered.Empty(); }}) {
        try {
            change();
            ADD_FAILURE() << "changed";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find("Recover"), std::string::npos) << e.what();
        }
    }
}

TEST(Recovery, ReportsItsProgressAndStopsWhenTold) {
    const std::vector<unsigned char> image = ArchiveImage();
    std::vector<std::string> damage;
    std::uint64_t last = 0, total = 0;
    SessionFile::Recover(std::make_unique<MemoryBlockFile>(std::vector<unsigned char>(image)), damage,
                         [&](std::uint64_t done, std::uint64_t all) {
                             EXPECT_GE(done, last);
                             last = done, total = all;
                             return true;
                         });
    EXPECT_GT(total, 0u);
    EXPECT_EQ(last, total);
    EXPECT_THROW(SessionFile::Recover(std::make_unique<MemoryBlockFile>(std::vector<unsigned char>(image)), damage,
                                      [](std::uint64_t, std::uint64_t) { return false; }),
                 ReadCancelled);
}
