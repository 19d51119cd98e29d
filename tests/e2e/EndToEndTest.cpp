// The real CFUtility.exe, started as the user starts it and driven from this process by
// window messages only: the main paths, from opening a card to closing it, and the
// language question of the first start.
#include "res/resource.h"
#include "tests/e2e/UtilityTest.h"
#include "tests/support/BuiltFiles.h"

#include <fstream>

using namespace windriver;

namespace {
// The sessions of card_clinic.json as the session list shows them.
const Rows kClinicRows = {
    {"1", "2026 Jan 08 09:15:40", "00:05:53", "AM", "1012", "EMG Biofeedback", "Pelvic floor - strength", "OX-00123"},
    {"2", "2026 Jan 08 10:32:05", "00:09:06", "JD", "1027", "EMG Biofeedback", "Endurance 10/10", "OX-00123"},
    {"3", "2026 Jan 14 14:02:51", "00:07:00", "KL", "1033", "EMG Biofeedback", "Line graph open session", "OX-00123"},
};
// And those of card_home.json, whose first session comes from another device.
const Rows kHomeRows = {
    {"1", "2026 Feb 19 16:03:55", "00:15:03", "??", "??", "Kestrin5 Orvexa", "Session type not supported", "CB-004512"},
    {"2", "2026 Mar 12 14:22:39", "00:04:18", "KL", "1033", "EMG Biofeedback", "Fast flicks 1/2", "OX-00123"},
};

TEST_F(EndToEndTest, OpenSelectExportFindDeleteAllAndClose) {
    // Open: the scan finds the card's file; the list shows its sessions.
    HWND hMain = StartOnTheClinicCard();
    ASSERT_TRUE(hMain) << "the utility did not come up with the clinic card's sessions";
    EXPECT_EQ("e:\\Clinic.msf", ItemText(hMain, IDC_FILE_NAME));
    EXPECT_EQ(ModuleString(0, IDS_CLOSE_FILE), ItemText(hMain, IDC_OPEN_BUTTON));
    EXPECT_EQ(kClinicRows, ListRows(hMain, IDC_SESSION_LIST, 8));

    // Select the two-channel script session: title, script and both channels.
    ASSERT_TRUE(RemoteListView(::GetDlgItem(hMain, IDC_SESSION_LIST)).Select(1));
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_TITLE) == "Session #2: Endurance 10/10 "; }))
        << ItemText(hMain, IDC_SESSION_TITLE);
    EXPECT_EQ((Rows{{"1", "Pre-baseline", "1", "60s"},
                    {"2", "Work/Rest", "12", "10s/10s"},
                    {"3", "Endurance", "1", "30s"},
                    {"4", "Post-baseline", "1", "60s"}}),
              ListRows(hMain, IDC_SCRIPT_LIST, 4));
    EXPECT_EQ((Rows{{"1", "Pre-baseline", "--", "--", "--", "--"},
                    {"2", "Work", "1.3", "42.1", "22.6", "4.0"},
                    {"2", "Rest", "1.0", "6.7", "3.7", "1.2"},
                    {"3", "Endurance", "1.6", "25.7", "13.6", "3.5"},
                    {"4", "Post-baseline", "--", "--", "--", "--"}}),
              ListRows(hMain, IDC_CHANNEL_A_LIST, 6));
    EXPECT_EQ(5, RemoteListView(::GetDlgItem(hMain, IDC_CHANNEL_B_LIST)).RowCount());
    EXPECT_EQ("Channel A", ItemText(hMain, IDC_CHANNEL_A_LABEL));
    EXPECT_EQ("Channel B", ItemText(hMain, IDC_CHANNEL_B_LABEL));

    // Export as HTML without opening it: the message names the file, which holds the report.
    PressButton(hMain, IDC_EXPORT_BUTTON);
    HWND hExport = WaitForWindowWith("Export", pid(), IDC_FORMAT_COMBO);
    ASSERT_TRUE(hExport) << "the export dialog did not come";
    SelectComboEntry(hExport, IDC_FORMAT_COMBO, 2);
    SetItemText(hExport, IDC_CLIENT_NAME, "Jo Smith");
    SetCheck(hExport, IDC_OPEN_FILE_CHECK, false);
    const std::string reportPath = m_app.path() + "\\export\\" + ItemText(hExport, IDC_EXPORT_FILE_NAME) + ".html";
    PressButton(hExport, IDOK);
    HWND hSaved = WaitForWindowWith("Export", pid(), kMessageBoxTextId);
    ASSERT_TRUE(hSaved) << "no message after the export";
    std::string savedText = "Your report has been generated and saved to ";
    savedText += Quoted(reportPath) + ".";
    EXPECT_EQ(savedText, MessageBoxText(hSaved));
    PressButton(hSaved, IDOK);
    ASSERT_TRUE(WaitUntilGone(hSaved));
    const std::string report = ReadWholeFile(reportPath);
    EXPECT_EQ(ReadWholeFile(TestProgramFolder() + "expected_report.html"), report);
    if (HasFailure())  // kept for a look: the application folder goes with the test
        std::ofstream(TestProgramFolder() + "actual_report.html", std::ios::binary) << report;

    // Find: another card's file, typed into the open dialog.
    const std::string homeCard = m_app.path() + "\\Home card.msf";
    ASSERT_EQ(0, Msftool("build", {TestProgramFolder() + "card_home.json", homeCard}));
    PressButton(hMain, IDC_FIND_BUTTON);
    HWND hOpen = WaitForShownWindow("Open", pid());
    ASSERT_TRUE(hOpen) << "the open dialog did not come";
    ChooseInFileDialog(hOpen, homeCard);
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_FILE_NAME) == homeCard; }));
    EXPECT_EQ("1", ItemText(hMain, IDC_SESSION_COUNT));  // the other device's session is not counted
    EXPECT_EQ(kHomeRows, ListRows(hMain, IDC_SESSION_LIST, 8));

    // Delete all: No keeps the sessions, Yes empties the file.
    const std::string deleteCaption = ModuleString(0, IDS_DELETE_ALL);
    for (const int nAnswer : {IDNO, IDYES}) {
        PressButton(hMain, IDC_DELETE_ALL_BUTTON);
        HWND hAsk = WaitForWindowWith(deleteCaption.c_str(), pid(), kMessageBoxTextId);
        ASSERT_TRUE(hAsk) << "no question before deleting";
        EXPECT_EQ(ModuleString(0, IDS_DELETE_CONFIRM), MessageBoxText(hAsk));
        PressButton(hAsk, nAnswer);
        ASSERT_TRUE(WaitUntilGone(hAsk));
        if (nAnswer == IDNO) {
            EXPECT_EQ(kHomeRows, ListRows(hMain, IDC_SESSION_LIST, 8));
        }
    }
    EXPECT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "0"; }));
    EXPECT_EQ(0, RemoteListView(::GetDlgItem(hMain, IDC_SESSION_LIST)).RowCount());
    EXPECT_EQ(0, Msftool("verify", {homeCard}));

    // Close: back to the no-file state.
    PressButton(hMain, IDC_OPEN_BUTTON);
    EXPECT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_FILE_NAME) == ModuleString(0, IDS_NO_FILE_OPENED); }));
    EXPECT_FALSE(IsItemShown(hMain, IDC_SESSION_LIST));
    EXPECT_TRUE(IsItemShown(hMain, IDC_CREATE_BUTTON));
    AskToClose(hMain);
    EXPECT_TRUE(m_utility->WaitForExit(10000));
}

TEST_F(EndToEndTest, FirstStartAsksForTheLanguageAndTheButtonSwitchesIt) {
    m_utility = std::make_unique<UtilityProcess>(m_app);
    ASSERT_TRUE(m_utility->started());
    HWND hAsk = WaitForShownWindow(kLanguageDialogCaption, pid());
    ASSERT_TRUE(hAsk) << "no language question on the first start";
    EXPECT_EQ("Fran\xE7" "ais", ComboEntry(hAsk, IDC_LANGUAGE_COMBO, 1));
    PressButton(hAsk, IDOK);  // the first entry, English, is preselected
    HWND hMain = WaitForShownWindow(ModuleString(0, IDS_APP_TITLE).c_str(), pid());
    ASSERT_TRUE(hMain) << "the main window did not come";
    EXPECT_EQ(std::optional<DWORD>(0), UtilityLanguageIndex());

    PressButton(hMain, IDC_LANGUAGE_BUTTON);
    HWND hChoose = WaitForShownWindow(kLanguageDialogCaption, pid());
    ASSERT_TRUE(hChoose);
    SelectComboEntry(hChoose, IDC_LANGUAGE_COMBO, 1);
    PressButton(hChoose, IDOK);
    const std::string frenchTitle = ModuleString(1, IDS_APP_TITLE);
    ASSERT_NE(frenchTitle, ModuleString(0, IDS_APP_TITLE));
    ASSERT_TRUE(WaitUntil([&] { return WindowText(hMain) == frenchTitle; })) << WindowText(hMain);
    EXPECT_EQ(ModuleString(1, IDS_OPEN_FILE), ItemText(hMain, IDC_OPEN_BUTTON));
    EXPECT_EQ(ModuleString(1, IDS_CREATE_FILE), ItemText(hMain, IDC_CREATE_BUTTON));
    EXPECT_EQ(ModuleString(1, IDS_NO_FILE_OPENED), ItemText(hMain, IDC_FILE_NAME));
    EXPECT_EQ(std::optional<DWORD>(1), UtilityLanguageIndex());
}
}  // namespace
