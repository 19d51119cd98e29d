// Archiving onto the test prefix's small card (F:, a 24 MiB tmpfs) more than it holds:
// the run says the volume is full and leaves nothing there, whether it knew the free
// space beforehand or only found out by writing.
#include "tests/archive/FaultyFiles.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/CardDrives.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr char kCard[] = "F:\\";
const std::string kArchive = "F:\\Archive";

TEST(SmallCardArchive, AVolumeTooSmallForTheFileGivesTheErrorAndLeavesNothing) {
    if (!IsSmallRemovableCard(kCard, 64ull << 20))
        GTEST_SKIP() << "F: is not a small removable card here (scripts/test mounts a tmpfs when it may)";
    EmptyCard(kCard);
    const ScratchFolder scratch;
    const std::string card = scratch.Path("card.msf");
    // Some 31 MiB of recorded data.
    BuildCard(card, CardJson(70000, {SessionJson(1, 1500), SessionJson(2, 1600)}));
    const std::uint64_t cardDigest = ContentDigest(card);
    const struct {
        const char* name;
        bool freeSpaceKnown;
        std::string says;
    } cases[] = {
        {"free space known beforehand", true, "the archive folder " + kArchive + " has too little free space: the archive file needs "},
        {"found out by writing", false, "cannot copy the new sessions of " + card + " into " + kArchive + "\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultyFiles files;
        files.freeSpaceKnown = c.freeSpaceKnown;
        try {
            msf::ArchiveCard(card, kArchive, RunTime(), nullptr, files);
            ADD_FAILURE() << "archived";
        } catch (const msf::Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
        EXPECT_EQ(FilesIn(kArchive), std::vector<std::string>{});
    }
    std::error_code ignored;
    std::filesystem::remove_all(kArchive, ignored);
    EXPECT_EQ(ContentDigest(card), cardDigest);
}

}  // namespace
