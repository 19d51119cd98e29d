// The session file commands end to end on the real drive calls and the real session store:
// the test prefix's E: and F: are removable drives whose cards are folders (scripts/test).
#include "archive/ArchiveFolder.h"
#include "res/resource.h"
#include "sessionstore/msf/MemoryBlockFile.h"
#include "sessionstore/msf/SessionFile.h"
#include "sessionstore/msf/Win32Text.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/CardDrives.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ShellTest.h"

namespace {
// Starts from a newly created file and appends the given number of sessions through the session
// file code, not through the window. The SessionFile is a local, so it is gone before a test
// presses a button.
void WriteCard(const std::string& path, int sessions) {
    msf::CreateSessionFile(path, 4000, 46000.0);
    std::string error;
    msf::SessionFile file = msf::SessionFile::Open(msf::OpenBlockFile(path, msf::Access::ReadWrite, &error));
    for (int i = 0; i < sessions; ++i) {
        msf::NewSession s;
        // The sessions differ only in their start, one day apart: 46080.5 is noon on 27 February
        // 2026, and i = 1 gives noon on the 28th.
        s.properties = {msf::Property::Int(msf::PROP_DEVICE_TYPE, 0, 7),
                        msf::Property::Date(msf::PROP_START_DATE, 0, 46080.5 + i),
                        msf::Property::Real(msf::PROP_DURATION, 0, 12.0f),
                        msf::Property::Int(msf::PROP_CHANNEL_MASK, 0, 1),
                        msf::Property::Int(SMP_SESSION_TYPE, 0, 1)};
        file.Append(s);
    }
}

// Reads the file on its own, past the window and its store, so the count is what is on the drive
// and not what the list shows. A file that cannot be opened also counts as 0.
std::size_t SessionsIn(const std::string& path) {
    std::string error;
    auto file = msf::OpenBlockFile(path, msf::Access::Read, &error);
    return file ? msf::SessionFile::Open(std::move(file)).SessionCount() : 0;
}

class RealCardTest : public ShellTest {
protected:
    // The order matters: the card is emptied before any test writes to it, and the folders are
    // redirected before the window is built. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override {
        ShellTest::SetUp();
        if (::GetDriveTypeA("E:\\") != DRIVE_REMOVABLE)
            GTEST_SKIP() << "E: is not a removable drive in this prefix (scripts/test sets it up)";
        EmptyCard("E:\\");
        savedAppDir = g_strAppDir;
        // The archive goes below the scratch folder, where the tests look for it. The old
        // application folder is kept first because this is a global that outlives the test.
        g_strAppDir = appFolder.path().c_str();
        SetArchiveFolder((appFolder.path() + "\\archive").c_str());
        ChooseInterfaceLanguage();
        window = std::make_unique<MainWindow>();
        ASSERT_TRUE(g_pSessionMgr) << "the session store is not registered";
    }
    // The window goes first, then the session manager, and only then the card's files: Windows may
    // refuse to delete a file that is still held open.
    void TearDown() override {
        window.reset();
        g_pSessionMgr.Release();
        EmptyCard("E:\\");
        g_strAppDir = savedAppDir;
        ShellTest::TearDown();
    }
    CCFUtilityDlg& dlg() { return window->dlg; }
    void Press(int id) { PressButton(dlg().m_hWnd, id); }

    InstalledLanguages languages{0};
    ScratchFolder appFolder;  // where the archive goes
    CString savedAppDir;
    // Held by pointer so that TearDown can destroy the window at a chosen moment, ahead of the
    // session manager, and not with the other members.
    std::unique_ptr<MainWindow> window;
};
}  // namespace

// The two files hold 3 and 1 sessions, so the length of the list tells which one is open.
TEST_F(RealCardTest, OpensFindsAndClosesTheSessionFileOnTheCard) {
    WriteCard("E:\\Flash.msf", 3);
    WriteCard("E:\\Second.msf", 1);
    Press(IDC_OPEN_BUTTON);
    ASSERT_TRUE(dlg().m_bFileOpen) << (prompts.messages.empty() ? "" : prompts.messages.back().text);
    const std::string opened = WindowText(dlg().m_stFileName);
    EXPECT_TRUE(opened == "e:\\Flash.msf" || opened == "e:\\Second.msf") << opened;  // the search's first
    EXPECT_TRUE(prompts.fileDialogs.empty());

    // Find is pressed while a file is open and must replace it: one row in the list means
    // Second.msf, three would still be Flash.msf.
    prompts.fileAnswers = {"e:\\Second.msf"};
    Press(IDC_FIND_BUTTON);
    EXPECT_EQ(WindowText(dlg().m_stFileName), "e:\\Second.msf");
    EXPECT_EQ(dlg().m_lcSessions.GetItemCount(), 1);

    // The same button closes the file when one is open, so this second press must leave the list
    // empty.
    Press(IDC_OPEN_BUTTON);
    EXPECT_FALSE(dlg().m_bFileOpen);
    EXPECT_EQ(dlg().m_lcSessions.GetItemCount(), 0);
    EXPECT_TRUE(::DeleteFileA("E:\\Second.msf")) << "the store still holds the closed file";
}

TEST_F(RealCardTest, DeleteAllEmptiesTheFileAndKeepsItOpen) {
    WriteCard("E:\\Flash.msf", 3);
    Press(IDC_OPEN_BUTTON);
    ASSERT_TRUE(dlg().m_bFileOpen);
    EXPECT_EQ(dlg().m_lcSessions.GetItemCount(), 3);
    // The answer has to be queued before the button is pressed, as the confirmation is asked
    // within the command.
    prompts.answers = {IDYES};
    Press(IDC_DELETE_ALL_BUTTON);
    EXPECT_TRUE(dlg().m_bFileOpen);
    EXPECT_EQ(dlg().m_lcSessions.GetItemCount(), 0);
    EXPECT_EQ(WindowText(dlg().m_stSessionCount), "0");
    Press(IDC_OPEN_BUTTON);  // close, then read the card's file directly
    EXPECT_EQ(SessionsIn("E:\\Flash.msf"), 0u);
    // The sessions were archived first, while the store had the file open.
    const std::vector<std::string> archives = ArchiveFilesIn(appFolder.Path("archive"));
    ASSERT_EQ(archives.size(), 1u);
    // The same three sessions that are gone from the card must be in the single archive file, so 0
    // there and 3 here belong together.
    EXPECT_EQ(SessionsIn(msf::JoinPath(appFolder.Path("archive"), archives[0])), 3u);
}

// The store refuses to empty a file that is not the one it opened, and has none open
// afterwards: the window closes instead of showing the first card's sessions.
TEST_F(RealCardTest, DeleteAllAfterTheCardWasSwappedEmptiesNeitherCard) {
    // The name first is where the original card's folder is found while the cards are swapped, and
    // second is the other card's folder before that.
    const std::wstring reader = CardFolderOfE(), first = reader + L"-first", second = reader + L"-second";
    ASSERT_TRUE(::CreateDirectoryW(second.c_str(), nullptr));
    // The counts differ, 2 on the second card and 3 on the first, so each later check shows which
    // card it read.
    WriteCard(msf::Narrow(second) + "\\Flash.msf", 2);
    WriteCard("E:\\Flash.msf", 3);
    Press(IDC_OPEN_BUTTON);
    ASSERT_EQ(dlg().m_lcSessions.GetItemCount(), 3);
    {
        // The swap lasts as long as this object, hence the inner block: the cleanup after it looks
        // for the second card under its own folder name again.
        const SwappedCards other(reader, first, second);
        ASSERT_TRUE(other.swapped()) << "the folder behind E: could not be swapped";
        prompts.answers = {IDYES};
        Press(IDC_DELETE_ALL_BUTTON);
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages.back().text, "Session deletion failed.");
        EXPECT_FALSE(dlg().m_bFileOpen);
        EXPECT_EQ(dlg().m_lcSessions.GetItemCount(), 0);
        // E: now leads to the second card with its 2 sessions, while the first card's 3 are read
        // through its renamed folder.
        EXPECT_EQ(SessionsIn("E:\\Flash.msf"), 2u);
        EXPECT_EQ(SessionsIn(msf::Narrow(first) + "\\Flash.msf"), 3u);
    }
    ::DeleteFileW((second + L"\\Flash.msf").c_str());
    ::RemoveDirectoryW(second.c_str());
}

TEST_F(RealCardTest, CreatesAFileThatFillsASmallCard) {
    if (!IsSmallRemovableCard("F:\\", 64ull << 20))
        GTEST_SKIP() << "F: is not a small removable card here (scripts/test mounts a tmpfs when it may)";
    EmptyCard("F:\\");
    // Measured after the card is emptied, since leftover files would lower the figure that the new
    // file's size is compared with.
    const std::uint64_t free = FreeBytes("F:\\");
    prompts.answers = {IDOK};
    prompts.fileAnswers = {"f:\\Flash.msf"};
    Press(IDC_CREATE_BUTTON);
    ASSERT_FALSE(prompts.fileDialogs.empty());
    EXPECT_EQ(prompts.fileDialogs[0].fileName.substr(0, 9), "Flash.msf");
    {
        std::string error;
        auto file = msf::OpenBlockFile("F:\\Flash.msf", msf::Access::Read, &error);
        ASSERT_TRUE(file) << error;
        // The size is asked for before the block file is moved into the SessionFile, after which
        // this pointer is empty.
        const std::optional<std::uint64_t> size = file->Size(&error);
        ASSERT_TRUE(size) << error;
        const msf::SessionFile created = msf::SessionFile::Open(std::move(file));
        EXPECT_EQ(created.SessionCount(), 0u);
        EXPECT_EQ(*size, std::uint64_t{created.header().capacityBlocks} * 512);
        // Together the two bounds leave a window of 2 MiB: with 16 MiB free, the file must be
        // larger than 14 MiB and at most 16 MiB.
        EXPECT_LE(*size, free);
        EXPECT_GT(*size, free - (2u << 20));  // the volume's free space less a small reserve
    }
    // Checks the drive as well as the file's length: a file given its size without blocks behind
    // it would pass the checks above but leave the space free.
    EXPECT_LE(FreeBytes("F:\\"), 1u << 20) << "the file holds its blocks: the card has the store's reserve left at most";
    EmptyCard("F:\\");
}
