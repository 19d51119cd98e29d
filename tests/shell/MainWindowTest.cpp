/*
 * Drives the real main window through its start, its texts, its session list and its language
 * button. A test installs modules, settles the language with ChooseInterfaceLanguage and only then
 * builds a MainWindow, since the window takes its texts from the language settled before it.
 * Dialog actions are registered before the button press that opens the dialog. With several
 * modules a valid index is stored first, so that start-up asks nothing.
 */
#include "res/resource.h"
#include "shell/SessionListColumns.h"
#include "tests/support/BuiltFiles.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ShellTest.h"

#include <vector>

namespace {
// Unregisters the built session store for one test and registers it again afterwards.
class StoreUnregistered {
public:
    // The library stays loaded for the object's whole life, because the destructor needs its other
    // entry point to register the store again.
    StoreUnregistered() : m_dll(::LoadLibraryW(BuiltServerPath().c_str())) {
        Call("DllUnregisterServer");
    }
    ~StoreUnregistered() {
        Call("DllRegisterServer");
        ::FreeLibrary(m_dll);
    }

private:
    void Call(const char* name) {
        auto fn = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(reinterpret_cast<void*>(::GetProcAddress(m_dll, name)));
        // The assertion leaves only this helper: a missing entry point is recorded as a failure
        // and is not called, but the test goes on.
        ASSERT_NE(fn, nullptr) << name;
        fn();
    }
    HMODULE m_dll;
};
}  // namespace

TEST_F(ShellTest, WithoutARegisteredStoreOneMessageThenTheNoFileState) {
    // Declared first and so destroyed last: the store is registered again only after the window is
    // gone. It must also precede the window, whose creation is what runs into the missing store.
    StoreUnregistered unregistered;
    InstalledLanguages languages{0};
    ChooseInterfaceLanguage();
    MainWindow w;
    // Stops here unless there is exactly one message, so that the reads of messages[0] below have
    // an element.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "CHVKSessionMgr object creation failed!");
    EXPECT_EQ(prompts.messages[0].caption, "Error...");
    EXPECT_EQ(prompts.messages[0].type, 0x30u);
    EXPECT_FALSE(g_pSessionMgr);
    EXPECT_FALSE(w.dlg.m_bFileOpen);
    EXPECT_TRUE(w.Shown(IDC_OPEN_BUTTON));
}

TEST_F(ShellTest, TheNoFileStateShowsOnlyItsControls) {
    // Two modules are needed because the language button, listed among the shown controls, stays
    // hidden with fewer.
    InstalledLanguages languages{0, 1};
    StoreLanguageIndex(0);
    ChooseInterfaceLanguage();
    MainWindow w;
    const int shown[] = {IDOK, IDC_OPEN_BUTTON, IDC_CREATE_BUTTON, IDC_PICTURE, IDC_WELCOME_TEXT, IDC_LANGUAGE_BUTTON};
    const int hidden[] = {IDC_FILE_NAME, IDC_SESSION_COUNT_LABEL, IDC_SESSION_COUNT, IDC_SESSION_LIST,
                          IDC_FIND_BUTTON, IDC_FIND_PROMPT, IDC_MEMORY_BAR, IDC_DELETE_ALL_BUTTON,
                          IDC_MEMORY_TEXT, IDC_SESSION_TITLE, IDC_SCRIPT_LABEL, IDC_SCRIPT_LIST,
                          IDC_CHANNEL_A_LIST, IDC_EXPORT_BUTTON, IDC_CHANNEL_B_LIST, IDC_CHANNEL_A_LABEL,
                          IDC_CHANNEL_B_LABEL, IDC_INSTRUCTIONS_TEXT};
    for (int id : shown)
        EXPECT_TRUE(w.Shown(id)) << id;
    for (int id : hidden)
        EXPECT_FALSE(w.Shown(id)) << id;
    // The export button is hidden and disabled as well; the loop above checks only the first.
    EXPECT_FALSE(w.Enabled(IDC_EXPORT_BUTTON));
    EXPECT_FALSE(w.dlg.m_bFileOpen);
    // With FALSE as its first argument PBM_GETRANGE returns the upper limit, so the bar runs up to
    // 100.
    EXPECT_EQ(::SendMessageA(w.Control(IDC_MEMORY_BAR), PBM_GETRANGE, FALSE, 0), 100);
}

TEST_F(ShellTest, TheLanguageButtonShowsOnlyWithSeveralModules) {
    for (auto installed : {std::vector<int>{}, std::vector<int>{3}, std::vector<int>{0, 4}}) {
        // Built anew in each pass, like the window, so that one set of modules does not carry over
        // into the next. The window, declared later, goes first.
        InstalledLanguages languages;
        for (int i : installed)
            languages.Install(i);
        // Storing the first installed index keeps the two-module pass free of a dialog: for {0, 4}
        // it is 0, which is valid.
        StoreLanguageIndex(installed.empty() ? -1 : installed[0]);
        ChooseInterfaceLanguage();
        MainWindow w;
        EXPECT_EQ(w.Shown(IDC_LANGUAGE_BUTTON), installed.size() > 1) << installed.size() << " modules";
    }
}

TEST_F(ShellTest, EnglishTextsArePutOnEveryControl) {
    InstalledLanguages languages{0};
    ChooseInterfaceLanguage();
    MainWindow w;
    // Id 0 stands for the window's own title; the other ids are controls.
    const struct { int id; const char* text; } cases[] = {
        {0, "Tenvora Orvexa Compact Flash Utility (ALPHA version)"},
        {IDOK, "EXIT"},
        {IDC_OPEN_BUTTON, "OPEN COMPACT FLASH FILE"},
        {IDC_FILE_NAME, "No Compact Flash File (*.msf) opened"},
        {IDC_SESSION_COUNT_LABEL, "Number of Tenvora Orvexa Sessions:"},
        {IDC_FIND_BUTTON, "FIND"},
        {IDC_FIND_PROMPT, "If the filename above is wrong, please click here: "},
        {IDC_DELETE_ALL_BUTTON, "Delete All Sessions"},
        {IDC_SCRIPT_LABEL, "Script Settings:"},
        {IDC_EXPORT_BUTTON, ">> Export"},
        {IDC_CHANNEL_A_LABEL, "Channel A"},
        {IDC_CHANNEL_B_LABEL, "Channel B"},
        {IDC_CREATE_BUTTON, "CREATE COMPACT FLASH FILE"},
        {IDC_LANGUAGE_BUTTON, "SELECT LANGUAGE"},
        {IDC_WELCOME_TEXT, "Welcome to Tenvora Orvexa Compact Flash Utility (ALPHA version).\n\nBefore starting "
                           "recording into your Compact Flash, please prepare it, clicking on \"CREATE COMPACT "
                           "FLASH FILE\" and following the instructions."},
        {IDC_INSTRUCTIONS_TEXT, "Instructions:\nSelect a session in the list and click on \">> Export\" to "
                                "generate the report."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w.Text(c.id), c.text) << c.id;
    EXPECT_EQ(w.AboutItem(), "About Tenvora Orvexa Compact Flash Utility");
}

TEST_F(ShellTest, SessionListColumnsFollowTheClientWidth) {
    InstalledLanguages languages{0};
    ChooseInterfaceLanguage();
    MainWindow w;
    CListCtrl& list = w.dlg.m_lcSessions;
    const char* headings[] = {"", "Date and Time", "Duration", "Initials", "ID", "Type", "Script / Open Session",
                              "Device S/N"};
    const int formats[] = {LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_CENTER, LVCFMT_CENTER,
                           LVCFMT_LEFT, LVCFMT_LEFT, LVCFMT_CENTER};
    // A client rectangle starts at 0, so rc.right is the width that the expected column widths are
    // worked out from.
    RECT rc;
    list.GetClientRect(&rc);
    const auto widths = SessionListColumnWidths(rc.right);
    for (int i = 0; i < SESSION_LIST_COLUMNS; ++i) {
        CString heading;
        int format = 0, width = 0;
        ASSERT_TRUE(list.GetColumn(i, heading, format, width)) << i;
        EXPECT_STREQ(heading, headings[i]);
        EXPECT_EQ(width, widths[static_cast<size_t>(i)]) << i;
        if (i > 0) {  // the system always aligns column 0 left
            // The mask keeps only the alignment bits, as the list may report other format flags
            // with them. formats[0] is therefore never compared.
            EXPECT_EQ(format & LVCFMT_JUSTIFYMASK, formats[i]) << i;
        }
    }
    CString heading;
    int format = 0, width = 0;
    // Asking for the column after the last must fail, which shows that there are no more than
    // SESSION_LIST_COLUMNS of them.
    EXPECT_FALSE(list.GetColumn(SESSION_LIST_COLUMNS, heading, format, width));
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ShellTest, ANarrowListStillGetsAllEightColumns) {
    InstalledLanguages languages{0};
    ChooseInterfaceLanguage();
    MainWindow w;
    CListCtrl& list = w.dlg.m_lcSessions;
    RECT window, client;
    ::GetWindowRect(list, &window);
    list.GetClientRect(&client);
    // The part of the window's width taken by its borders. Adding it to 22 in the resize below
    // gives a client area of exactly 22 pixels.
    const int frame = (window.right - window.left) - client.right;
    ::SetWindowPos(list, nullptr, 0, 0, 22 + frame, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER);
    list.GetClientRect(&client);
    // The width checked at the end means something only if the resize gave the client width asked
    // for.
    ASSERT_EQ(client.right, 22);
    // The window has set up its columns once at its normal width; this call works them out again
    // for the narrow one.
    w.dlg.SetupSessionListColumns();
    CString heading;
    int format = 0, width = 0;
    EXPECT_TRUE(list.GetColumn(SESSION_LIST_COLUMNS - 1, heading, format, width));
    EXPECT_STREQ(heading, "Device S/N");
    // Column 0 takes 20 of the 22 pixels, which leaves 2 for the other seven; they must exist all
    // the same.
    EXPECT_EQ(list.GetColumnWidth(0), 20);
}

TEST_F(ShellTest, RunTimeLanguageChoiceStoresItAndSwitchesEveryText) {
    InstalledLanguages languages{0, 2, 5};
    StoreLanguageIndex(2);
    ChooseInterfaceLanguage();
    MainWindow w;
    // The window starts in Spanish, so the German texts below can only come from the switch.
    EXPECT_EQ(w.Text(IDOK), ModuleText(2, IDS_EXIT));
    std::vector<std::string> entries;
    int selected = -1;
    WhenDialogShows([&](HWND hDlg) {
        entries = ComboEntries(hDlg, IDC_LANGUAGE_COMBO);
        selected = ComboSelection(hDlg, IDC_LANGUAGE_COMBO);
        SelectComboText(hDlg, IDC_LANGUAGE_COMBO, "Deutsch");
        PressButton(hDlg, IDOK);
    }, "Quillmark Ltd");
    PressButton(w.dlg.m_hWnd, IDC_LANGUAGE_BUTTON);
    ASSERT_TRUE(DialogActionRan());
    EXPECT_EQ(entries, (std::vector<std::string>{"English", "Espa\xF1ol", "Deutsch"}));
    // The selection is a position in the list: Spanish has index 2 but stands second among the
    // installed languages, at position 1.
    EXPECT_EQ(selected, 1);
    // Deutsch stands at position 2 of the list, yet its index 5 is what must be kept and stored.
    EXPECT_EQ(g_nLangIndex, 5);
    EXPECT_EQ(StoredLanguageIndex(), 5);
    EXPECT_EQ(w.Text(0), ModuleText(5, IDS_APP_TITLE));
    EXPECT_EQ(w.Text(IDC_OPEN_BUTTON), ModuleText(5, IDS_OPEN_FILE));
    CString heading;
    int format = 0, width = 0;
    // The column headings are not controls with an id of their own, so the switch has to renew
    // them separately.
    w.dlg.m_lcSessions.GetColumn(1, heading, format, width);
    EXPECT_EQ(heading.str(), ModuleText(5, IDS_COL_DATE_TIME));
    // The About item comes from the program's own table and stays English.
    EXPECT_EQ(w.AboutItem(), "About Tenvora Orvexa Compact Flash Utility");
}

// Closing the dialog is not a way to keep the current language: the stored 1 is replaced by 0, as
// at start-up.
TEST_F(ShellTest, ClosingTheRunTimeLanguageDialogChoosesEnglish) {
    InstalledLanguages languages{0, 1};
    StoreLanguageIndex(1);
    ChooseInterfaceLanguage();
    MainWindow w;
    WhenDialogShows([](HWND hDlg) { PressButton(hDlg, IDCANCEL); }, "Quillmark Ltd");
    PressButton(w.dlg.m_hWnd, IDC_LANGUAGE_BUTTON);
    ASSERT_TRUE(DialogActionRan());
    EXPECT_EQ(StoredLanguageIndex(), 0);
    EXPECT_EQ(w.Text(IDOK), "EXIT");
}

TEST_F(ShellTest, EscapeEndsTheMainWindowAsExitDoes) {
    InstalledLanguages languages{0};
    ChooseInterfaceLanguage();
    for (int button : {IDOK, IDCANCEL}) {
        // Each button ends its window, so each needs a fresh one. Escape reaches a dialog as
        // IDCANCEL.
        MainWindow w;
        PressButton(w.dlg.m_hWnd, button);
        EXPECT_EQ(w.dlg.GetResult(), button);
    }
}
