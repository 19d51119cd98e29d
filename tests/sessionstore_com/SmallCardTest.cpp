// Replacing the session file that fills the test prefix's small card (F:, a 24 MiB tmpfs):
// the new file takes the space the old one frees, a size the card cannot hold is refused
// while the old file is still there, and space the card turns out not to have when the
// file takes its blocks leaves no file.
#include "tests/support/CardDrives.h"
#include "tests/support/StoreFixture.h"

namespace {

constexpr char kCard[] = "F:\\";
constexpr wchar_t kOldFile[] = L"F:\\Old.msf";
constexpr std::uint64_t kStoreReserve = 1u << 20;  // what a default-size file leaves free

class SmallCard : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (HasFatalFailure())
            return;
        if (!IsSmallRemovableCard(kCard, 64ull << 20))
            GTEST_SKIP() << "F: is not a small removable card here (scripts/test mounts a tmpfs when it may)";
        EmptyCard(kCard);
        m_oldCapacity = FillCardWithSessionFile(kCard, Utf8(kOldFile));
    }
    void TearDown() override {
        if (m_oldCapacity)
            EmptyCard(kCard);
        StoreTest::TearDown();
    }

    void Create() { store().InitSessionFile(Ansi(kOldFile).c_str(), SMF_CREATE_FILE); }

    std::uint32_t m_oldCapacity = 0;
};

TEST_F(SmallCard, ReplacingAFullSizeFileMakesAFullSizeOneAgain) {
    const CapacitySetting unset(std::nullopt);
    Create();
    const msf::SessionFile created = ReadSessionFile(kOldFile);
    EXPECT_EQ(created.SessionCount(), 0u);
    // The old file was a little under the full size, so the new one may be a little larger.
    EXPECT_GE(created.header().capacityBlocks, m_oldCapacity);
    EXPECT_LE(created.header().capacityBlocks, m_oldCapacity + 64);
    EXPECT_LE(FreeBytes(kCard), kStoreReserve) << "the new file does not hold its blocks";
}

// A second name keeps the old file's blocks taken when it is removed, so the space its
// removal should free is not there: only taking the new file's blocks finds that out.
TEST_F(SmallCard, SpaceTheCardDoesNotHaveWhenTheBlocksAreTakenLeavesNoFile) {
    const CapacitySetting unset(std::nullopt);
    ASSERT_TRUE(::CreateHardLinkW(L"F:\\Link.msf", kOldFile, nullptr)) << "error " << ::GetLastError();
    const std::uint64_t free = FreeBytes(kCard);
    const Refused refused = RefusalOf([&] { Create(); });
    EXPECT_EQ(refused.hr, SS_E_CANNOT_WRITE);
    EXPECT_EQ(refused.description.rfind("Cannot create " + Ansi(kOldFile) + ": cannot reserve ", 0), 0u)
        << refused.description;
    EXPECT_TRUE(Contains(refused.description, " bytes for the file: not enough free space on its volume."))
        << refused.description;
    EXPECT_FALSE(Exists(kOldFile));
    EXPECT_EQ(FreeBytes(kCard), free);
}

TEST_F(SmallCard, ASizeTheCardCannotHoldIsRefusedWithTheOldFileKept) {
    const CapacitySetting twice(2 * m_oldCapacity);
    const std::vector<unsigned char> before = ReadBytes(kOldFile);
    const Refused refused = RefusalOf([&] { Create(); });
    EXPECT_EQ(refused.hr, SS_E_CANNOT_WRITE);
    EXPECT_EQ(refused.description.rfind("Cannot create " + Ansi(kOldFile) + ": " + std::to_string(2 * m_oldCapacity) +
                                            " blocks do not fit: its volume has room for ",
                                        0),
              0u)
        << refused.description;
    EXPECT_EQ(ReadBytes(kOldFile), before);
}

}  // namespace
