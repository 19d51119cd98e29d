// The archive on the real CFUtility.exe: Delete All archives the card before emptying
// it, and the archive file then opens with FIND like any card, with the same sessions and
// the same details, and is never emptied.
#include "UtilityTest.h"

#include "BuiltFiles.h"
#include "res/resource.h"

using namespace windriver;

namespace {
// What the window shows of each session in turn: its row, title, script and channels.
std::vector<Rows> EverySessionShown(HWND hMain) {
    std::vector<Rows> shown;
    const Rows rows = ListRows(hMain, IDC_SESSION_LIST, 8);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        EXPECT_TRUE(RemoteListView(::GetDlgItem(hMain, IDC_SESSION_LIST)).Select(i));
        const std::string title = "Session #" + std::to_string(i + 1) + ":";
        EXPECT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_TITLE).rfind(title, 0) == 0; }));
        shown.push_back({rows[static_cast<size_t>(i)], {ItemText(hMain, IDC_SESSION_TITLE)}});
        for (int nList : {IDC_SCRIPT_LIST, IDC_CHANNEL_A_LIST, IDC_CHANNEL_B_LIST})
            for (const auto& row : IsItemShown(hMain, nList) ? ListRows(hMain, nList, 6) : Rows{{"(hidden)"}})
                shown.back().push_back(row);
    }
    return shown;
}

// Answers the message box of this caption that comes next; its text.
std::string AnswerMessage(const std::string& caption, DWORD pid, int nAnswer) {
    HWND hBox = WaitForWindowWith(caption.c_str(), pid, kMessageBoxTextId);
    if (!hBox)
        return "(no message " + caption + ")";
    const std::string text = MessageBoxText(hBox);
    PressButton(hBox, nAnswer);
    EXPECT_TRUE(WaitUntilGone(hBox));
    return text;
}

TEST_F(EndToEndTest, DeleteAllArchivesTheCardAndTheArchiveOpensWithTheSameSessions) {
    HWND hMain = StartOnTheClinicCard();
    ASSERT_TRUE(hMain) << "the utility did not come up with the clinic card's sessions";
    const std::vector<Rows> onCard = EverySessionShown(hMain);

    const std::string deleteCaption = ModuleString(0, IDS_DELETE_ALL);
    PressButton(hMain, IDC_DELETE_ALL_BUTTON);
    EXPECT_EQ(ModuleString(0, IDS_DELETE_CONFIRM), AnswerMessage(deleteCaption, pid(), IDYES));
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "0"; }));
    EXPECT_EQ(0, Msftool("verify", {"E:\\Clinic.msf"}));

    WIN32_FIND_DATAA found;
    const std::string archiveFolder = m_app.path() + "\\archive\\";
    HANDLE hFind = ::FindFirstFileA((archiveFolder + "*.msf").c_str(), &found);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE) << "no archive file";
    const std::string archive = archiveFolder + found.cFileName;
    EXPECT_FALSE(::FindNextFileA(hFind, &found)) << "a second archive file";
    ::FindClose(hFind);
    EXPECT_NE(::GetFileAttributesA(archive.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(0, Msftool("verify", {archive}));

    PressButton(hMain, IDC_FIND_BUTTON);
    HWND hOpen = WaitForShownWindow("Open", pid());
    ASSERT_TRUE(hOpen) << "the open dialog did not come";
    ChooseInFileDialog(hOpen, archive);
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "3"; }));
    EXPECT_EQ(archive, ItemText(hMain, IDC_FILE_NAME));
    EXPECT_EQ(onCard, EverySessionShown(hMain));

    // The archive is refused before any question, and archiving it again adds nothing.
    PressButton(hMain, IDC_DELETE_ALL_BUTTON);
    EXPECT_EQ(ModuleString(0, IDS_ARCHIVE_REFUSED), AnswerMessage(deleteCaption, pid(), IDOK));
    ::PostMessageA(hMain, WM_SYSCOMMAND, IDM_ARCHIVE_CARD, 0);
    EXPECT_EQ("All 3 sessions on this card were already archived.",
              AnswerMessage(ModuleString(0, IDS_ARCHIVE_CARD), pid(), IDOK));
    EXPECT_EQ(ItemText(hMain, IDC_SESSION_COUNT), "3");
    EXPECT_EQ(0, Msftool("verify", {archive}));

    AskToClose(hMain);
    EXPECT_TRUE(m_utility->WaitForExit(10000));
}
}  // namespace
