#include "cardfile/DriveDiscovery.h"
#include "res/resource.h"
#include "tests/support/FakeDrives.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ShellTest.h"

namespace {
// The main window over a table of drives.
class ScanTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ChooseInterfaceLanguage();
        window = std::make_unique<MainWindow>();
        window->dlg.m_stFileName.SetWindowText("before");
    }
    void TearDown() override {
        EXPECT_EQ(drives.openSearches, 0) << "a directory search was left open";
        window.reset();
        ShellTest::TearDown();
    }
    // Scans and gives the label's text.
    std::string Scan(bool expectFound) {
        EXPECT_EQ(window->dlg.ScanDrivesForSessionFile(), expectFound);
        return WindowText(window->dlg.m_stFileName);
    }
    static FakeDrive Card(std::vector<std::string> entries) {
        FakeDrive d;
        d.rootEntries = std::move(entries);
        return d;
    }

    InstalledLanguages languages{0};
    FakeDrives drives;
    std::unique_ptr<MainWindow> window;
};
}  // namespace

TEST_F(ScanTest, FindsTheFileOnTheLowestUsableDriveAndWritesItsLetterInLowerCase) {
    drives.drives['e'] = Card({"Flash.msf"});
    drives.drives['g'] = Card({"Other.msf"});
    EXPECT_EQ(Scan(true), "e:\\Flash.msf");
    EXPECT_EQ(drives.searched, std::vector<std::string>{"e:\\*.msf"});
}

TEST_F(ScanTest, PassesOverDrivesThatCannotHoldTheFile) {
    FakeDrive slot = Card({"Flash.msf"});
    slot.hasCard = false;  // a card reader slot without a card
    FakeDrive cd = Card({"Flash.msf"});
    cd.sectorsPerCluster = 1, cd.bytesPerSector = 2048;
    FakeDrive big = Card({"Flash.msf"});
    big.bytesPerSector = 4096;
    FakeDrive fixed = Card({"Flash.msf"});
    fixed.type = DRIVE_FIXED;
    drives.drives['c'] = Card({"Flash.msf"});  // removable or not, A to C are never looked at
    drives.drives['a'] = Card({"Flash.msf"});
    drives.drives['d'] = slot;
    drives.drives['e'] = cd;
    drives.drives['f'] = big;
    drives.drives['g'] = fixed;
    drives.drives['h'] = Card({"Backup"});      // only a folder whose files are not in the root
    drives.drives['i'] = Card({"b.msf", "a.msf"});
    EXPECT_EQ(Scan(true), "i:\\b.msf");  // the first that the search lists
    EXPECT_EQ(drives.searched, (std::vector<std::string>{"h:\\*.msf", "i:\\*.msf"}));
}

TEST_F(ScanTest, WithoutAUsableDriveTheLabelKeepsItsText) {
    FakeDrive slot;
    slot.hasCard = false;
    drives.drives['e'] = slot;
    drives.drives['f'] = Card({"notes.txt"});
    EXPECT_EQ(Scan(false), "before");
}

TEST(DriveTest, ReportsTheWholeSizeOfLargeCards) {
    FakeDrives drives;
    FakeDrive card;
    card.sectorsPerCluster = 64;
    card.totalClusters = 262144;  // 64 x 262144 x 512 = 8 GiB
    drives.drives['e'] = card;
    ULONGLONG size = 0;
    ASSERT_TRUE(CheckRemovableDrive('e', size));
    EXPECT_EQ(size, 8ull << 30);
    drives.drives['e'].bytesPerSector = 2048;
    size = 7;
    EXPECT_FALSE(CheckRemovableDrive('e', size));
    EXPECT_EQ(size, 7u);  // untouched when the drive is rejected
}
