/*
 * Drives the real utility from the outside: session files are built with msftool, buttons are
 * pressed and lists read through window handles. The utility answers in its own time, so a step
 * that depends on it ends in a wait that can fail. SetUp clears the cards and the profile first,
 * so the scan behind StartOnTheClinicCard meets just the file built there. StartUtility creates
 * m_utility, and pid() may be called only after that.
 */
#include "tests/e2e/UtilityTest.h"

#include "res/resource.h"
#include "shell/Language.h"
#include "tests/support/BuiltFiles.h"

#include <fstream>
#include <sstream>

using namespace windriver;

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ModuleString(int nLanguage, UINT nId) {
    std::string path = BuildFolder() + "lang\\";
    path += static_cast<const char*>(g_strLangModule[nLanguage]);
    // As a data file the module gives up its resources without any of its code being run.
    HMODULE hModule = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // Stays empty when the module does not load, so the caller gets an empty text and no error.
    char text[1024] = "";
    if (hModule) {
        ::LoadStringA(hModule, nId, text, sizeof text);
        ::FreeLibrary(hModule);
    }
    return text;
}

// A quote inside the text is not escaped; a Windows file name cannot hold one.
std::string Quoted(const std::string& text) {
    std::string quoted(1, '"');
    quoted += text;
    quoted += '"';
    return quoted;
}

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

HWND WaitForWindowWith(const char* caption, DWORD pid, int nId) {
    HWND hWnd = nullptr;
    WaitUntil([&] { return (hWnd = FindShownWindow(caption, pid)) != nullptr && ::GetDlgItem(hWnd, nId); });
    // hWnd is the last window found, which after a timeout may have the right caption but lack the
    // control, so the control is looked up once more.
    return hWnd && ::GetDlgItem(hWnd, nId) ? hWnd : nullptr;
}

bool WaitUntilGone(HWND hWnd) {
    return WaitUntil([&] { return !::IsWindow(hWnd) || !::IsWindowVisible(hWnd); });
}

void ChooseInFileDialog(HWND hDialog, const std::string& path) {
    const int nNameBox = ::GetDlgItem(hDialog, kFileDialogNameCombo) ? kFileDialogNameCombo : kFileDialogNameEdit;
    SetItemText(hDialog, nNameBox, path);
    PressButton(hDialog, IDOK);
}

std::string AnswerMessage(const std::string& caption, DWORD pid, int nAnswer) {
    HWND hBox = WaitForWindowWith(caption.c_str(), pid, kMessageBoxTextId);
    if (!hBox)
        return "(no message " + caption + ")";
    // Read before the button is pressed, because the text goes with the box.
    const std::string text = MessageBoxText(hBox);
    PressButton(hBox, nAnswer);
    EXPECT_TRUE(WaitUntilGone(hBox));
    return text;
}

void EndToEndTest::SetUp() {
    if (::GetDriveTypeA("E:\\") != DRIVE_REMOVABLE)
        GTEST_SKIP() << "E: is not a removable drive in this prefix (scripts/test sets it up)";
    // No other card of the prefix may hold a session file: the scan takes the first.
    for (const char* root : {"E:\\", "F:\\"})
        RemoveSessionFiles(root);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kUtilityProfileKey);
    // Keeps archives in this test's own folder instead of the one the utility chooses on a first
    // start.
    SetUtilityArchiveFolder(m_app.path() + "\\archive");
}

void EndToEndTest::TearDown() {
    RemoveSessionFiles("E:\\");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kUtilityProfileKey);
}

HWND EndToEndTest::StartUtility() { return StartUtility(m_app); }

HWND EndToEndTest::StartUtility(const AppFolder& folder) {
    // A second start replaces the first object only after the new process was created, so a test
    // closes the running utility before it starts another.
    m_utility = std::make_unique<UtilityProcess>(folder);
    if (!m_utility->started())
        return nullptr;
    return WaitForShownWindow(ModuleString(0, IDS_APP_TITLE).c_str(), m_utility->pid());
}

HWND EndToEndTest::StartOnTheClinicCard() {
    if (Msftool("build", {TestProgramFolder() + "card_clinic.json", "E:\\Clinic.msf"}) != 0)
        return nullptr;
    // Stored before the start, as otherwise the language question of a first start would come up
    // ahead of the main window.
    SetUtilityLanguageIndex(0);
    HWND hMain = StartUtility();
    if (!hMain)
        return nullptr;
    PressButton(hMain, IDC_OPEN_BUTTON);
    return WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "3"; }) ? hMain : nullptr;
}
