// The real CFUtility.exe, started as the user starts it and driven from this process by
// window messages only, on cards made with msftool: E: of the test prefix is a
// removable drive whose card is a folder (scripts/test).
#include "RemoteWindows.h"
#include "UtilityProcess.h"
#include "res/resource.h"
#include "shell/Language.h"
#include "support/LanguageModules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <vector>

using namespace windriver;

namespace {
const char kLanguageDialogCaption[] = "Quillmark Ltd";
constexpr int kFileDialogNameEdit = 0x480;  // edt1 of the common file dialog
constexpr int kFileDialogNameCombo = 0x47C;  // cmb13, where the dialog has one

using Rows = std::vector<std::vector<std::string>>;

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text of a built language module, as the utility shows it in that language.
std::string ModuleString(int nLanguage, UINT nId) {
    std::string path = BuildFolder() + "lang\\";
    path += static_cast<const char*>(g_strLangModule[nLanguage]);
    HMODULE hModule = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    char text[1024] = "";
    if (hModule) {
        ::LoadStringA(hModule, nId, text, sizeof text);
        ::FreeLibrary(hModule);
    }
    return text;
}

std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

// Runs msftool with a command and its file arguments.
int Msftool(const char* command, std::initializer_list<std::string> files) {
    std::string line = Quoted(BuildFolder() + "tools\\msftool\\msftool.exe");
    line += ' ';
    line += command;
    for (const std::string& file : files)
        line += ' ' + Quoted(file);
    return RunCommand(line);
}

Rows ListRows(const RemoteListView& list, int nColumns) {
    Rows rows(static_cast<size_t>(list.RowCount()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < nColumns; ++c)
            rows[r].push_back(list.Text(static_cast<int>(r), c));
    return rows;
}

Rows ListRows(HWND hDlg, int nId, int nColumns) { return ListRows(RemoteListView(::GetDlgItem(hDlg, nId)), nColumns); }

// A shown window of the utility with this caption that holds the control nId: the export
// dialog and the export's message box share their caption.
HWND WaitForWindowWith(const char* caption, DWORD pid, int nId) {
    HWND hWnd = nullptr;
    WaitUntil([&] { return (hWnd = FindShownWindow(caption, pid)) != nullptr && ::GetDlgItem(hWnd, nId); });
    return hWnd && ::GetDlgItem(hWnd, nId) ? hWnd : nullptr;
}

bool WaitUntilGone(HWND hWnd) {
    return WaitUntil([&] { return !::IsWindow(hWnd) || !::IsWindowVisible(hWnd); });
}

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

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::GetDriveTypeA("E:\\") != DRIVE_REMOVABLE)
            GTEST_SKIP() << "E: is not a removable drive in this prefix (scripts/test sets it up)";
        // No other card of the prefix may hold a session file: the scan takes the first.
        for (const char* root : {"E:\\", "F:\\"})
            RemoveSessionFiles(root);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kUtilityProfileKey);
    }
    void TearDown() override {
        RemoveSessionFiles("E:\\");
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kUtilityProfileKey);
    }

    // Starts the utility and waits for its main window.
    HWND StartUtility() {
        m_utility = std::make_unique<UtilityProcess>(m_app);
        if (!m_utility->started())
            return nullptr;
        return WaitForShownWindow(ModuleString(0, IDS_APP_TITLE).c_str(), m_utility->pid());
    }

    DWORD pid() const { return m_utility->pid(); }

    AppFolder m_app;
    std::unique_ptr<UtilityProcess> m_utility;
};

TEST_F(EndToEndTest, OpenSelectExportFindDeleteAllAndClose) {
    ASSERT_EQ(0, Msftool("build", {TestProgramFolder() + "card_clinic.json", "E:\\Clinic.msf"}));
    SetUtilityLanguageIndex(0);
    HWND hMain = StartUtility();
    ASSERT_TRUE(hMain) << "the main window did not come";

    // Open: the scan finds the card's file; the list shows its sessions.
    PressButton(hMain, IDC_OPEN_BUTTON);
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "3"; }));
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
    const int nNameBox = ::GetDlgItem(hOpen, kFileDialogNameCombo) ? kFileDialogNameCombo : kFileDialogNameEdit;
    SetItemText(hOpen, nNameBox, homeCard);
    PressButton(hOpen, IDOK);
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
