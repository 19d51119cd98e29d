// The session history on the real CFUtility.exe: opened from the system menu, modal over
// the main window, it lists the open card's sessions newest first, and after the card is
// archived and emptied the archive's, which stays where it is whatever folder the
// utility starts in.
#include "res/resource.h"
#include "sessionstore/msf/Folder.h"
#include "sessionstore/msf/Win32Text.h"
#include "tests/e2e/UtilityTest.h"

#include <shlobj.h>

#include <algorithm>
#include <filesystem>

using namespace windriver;

namespace {
// Opens the history from the system menu; its list's date cells, then closes it.
std::vector<std::string> HistoryDates(HWND hMain, DWORD pid) {
    ::PostMessageA(hMain, WM_SYSCOMMAND, IDM_HISTORY, 0);
    HWND hHistory = WaitForWindowWith(ModuleString(0, IDS_HISTORY).c_str(), pid, IDC_HISTORY_LIST);
    if (!hHistory)
        return {"(the history did not come)"};
    EXPECT_EQ(hMain, ::GetWindow(hHistory, GW_OWNER));
    EXPECT_FALSE(::IsWindowEnabled(hMain));
    // It reads the files once shown: its list is filled when the reading's button goes.
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(::GetDlgItem(hHistory, IDC_HISTORY_STOP_READING)); }));
    std::vector<std::string> dates;
    for (const auto& row : ListRows(hHistory, IDC_HISTORY_LIST, 12))
        dates.push_back(row[0]);
    EXPECT_EQ(ItemText(hHistory, IDC_HISTORY_COUNT), std::to_string(dates.size()) + " sessions listed");
    PressButton(hHistory, IDCANCEL);
    EXPECT_TRUE(WaitUntilGone(hHistory));
    return dates;
}

TEST_F(EndToEndTest, TheHistoryListsTheCardAndThenTheArchive) {
    HWND hMain = StartOnTheClinicCard();
    ASSERT_TRUE(hMain) << "the utility did not come up with the clinic card's sessions";
    std::vector<std::string> onCard;
    for (const auto& row : ListRows(hMain, IDC_SESSION_LIST, 8))
        onCard.push_back(row[1]);
    std::reverse(onCard.begin(), onCard.end());  // the card holds them oldest first
    EXPECT_EQ(HistoryDates(hMain, pid()), onCard);

    PressButton(hMain, IDC_DELETE_ALL_BUTTON);
    HWND hConfirm = WaitForWindowWith(ModuleString(0, IDS_DELETE_ALL).c_str(), pid(), kMessageBoxTextId);
    ASSERT_TRUE(hConfirm);
    PressButton(hConfirm, IDYES);
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "0"; }));
    EXPECT_EQ(HistoryDates(hMain, pid()), onCard);

    AskToClose(hMain);
    EXPECT_TRUE(m_utility->WaitForExit(10000));
}
// The archive folder of a first start, in the prefix's own Documents (scripts/lib.sh).
std::string DocumentsArchive() {
    PWSTR pszPath = nullptr;
    if (FAILED(::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &pszPath)))
        return "(no Documents folder)";
    std::string documents = msf::Narrow(pszPath);
    ::CoTaskMemFree(pszPath);
    return documents + "\\Tenvora Orvexa Archive";
}

void RemoveArchive(const std::string& folder) {
    std::error_code ignored;
    for (const std::string& name : msf::ListFiles(folder, nullptr).value_or(std::vector<std::string>{}))
        msf::SetReadOnly(msf::JoinPath(folder, name), false, nullptr);
    std::filesystem::remove_all(folder, ignored);
}

TEST_F(EndToEndTest, StartedFromAnotherFolderItArchivesIntoTheSameArchiveAndListsTheSameHistory) {
    SetUtilityArchiveFolder(std::nullopt);  // a first start: the utility chooses
    const std::string archive = DocumentsArchive();
    RemoveArchive(archive);
    HWND hMain = StartOnTheClinicCard();
    ASSERT_TRUE(hMain) << "the utility did not come up with the clinic card's sessions";
    const std::string caption = ModuleString(0, IDS_ARCHIVE_CARD);
    ::PostMessageA(hMain, WM_SYSCOMMAND, IDM_ARCHIVE_CARD, 0);
    EXPECT_EQ(AnswerMessage(caption, pid(), IDOK).rfind("3 sessions archived", 0), 0u);
    const std::vector<std::string> history = HistoryDates(hMain, pid());
    EXPECT_EQ(history.size(), 3u);
    AskToClose(hMain);
    EXPECT_TRUE(m_utility->WaitForExit(10000));
    EXPECT_EQ(UtilityArchiveFolder(), archive);
    const auto files = msf::ListFiles(archive, nullptr);
    ASSERT_TRUE(files && files->size() == 1) << archive;

    const AppFolder elsewhere;
    hMain = StartUtility(elsewhere);
    ASSERT_TRUE(hMain);
    PressButton(hMain, IDC_OPEN_BUTTON);
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "3"; }));
    ::PostMessageA(hMain, WM_SYSCOMMAND, IDM_ARCHIVE_CARD, 0);
    EXPECT_EQ(AnswerMessage(caption, pid(), IDOK), "All 3 sessions on this card were already archived.");
    EXPECT_EQ(HistoryDates(hMain, pid()), history);
    AskToClose(hMain);
    EXPECT_TRUE(m_utility->WaitForExit(10000));
    EXPECT_EQ(msf::ListFiles(archive, nullptr), files);
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path() + "\\archive"));
    RemoveArchive(archive);
}
}  // namespace
