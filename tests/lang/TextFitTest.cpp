// Every text of each language module that a control shows, put there by the program's
// own code and measured in the dialog's own font against the room of its control; the
// archive's progress text over the lines of its static, and the archive's and the
// session history's menu items.
// Left out: the main window's texts that wrap over several lines (welcome,
// instructions), message boxes, captions and reports.
#include "tests/lang/TextFit.h"
#include "tests/lang/LanguageParams.h"
#include "tests/lang/ModuleStrings.h"

#include "framework/CDialog.h"
#include "history/HistoryDlg.h"
#include "history/ReportNotesDlg.h"
#include "report/ExportDlg.h"
#include "res/resource.h"
#include "shell/AboutDlg.h"
#include "shell/SafeFormat.h"
#include "tests/support/FakeSessionMgr.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ShellTest.h"

#include <memory>

namespace {
// The main window's controls that show a text of the module, alone or with values.
const struct {
    int id;
    const char* name;
} kMainWindowTexts[] = {
    {IDOK, "EXIT button"},
    {IDC_OPEN_BUTTON, "open/close button"},
    {IDC_CREATE_BUTTON, "create button"},
    {IDC_LANGUAGE_BUTTON, "language button"},
    {IDC_FILE_NAME, "file name"},
    {IDC_FIND_PROMPT, "find prompt"},
    {IDC_FIND_BUTTON, "find button"},
    {IDC_SESSION_COUNT_LABEL, "session count label"},
    {IDC_MEMORY_TEXT, "memory text"},
    {IDC_DELETE_ALL_BUTTON, "delete all button"},
    {IDC_EXPORT_BUTTON, "export button"},
    {IDC_SESSION_TITLE, "session title"},
    {IDC_CHANNEL_A_LABEL, "channel A label"},
    {IDC_CHANNEL_B_LABEL, "channel B label"},
    {IDC_SCRIPT_LABEL, "script label"},
};

enum SessionType : long { STIMULATION = 1, EMG_BIOFEEDBACK = 2 };
constexpr long kSessionsPerKind = 12;  // so that the titles measured carry two-digit numbers

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// The main window in one language over the fake store, every module installed.
class TextFitTest : public ShellTest, public ::testing::WithParamInterface<LanguageParam> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StoreLanguageIndex(GetParam().index);
        ChooseInterfaceLanguage();
        window = std::make_unique<MainWindow>();
        store.Install();
        store.Answer(SLOT_GET_DEVICE_TYPE, DEVICE_TYPE_ORVEXA);
        store.answers[SLOT_GET_DEVICE_SERIAL].text = L"OX-00123";
        Int(SMP_CLIENT_ID, 0, 1012);
        store.properties[{SMP_CLIENT_INITIALS, 0}].text = L"AM";
        store.properties[{SMP_SCRIPT_NAME, 0}].text = L"Endurance 10/10";
    }
    void TearDown() override {
        window.reset();
        ShellTest::TearDown();
    }

    CCFUtilityDlg& dlg() { return window->dlg; }
    void Real(long prop, long index, double value) { store.properties[{prop, index}] = {S_OK, value}; }
    void Int(long prop, long index, long value) { Real(prop, index, static_cast<double>(value)); }

    // Every text of the loaded module, as the program loads it.
    std::vector<std::string> ModuleTexts() {
        std::vector<std::string> texts;
        for (UINT id : StringTableIds(g_hLangModule))
            texts.push_back(LoadLangString(id).str());
        return texts;
    }
    void CheckMainWindowTexts(TextFit& fit) {
        for (const auto& control : kMainWindowTexts)
            fit.CheckControl(control.id, control.name);
    }
    // Sessions of one kind appended to the list as the list reads them from the store.
    void AppendSessions(long nType, long nPhases, long nGraph) {
        store.Answer(SLOT_GET_SESSION_COUNT, kSessionsPerKind);
        Int(SMP_SESSION_TYPE, 0, nType);
        Int(SMP_PHASE_COUNT, 0, nPhases);
        Int(SMP_OPEN_SESSION_GRAPH, 0, nGraph);
        dlg().FillSessionList();
    }
    void ShowMemory(ULONG nCapacityBlocks, ULONG nEndBlock) {
        store.fileInfo.CapacityBlocks = nCapacityBlocks;
        store.sessionInfo.EndBlock = nEndBlock;
        dlg().UpdateMemoryGauge();
    }
    void ExpectAllFit(const TextFit& fit) {
        // Measured in another font, the widths would say nothing of Windows.
        EXPECT_EQ(fit.FaceName(), "Arial") << "the prefix does not map Arial to Liberation Sans";
        EXPECT_TRUE(fit.misfits().empty()) << "cut texts:" << Lines(fit.misfits());
    }

    InstalledLanguages languages{0, 1, 2, 3, 4, 5};
    std::unique_ptr<MainWindow> window;
    FakeSessionMgr store;
};
}  // namespace

TEST_P(TextFitTest, MainWindowTextsFitWithAndWithoutAFile) {
    TextFit fit(dlg().m_hWnd);
    CheckMainWindowTexts(fit);  // no file open
    prompts.fileAnswers = {"E:\\Orvexa.msf"};
    dlg().OnFindButton();
    ASSERT_TRUE(dlg().m_bFileOpen);
    // A 2 GB card nearly empty, past 5 % and nearly full: the three memory texts.
    for (ULONG nEndBlock : {190000u, 200000u, 3870000u}) {
        ShowMemory(3906250, nEndBlock);
        CheckMainWindowTexts(fit);
    }
    // The titles of an open session of each graph and of a stimulation session.
    const long kinds[][2] = {{EMG_BIOFEEDBACK, 1}, {EMG_BIOFEEDBACK, 2}, {EMG_BIOFEEDBACK, 3}, {EMG_BIOFEEDBACK, 0},
                             {STIMULATION, 0}};
    for (const auto& kind : kinds)
        AppendSessions(kind[0], 0, kind[1]);
    store.Answer(SLOT_GET_SESSION_COUNT, kSessionsPerKind * 5);
    for (int nKind = 1; nKind <= 5; ++nKind) {
        dlg().ShowSessionDetails(static_cast<int>(nKind * kSessionsPerKind));
        fit.CheckControl(IDC_SESSION_TITLE, "session title");
    }
    store.Fail(SLOT_OPEN_SESSION_FILE, E_FAIL);
    prompts.fileAnswers = {"E:\\Orvexa.msf"};
    dlg().OnFindButton();
    fit.CheckControl(IDC_FILE_NAME, "file name, file not opened");
    ExpectAllFit(fit);
}

TEST_P(TextFitTest, SessionListHeadingsAndCellsFit) {
    dlg().m_bFileOpen = true;
    AppendSessions(EMG_BIOFEEDBACK, 4, 0);
    for (long nGraph : {0, 1, 2, 3})
        AppendSessions(EMG_BIOFEEDBACK, 0, nGraph);
    AppendSessions(STIMULATION, 0, 0);
    ASSERT_EQ(dlg().m_lcSessions.GetItemCount(), 6 * kSessionsPerKind);
    TextFit fit(dlg().m_hWnd);
    fit.CheckList(IDC_SESSION_LIST, "session list", ModuleTexts());
    ExpectAllFit(fit);
}

TEST_P(TextFitTest, ScriptAndChannelListsFit) {
    dlg().m_lcSessions.InsertItem(0, "1");
    store.Answer(SLOT_GET_SESSION_COUNT, 1);
    store.Answer(SLOT_GET_CHANNEL_MASK, 3);
    Int(SMP_SESSION_TYPE, 0, EMG_BIOFEEDBACK);
    for (long j = 0; j < 12; ++j) {
        for (long prop : {SMP_STAT_MIN, SMP_STAT_MAX, SMP_STAT_MEAN, SMP_STAT_SDEV})
            Real(prop, j, 123.4);
    }
    TextFit fit(dlg().m_hWnd);
    const std::vector<std::string> texts = ModuleTexts();
    // An open session, then a script of every phase kind and one the program does not know.
    Int(SMP_PHASE_COUNT, 0, 0);
    dlg().ShowSessionDetails(1);
    fit.CheckList(IDC_CHANNEL_A_LIST, "channel A list, open session", texts);
    const long kinds[] = {1, 2, 3, 4, 5, 9};
    Int(SMP_PHASE_COUNT, 0, 6);
    for (long i = 0; i < 6; ++i) {
        Int(SMP_PHASE_KIND, i, kinds[i]);
        Int(SMP_PHASE_SETS, i, 12);
        Int(SMP_PERIOD_DURATION, i, 120000);
    }
    dlg().ShowSessionDetails(1);
    ASSERT_EQ(dlg().m_lcScript.GetItemCount(), 6);
    fit.CheckList(IDC_SCRIPT_LIST, "script list", texts);
    fit.CheckList(IDC_CHANNEL_A_LIST, "channel A list", texts);
    fit.CheckList(IDC_CHANNEL_B_LIST, "channel B list", texts);
    ExpectAllFit(fit);
}

TEST_P(TextFitTest, ExportDialogTextsFit) {
    CExportDlg exportDlg(&dlg());
    ASSERT_TRUE(exportDlg.Create());
    TextFit fit(exportDlg.m_hWnd);
    const struct { int id; const char* name; } controls[] = {
        {IDOK, "export button"},           {IDCANCEL, "cancel button"},
        {IDC_FORMAT_LABEL, "format label"}, {IDC_CLINIC_LABEL, "clinic label"},
        {IDC_CLIENT_LABEL, "client label"}, {IDC_DESCRIPTION_LABEL, "description label"},
        {IDC_NOTES_LABEL, "notes label"},   {IDC_FILE_NAME_LABEL, "file name label"},
        {IDC_OPEN_FILE_CHECK, "open file check box"},
    };
    for (const auto& control : controls)
        fit.CheckControl(control.id, control.name);
    fit.CheckComboEntries(IDC_FORMAT_COMBO, "format combo");
    ExpectAllFit(fit);
}

TEST_P(TextFitTest, AboutBoxVersionFits) {
    store.Answer(SLOT_GET_API_VERSION, 0x0A0B000C);
    CAboutDlg about;
    ASSERT_TRUE(about.Create(&dlg()));
    TextFit fit(about.m_hWnd);
    fit.CheckControl(IDC_API_VERSION, "API version");
    ExpectAllFit(fit);
}

// The progress window from its template, given the module's progress texts and Cancel (the
// caption is left out, as the others are), an export's count of a million sessions, and the item that starts an archive on the
// system menu and on the session list's right-click menu.
TEST_P(TextFitTest, ArchiveProgressTextAndMenuItemFit) {
    CDialog progress(IDD_ARCHIVE_PROGRESS);
    ASSERT_TRUE(progress.Create(&dlg()));
    // The archive's text, the recovery's and an export's, in turn.
    for (const CString& strText : {LoadLangString(IDS_ARCHIVING_TEXT), LoadLangString(IDS_RECOVERING_TEXT),
                                   FormatChecked(LoadLangString(IDS_EXPORT_WRITING), "dd", 999999, 1000000)}) {
        ::SetDlgItemTextA(progress.m_hWnd, IDC_ARCHIVE_TEXT, strText);
        ::SetDlgItemTextA(progress.m_hWnd, IDCANCEL, LoadLangString(IDS_PROGRESS_CANCEL));
        TextFit fit(progress.m_hWnd);
        fit.CheckWrapped(IDC_ARCHIVE_TEXT, "progress text");
        fit.CheckControl(IDCANCEL, "cancel button");
        ExpectAllFit(fit);
    }
    // A menu is as wide as its longest item, so the item is never cut: a long one widens
    // the menu instead. 300 px keeps it a short command in every language: about what
    // the About item of the same system menu takes in German, its longest (294 px in
    // Wine's menu font), so no language's system menu grows past that, and under half
    // the session list (448 DLU, 784 px), over which the right-click menu opens at the
    // pointer.
    const int kMaxMenuItem = 300;
    const std::string item = LoadLangString(IDS_ARCHIVE_CARD).str();
    EXPECT_LE(MenuTextWidth(item), kMaxMenuItem) << "\"" << AnsiToUtf8(item) << "\" in " << MenuFontFace();
}

// The session history's labels, buttons and filter, its count and its note with
// five-digit numbers, and the menu items: its own and the archive folder's on the main
// window's menu, the forgetting of client names on its own and its list's items (held to
// the archive item's room).
TEST_P(TextFitTest, HistoryWindowTextsAndMenuItemFit) {
    CHistoryDlg history({}, &dlg());
    ASSERT_TRUE(history.Create());
    ::SetDlgItemTextA(history.m_hWnd, IDC_HISTORY_COUNT, FormatChecked(LoadLangString(IDS_HISTORY_COUNT_MANY), "d", 12345));
    ::SetDlgItemTextA(history.m_hWnd, IDC_HISTORY_NOTE, FormatChecked(LoadLangString(IDS_HISTORY_UNREADABLE_MANY), "d", 12345));
    ::SetDlgItemTextA(history.m_hWnd, IDC_HISTORY_READING,
                      FormatChecked(LoadLangString(IDS_HISTORY_READING), "dd", 12345, 12345));
    TextFit fit(history.m_hWnd);
    fit.CheckControl(IDC_HISTORY_READING, "reading progress");
    fit.CheckControl(IDC_HISTORY_STOP_READING, "stop reading button");
    // The note of a cancelled reading comes first, before the files not read.
    ::SetDlgItemTextA(history.m_hWnd, IDC_HISTORY_READING, LoadLangString(IDS_HISTORY_READ_CANCELLED));
    fit.CheckControl(IDC_HISTORY_READING, "cancelled reading note, in the progress's narrower room");
    const struct { int id; const char* name; } controls[] = {
        {IDC_HISTORY_CLIENT_LABEL, "client label"}, {IDC_HISTORY_FROM_LABEL, "from label"},
        {IDC_HISTORY_TO_LABEL, "to label"},         {IDC_HISTORY_COUNT, "session count"},
        {IDC_HISTORY_NOTE, "unreadable files note"}, {IDC_HISTORY_SUMMARY, "summary button"},
        {IDC_HISTORY_PHASES, "phase statistics button"}, {IDC_HISTORY_PROGRESS, "progress report button"}, {IDC_HISTORY_REPORTS, "all reports button"},
        {IDC_HISTORY_FOLDER_BUTTON, "archive folder button"},
    };
    for (const auto& control : controls)
        fit.CheckControl(control.id, control.name);
    fit.CheckComboEntries(IDC_HISTORY_CLIENT, "client filter");
    ExpectAllFit(fit);
    for (const UINT nItem : {IDS_HISTORY, IDS_ARCHIVE_FOLDER_ITEM, IDS_FORGET_NAMES_ITEM, IDS_HISTORY_EXPORT_REPORT_ITEM,
                             IDS_HISTORY_COPY_ITEM}) {
        const std::string item = LoadLangString(nItem).str();
        EXPECT_LE(MenuTextWidth(item), 300) << "\"" << AnsiToUtf8(item) << "\" in " << MenuFontFace();
    }
}

// The progress report's notes dialog (its caption, which names the client, left out as the
// others are), and the text the history's chart shows alone with All clients: the chart
// draws its texts 12 px high at 96 DPI, an eighth above the dialog's font, within its
// margins of 8 px.
TEST_P(TextFitTest, ReportNotesDialogAndTheChartsTextFit) {
    CReportNotesDlg notes("AM 1012", &dlg());
    ASSERT_TRUE(notes.Create());
    TextFit fit(notes.m_hWnd);
    fit.CheckControl(IDC_REPORT_NOTES_LABEL, "notes label");
    fit.CheckControl(IDOK, "save report button");
    fit.CheckControl(IDCANCEL, "cancel button");
    ExpectAllFit(fit);

    CHistoryDlg history({}, &dlg());
    ASSERT_TRUE(history.Create());
    RECT chart{};
    ::GetClientRect(history.m_chart, &chart);
    const std::string text = LoadLangString(IDS_CHART_CHOOSE_CLIENT).str();
    const TextFit chartFit(history.m_hWnd);
    const int width = chartFit.Width(text);
    EXPECT_LE(width + width / 8, chart.right - 16) << "\"" << AnsiToUtf8(text) << "\"";
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::ValuesIn(kLanguageParams), LanguageParamName);
