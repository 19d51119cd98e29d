// The Recover command in the main window on real files in a scratch folder, which is also
// the application folder: what reaches the archive folder and what the user is told.
#include "shell/Language.h"
#include "tests/cardfile/DemoCardFolderTest.h"

#include <filesystem>
#include <fstream>

namespace {

class RecoverCommandTest : public DemoCardFolderTest {
protected:
    void SetUp() override {
        DemoCardFolderTest::SetUp();
        ASSERT_GT(sessions, 3u);
    }
    // Recover on the file chosen in the file dialog: the one message it ends with.
    std::string RecoverMessage(const std::string& chosen) {
        prompts.messages.clear();
        prompts.fileAnswers = {chosen};
        dlg().SendMessage(WM_SYSCOMMAND, IDM_RECOVER);
        EXPECT_EQ(prompts.messages.size(), 1u);
        return prompts.messages.empty() ? std::string() : prompts.messages.back().text;
    }
    std::uint32_t StartBlock(std::size_t index) {
        std::string reason;
        return msf::SessionFile::Open(msf::OpenBlockFile(card, msf::Access::Read, &reason)).session(index).startBlock;
    }
};

TEST_F(RecoverCommandTest, TheSystemMenuItemComesAfterTheSessionHistoryAndTheArchiveFolder) {
    HMENU hMenu = ::GetSystemMenu(dlg().m_hWnd, FALSE);
    const int nLast = ::GetMenuItemCount(hMenu) - 1;
    EXPECT_EQ(::GetMenuItemID(hMenu, nLast), static_cast<UINT>(IDM_RECOVER));
    EXPECT_EQ(::GetMenuItemID(hMenu, nLast - 1), static_cast<UINT>(IDM_ARCHIVE_FOLDER));
    EXPECT_EQ(::GetMenuItemID(hMenu, nLast - 2), static_cast<UINT>(IDM_HISTORY));
    char text[64] = "";
    ::GetMenuStringA(hMenu, IDM_RECOVER, text, sizeof text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(text), "Recover sessions from a file\x85");
    // Cancelled in the file dialog: nothing happens.
    dlg().SendMessage(WM_SYSCOMMAND, IDM_RECOVER);
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_TRUE(prompts.fileDialogs[0].open);
    EXPECT_EQ(prompts.fileDialogs[0].filter, "Compact Flash files (.msf)|*.msf");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(archive));
}

// A card with one damaged record: every other session goes into a new archive file, and
// the message names the damaged one.
TEST_F(RecoverCommandTest, SavesEveryIntactSessionIntoANewArchiveFileAndNamesTheDamagedOne) {
    const std::uint32_t third = StartBlock(2);
    {
        std::fstream f(card, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff{third} * 512);
        f.put('X');
    }
    const std::string message = RecoverMessage(card);
    const std::vector<std::string> files = ArchiveFilesIn(archive);
    ASSERT_EQ(files.size(), 1u);
    const std::string made = msf::JoinPath(archive, files[0]);
    EXPECT_EQ(message, std::to_string(sessions - 1) + " sessions of this file were saved in the archive.\n\nArchive file: " +
                           made + "\n\n1 session is damaged and could not be saved:\nsession 3 at block " +
                           std::to_string(third) + ": no session record");
    EXPECT_EQ(prompts.messages[0].caption, "Recover sessions from a file\x85");
    std::vector<std::size_t> others = FirstSessions(sessions);
    others.erase(others.begin() + 2);
    std::string reason;
    const msf::SessionFile saved =
        msf::SessionFile::Open(msf::OpenBlockFile(made, msf::Access::Read, &reason), msf::Rollback::Refused);
    EXPECT_EQ(saved.SessionCount(), sessions - 1);

    // Recovered again: all of them are in the archive already, and no file is made.
    EXPECT_EQ(RecoverMessage(card).rfind(std::to_string(sessions - 1) + " sessions of this file were saved in the archive. " +
                                             std::to_string(sessions - 1) + " of them were already there.\n\n1 session",
                                         0),
              0u);
    EXPECT_EQ(ArchiveFilesIn(archive).size(), 1u);
}

TEST_F(RecoverCommandTest, AFileWithNothingReadableSavesNothingAndAFailureIsTold) {
    const std::string junk = scratch.Path("junk.msf");
    std::ofstream(junk, std::ios::binary) << std::string(8192, 'x');
    EXPECT_EQ(RecoverMessage(junk), "This file holds no session that can be read. Nothing was saved.");
    EXPECT_FALSE(std::filesystem::exists(archive));
    const std::string empty = scratch.Path("empty.msf");
    std::ofstream(empty, std::ios::binary).flush();
    EXPECT_EQ(RecoverMessage(empty), "The sessions could not be recovered:\n" + empty + ": the file is empty");
}

}  // namespace
