// The session history on the real CFUtility.exe: opened from the system menu, modal over
// the main window, it lists the open card's sessions newest first, and after the card is
// archived and emptied the archive's.
#include "UtilityTest.h"

#include "res/resource.h"

#include <algorithm>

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
}  // namespace
