/*
 * Tests the export of a session report at two levels, inside the test process: first the dialog
 * alone, then the main window's Export command, which runs that dialog and writes the file.
 * DoModal returns only when the dialog has ended, so the entries and the button press are handed
 * to WhenDialogShows beforehand, and answers to message boxes are queued in prompts.answers.
 * Results are then read from the members, the profile, the export folder and the recorded prompts.
 * Expected documents come from report::BuildDocument, so the command tests check what reaches the
 * file rather than the layouts themselves.
 */
#include "report/ExportDlg.h"
#include "report/ReportLayout.h"
#include "report/ReportTexts.h"
#include "res/resource.h"
#include "shell/SafeFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ReportFixtures.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ShellTest.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using report_test::kChannelA;
using report_test::kChannelB;

// Reads in binary mode, so line ends are compared byte for byte. A file that cannot be opened
// gives an empty string, the same as an empty file.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
// True for a folder as well as for a file.
bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
// The names of the files in a folder, as the folder lists them; folders left out.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((dir + "\\*").c_str(), &found);
    // A folder that cannot be listed gives the same empty result as one without files.
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        // The "." and ".." entries carry the directory attribute too, so this test also drops
        // them.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.emplace_back(found.cFileName);
    } while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    return names;
}
// The text in the ANSI code page, or nothing when the code page lacks a character of it.
std::optional<std::string> InAnsiCodePage(const std::wstring& text) {
    // Enough for the short device names passed in; a text that does not fit makes the conversion
    // return 0 and so counts as not spellable.
    char bytes[64];
    BOOL bDefaultUsed = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a superscript digit could quietly become a plain one, and the
    // case would test COM1 instead. The length is passed without the terminating null, so n counts
    // the characters alone: 4 for a COM name with one digit in a single-byte code page.
    const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()), bytes,
                                        sizeof bytes, nullptr, &bDefaultUsed);
    if (n <= 0 || bDefaultUsed)
        return std::nullopt;
    return std::string(bytes, static_cast<size_t>(n));
}
std::string Lang(UINT id) { return LoadLangString(id).str(); }

// The export dialog's entries as a user leaves them before pressing a button.
struct Entries {
    const char* format = nullptr;  // combo text to choose; null keeps the proposed one
    const char* fileName = nullptr;
    const char* clientName = nullptr;
    const char* description = nullptr;
    const char* clinicInfo = nullptr;
    const char* notes = nullptr;
    int openCheck = -1;  // BST_* to set, -1 keeps the proposed state
};

void Fill(HWND hDlg, const Entries& e) {
    if (e.format)
        SelectComboText(hDlg, IDC_FORMAT_COMBO, e.format);
    const std::pair<int, const char*> texts[] = {{IDC_EXPORT_FILE_NAME, e.fileName},
                                                 {IDC_CLIENT_NAME, e.clientName},
                                                 {IDC_DESCRIPTION, e.description},
                                                 {IDC_CLINIC_INFO, e.clinicInfo},
                                                 {IDC_NOTES, e.notes}};
    // Null and empty differ here: null leaves what the dialog proposed, while an empty string
    // clears the field.
    for (const auto& [id, text] : texts)
        if (text)
            ::SetDlgItemTextA(hDlg, id, text);
    if (e.openCheck >= 0)
        ::CheckDlgButton(hDlg, IDC_OPEN_FILE_CHECK, static_cast<UINT>(e.openCheck));
}

// What the dialog showed when it came up.
struct Shown {
    std::vector<std::string> formats;
    // Like the 99 below, a value the control cannot report: a combo box without a selection gives
    // -1. A Shown that was never filled therefore fails its comparison.
    int selection = -2;
    std::string clientName, clinicInfo, fileName, description, notes;
    UINT openCheck = 99;
};
Shown Read(HWND hDlg) {
    Shown s;
    s.formats = ComboEntries(hDlg, IDC_FORMAT_COMBO);
    s.selection = ComboSelection(hDlg, IDC_FORMAT_COMBO);
    s.clientName = WindowText(::GetDlgItem(hDlg, IDC_CLIENT_NAME));
    s.clinicInfo = WindowText(::GetDlgItem(hDlg, IDC_CLINIC_INFO));
    s.fileName = WindowText(::GetDlgItem(hDlg, IDC_EXPORT_FILE_NAME));
    s.description = WindowText(::GetDlgItem(hDlg, IDC_DESCRIPTION));
    s.notes = WindowText(::GetDlgItem(hDlg, IDC_NOTES));
    s.openCheck = ::IsDlgButtonChecked(hDlg, IDC_OPEN_FILE_CHECK);
    return s;
}

// A fresh application directory with an export folder, the profile cleared, the
// English interface.
class ExportTestBase : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ChooseInterfaceLanguage();
        // Saved before the first ASSERT of this method, so TearDown has the right folder to put
        // back even when the export folder cannot be made.
        savedAppDir = g_strAppDir;
        appDir = appFolder.path();
        exportDir = appDir + "\\export";
        ASSERT_TRUE(::CreateDirectoryA(exportDir.c_str(), nullptr));
        g_strAppDir = appDir;
    }
    void TearDown() override {
        g_strAppDir = savedAppDir;
        ShellTest::TearDown();
    }

    static std::string StoredText(const char* section, const char* entry) {
        // The default tells an entry that was never stored from one stored as an empty text.
        return AfxGetApp()->GetProfileString(section, entry, "<missing>").str();
    }
    static int StoredInt(const char* section, const char* entry) {
        // The default is -100 because -1 is a value the dialog itself stores, when no format is
        // selected.
        return static_cast<int>(AfxGetApp()->GetProfileInt(section, entry, -100));
    }

    CString savedAppDir;
    ScratchFolder appFolder;
    std::string appDir, exportDir;
};

// ---------------------------------------------------------------------------------------
// The dialog on its own.

class ExportDialog : public ExportTestBase {
protected:
    // Runs the dialog for a session; inspect sees it as it came up, then the entries are
    // filled and the button pressed. Returns DoModal's result.
    INT_PTR Run(const char* id, const char* initials, const char* number, const Entries& entries,
                int button = IDOK, Shown* shown = nullptr) {
        // Each run gets a new dialog, so what a later run proposes can only come from the profile.
        // It is kept in a member because the tests read its fields after it has closed.
        dlg = std::make_unique<CExportDlg>();
        dlg->m_strClientId = id;
        dlg->m_strInitials = initials;
        dlg->m_strSessionNumber = number;
        WhenDialogShows(
            [&, button, shown](HWND h) {
                // Must come before Fill, which overwrites the proposals that the test wants to
                // see.
                if (shown)
                    *shown = Read(h);
                Fill(h, entries);
                PressButton(h, button);
                // EndDialog hides the dialog at once; one still shown was not ended.
                if (button == IDOK && ::IsWindowVisible(h))
                    stayedOpen = true, PressButton(h, IDCANCEL);
            },
            Lang(IDS_EXPORT).c_str());
        const INT_PTR result = dlg->DoModal();
        // Guards the result above: DoModal could also return without the dialog having come up and
        // been answered.
        EXPECT_TRUE(DialogActionRan());
        return result;
    }

    std::unique_ptr<CExportDlg> dlg;
    // Set when the dialog is still visible after OK was pressed. It is not reset between runs of
    // the same test.
    bool stayedOpen = false;
};

TEST_F(ExportDialog, FirstExportEverProposesHtmlTheInitialsAndOpening) {
    Shown shown;
    EXPECT_EQ(Run("07", "JD", "3", {}, IDCANCEL, &shown), IDCANCEL);
    EXPECT_EQ(shown.formats,
              (std::vector<std::string>{Lang(IDS_FORMAT_TEXT), Lang(IDS_FORMAT_CSV), "html (*.html)"}));
    // The formats are numbered in the order the combo lists them, so a selected index can be
    // compared with an RF_ constant directly.
    EXPECT_EQ(shown.selection, report::RF_HTML);
    EXPECT_EQ(shown.clientName, "JD");
    EXPECT_EQ(shown.clinicInfo, "");
    // "Session", then the id "07", the initials "JD" and the number "3", joined without
    // separators.
    EXPECT_EQ(shown.fileName, "Session07JD3");
    EXPECT_EQ(shown.description, "");
    EXPECT_EQ(shown.notes, "");
    EXPECT_EQ(shown.openCheck, static_cast<UINT>(BST_CHECKED));
    // Cancel stores nothing.
    EXPECT_EQ(StoredInt("Export", "ExportFormatIndex"), -100);
    EXPECT_EQ(StoredText("07", "JD"), "<missing>");
}

TEST_F(ExportDialog, ShowsItsLocalizedTexts) {
    HWND seen = nullptr;
    std::vector<std::pair<int, std::string>> texts;
    dlg = std::make_unique<CExportDlg>();
    // No caption is given to wait for, since the caption is one of the texts under test; id 0 in
    // the list below stands for the dialog window itself.
    WhenDialogShows([&](HWND h) {
        seen = h;
        for (int id : {IDOK, IDCANCEL, IDC_FORMAT_LABEL, IDC_CLIENT_LABEL, IDC_NOTES_LABEL, IDC_FILE_NAME_LABEL,
                       IDC_DESCRIPTION_LABEL, IDC_CLINIC_LABEL, IDC_OPEN_FILE_CHECK, 0})
            texts.emplace_back(id, WindowText(id ? ::GetDlgItem(h, id) : h));
        PressButton(h, IDCANCEL);
    });
    dlg->DoModal();
    // An empty list would fail the comparison anyway; this says first that the dialog never came.
    ASSERT_NE(seen, nullptr);
    const std::vector<std::pair<int, std::string>> expected = {
        {IDOK, Lang(IDS_EXPORT)},
        {IDCANCEL, Lang(IDS_CANCEL)},
        {IDC_FORMAT_LABEL, Lang(IDS_EXPORT_FORMAT)},
        {IDC_CLIENT_LABEL, Lang(IDS_CLIENT_NAME)},
        {IDC_NOTES_LABEL, Lang(IDS_SUMMARY_NOTES)},
        {IDC_FILE_NAME_LABEL, Lang(IDS_FILE_NAME)},
        {IDC_DESCRIPTION_LABEL, Lang(IDS_SESSION_DESCRIPTION)},
        {IDC_CLINIC_LABEL, Lang(IDS_CLINIC_INFO)},
        {IDC_OPEN_FILE_CHECK, Lang(IDS_OPEN_AFTER_EXPORT)},
        {0, Lang(IDS_EXPORT)}};
    EXPECT_EQ(texts, expected);
}

// The name as typed becomes the path: the first "." and every character a file name may
// not hold turn into "_", and the format's extension follows.
TEST_F(ExportDialog, BuildsThePathFromTheTypedName) {
    struct Case {
        const char* typed;
        const char* format;
        const char* name;
    };
    // Named strings, because the cases below keep only pointers into them.
    const std::string csv = Lang(IDS_FORMAT_CSV), text = Lang(IDS_FORMAT_TEXT);
    const Case cases[] = {
        {"report.final", "html (*.html)", "report_final.html"},
        {"a.b.c", "html (*.html)", "a_b.c.html"},
        {"plain", csv.c_str(), "plain.csv"},
        {"plain", text.c_str(), "plain.txt"},
        {"..\\..\\up", "html (*.html)", "_._.._up.html"},
        {"C:/x*y?\"z\"<a>|b", "html (*.html)", "C__x_y__z__a__b.html"},
        {"tab\there", "html (*.html)", "tab_here.html"},
        {"Session????12", "html (*.html)", "Session____12.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(Run("07", "JD", "3", {.format = c.format, .fileName = c.typed}), IDOK);
        EXPECT_EQ(dlg->m_strFilePath.str(), exportDir + "\\" + c.name);
    }
}

TEST_F(ExportDialog, ProposesTheNameAsTheListShowsIt) {
    Shown shown;
    ASSERT_EQ(Run("??", "??", "12", {}, IDOK, &shown), IDOK);
    EXPECT_EQ(shown.fileName, "Session????12");
    EXPECT_EQ(shown.clientName, "??");
    // Only the path is made safe: it stays inside the export folder.
    EXPECT_EQ(dlg->m_strFilePath.str(), exportDir + "\\Session____12.html");
    // The profile entry is filed under the id and initials as they are, question marks included.
    EXPECT_EQ(StoredText("??", "??"), "??");
}

TEST_F(ExportDialog, StoredFormatOutsideTheListSelectsNothing) {
    // The list has three formats, indexes 0 to 2, so 5 selects none. The path then gets no
    // extension, the format is RF_NONE, and OK replaces the stored 5 by the -1 of an empty
    // selection.
    AfxGetApp()->WriteProfileInt("Export", "ExportFormatIndex", 5);
    Shown shown;
    ASSERT_EQ(Run("07", "JD", "3", {}, IDOK, &shown), IDOK);
    EXPECT_EQ(shown.selection, -1);
    EXPECT_EQ(dlg->m_nFormat, report::RF_NONE);
    EXPECT_EQ(dlg->m_strFilePath.str(), exportDir + "\\Session07JD3");
    EXPECT_EQ(StoredInt("Export", "ExportFormatIndex"), -1);
}

TEST_F(ExportDialog, RemembersFormatClinicAndOpenChoice) {
    // The temporary text behind .format lives until the whole expression is done, so the pointer
    // stays valid while Run uses it.
    ASSERT_EQ(Run("07", "JD", "3",
                  {.format = Lang(IDS_FORMAT_CSV).c_str(), .clinicInfo = "Clinic\r\nRoad 1",
                   .openCheck = BST_UNCHECKED}),
              IDOK);
    EXPECT_EQ(dlg->m_nFormat, report::RF_CSV);
    EXPECT_EQ(dlg->m_strClinicInfo.str(), "Clinic\r\nRoad 1");
    EXPECT_FALSE(dlg->m_bOpenFile);
    Shown next;
    // Another client on purpose: format, clinic and open choice are shared by all clients, unlike
    // the client name.
    EXPECT_EQ(Run("08", "AB", "1", {}, IDCANCEL, &next), IDCANCEL);
    EXPECT_EQ(next.selection, report::RF_CSV);
    EXPECT_EQ(next.clinicInfo, "Clinic\r\nRoad 1");
    EXPECT_EQ(next.openCheck, static_cast<UINT>(BST_UNCHECKED));
}

// The two-line entries check that the line breaks come back as CR LF, neither dropped nor changed.
TEST_F(ExportDialog, HandsBackTheEntriesAsTyped) {
    ASSERT_EQ(Run("07", "JD", "3",
                  {.clientName = "Jane Doe", .description = "Follow-up", .clinicInfo = "C1\r\nC2",
                   .notes = "n1\r\nn2", .openCheck = BST_CHECKED}),
              IDOK);
    EXPECT_EQ(dlg->m_strClientName.str(), "Jane Doe");
    EXPECT_EQ(dlg->m_strDescription.str(), "Follow-up");
    EXPECT_EQ(dlg->m_strClinicInfo.str(), "C1\r\nC2");
    EXPECT_EQ(dlg->m_strNotes.str(), "n1\r\nn2");
    EXPECT_TRUE(dlg->m_bOpenFile);
    EXPECT_EQ(dlg->m_nFormat, report::RF_HTML);
}

TEST_F(ExportDialog, RemembersTheClientNamePerIdAndInitials) {
    struct Client {
        const char* id;
        const char* initials;
        const char* name;
    };
    // Two clients share the id and two share the initials, so a name stored under just one of the
    // two would be overwritten by another client's. All three are stored before the first is read
    // back, which would bring that to light.
    const Client clients[] = {{"07", "JD", "Jane Doe"}, {"07", "JS", "John Smith"}, {"08", "JD", "Judy Dench"}};
    for (const Client& c : clients)
        ASSERT_EQ(Run(c.id, c.initials, "1", {.clientName = c.name}), IDOK);
    for (const Client& c : clients) {
        SCOPED_TRACE(std::string(c.id) + c.initials);
        Shown shown;
        Run(c.id, c.initials, "2", {}, IDCANCEL, &shown);
        EXPECT_EQ(shown.clientName, c.name);
        EXPECT_EQ(StoredText(c.id, c.initials), c.name);
    }
    // These initials are known under the ids 07 and 08 but not under 09, so the dialog falls back
    // to proposing the initials.
    Shown stranger;
    Run("09", "JD", "1", {}, IDCANCEL, &stranger);
    EXPECT_EQ(stranger.clientName, "JD");
}

TEST_F(ExportDialog, ExistingFileAnsweredNoKeepsTheDialogAndTheProfile) {
    // The name has to be exactly the proposed one with the html extension, or the dialog finds
    // nothing to ask about.
    WriteBytes(exportDir + "\\Session07JD3.html", "old");
    prompts.answers = {IDNO};
    // No leaves the dialog up, so it is Run that ends it with Cancel. The result alone would not
    // show this, hence the check of stayedOpen.
    EXPECT_EQ(Run("07", "JD", "3", {.clientName = "Jane", .clinicInfo = "C"}), IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, Lang(IDS_OVERWRITE));
    EXPECT_EQ(prompts.messages[0].caption, Lang(IDS_EXPORT));
    // The second button, No, is the default, so pressing Enter in haste does not overwrite a
    // report.
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
    // Nothing may be stored until OK is accepted; each of the four entries still gives its "never
    // stored" default.
    EXPECT_EQ(StoredInt("Export", "ExportFormatIndex"), -100);
    EXPECT_EQ(StoredText("Export", "ClinicInfo"), "<missing>");
    EXPECT_EQ(StoredInt("Export", "OpenFile"), -100);
    EXPECT_EQ(StoredText("07", "JD"), "<missing>");
    EXPECT_EQ(ReadBytes(exportDir + "\\Session07JD3.html"), "old");
}

TEST_F(ExportDialog, ExistingFileAnsweredYesStoresAndCloses) {
    WriteBytes(exportDir + "\\Session07JD3.html", "old");
    prompts.answers = {IDYES};
    // After Yes the same press of OK goes on to store the entries and end the dialog, with no
    // second press needed.
    EXPECT_EQ(Run("07", "JD", "3", {.clientName = "Jane", .clinicInfo = "C"}), IDOK);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(StoredInt("Export", "ExportFormatIndex"), report::RF_HTML);
    EXPECT_EQ(StoredText("Export", "ClinicInfo"), "C");
    EXPECT_EQ(StoredInt("Export", "OpenFile"), 1);
    EXPECT_EQ(StoredText("07", "JD"), "Jane");
}

// ---------------------------------------------------------------------------------------
// The Export command of the main window.

class ExportCommand : public ExportTestBase {
protected:
    void SetUp() override {
        ExportTestBase::SetUp();
        // Created once the base class has pointed g_strAppDir at the scratch folder, and destroyed
        // in TearDown before that is undone, so the window never lives with another application
        // folder.
        window = std::make_unique<MainWindow>();
        Show(report_test::ScriptSession(kChannelA | kChannelB));
    }
    void TearDown() override {
        window.reset();
        ExportTestBase::TearDown();
    }
    CCFUtilityDlg& dlg() { return window->dlg; }

    // Puts a session's fragments into the main window as the details view leaves them.
    void Show(const report::ReportContent& c) {
        // Kept as the source for Expected, which has to describe the same session as the fragments
        // copied into the window below.
        shown = c;
        CCFUtilityDlg& d = dlg();
        d.m_strRptDescription = c.description;
        d.m_strRptDateTime = c.dateTime;
        d.m_strRptDuration = c.duration;
        const CString id("07"), initials("JD"), number("3");
        d.m_strRptClientId = id;
        d.m_strRptInitials = initials;
        d.m_strRptSessionNumber = number;
        d.m_strRptSequenceText = c.sequenceText, d.m_strRptSequenceCsv = c.sequenceCsv;
        d.m_strRptSequenceHtml = c.sequenceHtml;
        d.m_strRptChannelAText = c.channelAText, d.m_strRptChannelACsv = c.channelACsv;
        d.m_strRptChannelAHtml = c.channelAHtml;
        d.m_strRptChannelBText = c.channelBText, d.m_strRptChannelBCsv = c.channelBCsv;
        d.m_strRptChannelBHtml = c.channelBHtml;
        // The fixture's id gives way to the one put into the window, so both documents name the
        // same client.
        shown.clientId = id;
    }
    // Presses Export and leaves the dialog with the entries; Cancel when it stays open.
    void Export(const Entries& entries) {
        WhenDialogShows(
            [&](HWND h) {
                Fill(h, entries);
                PressButton(h, IDOK);
                // OK leaves the dialog up when the overwrite question is answered No. Without the
                // Cancel, OnExport would not return and the test would hang.
                if (::IsWindowVisible(h))
                    PressButton(h, IDCANCEL);
            },
            Lang(IDS_EXPORT).c_str());
        dlg().OnExport();
        EXPECT_TRUE(DialogActionRan());
    }
    // The document the entries should give for the shown session.
    std::string Expected(int format, const Entries& e) const {
        report::ReportContent c = shown;
        // Entries left null count as what a first export proposes: the initials as client name,
        // the rest empty. After an export that stored a clinic or a client name, a test must pass
        // these again, because the dialog proposes the stored ones while this still assumes the
        // defaults.
        c.clientName = e.clientName ? e.clientName : "JD";
        c.sessionDescription = e.description ? e.description : "";
        c.clinicInfo = e.clinicInfo ? e.clinicInfo : "";
        c.notes = e.notes ? e.notes : "";
        return report::BuildDocument(format, report::LoadReportTexts(), c);
    }
    std::string SavedMessage(const std::string& path) const {
        return FormatChecked(LoadLangString(IDS_REPORT_SAVED), "s", path.c_str()).str();
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const RecordedMessage& m : prompts.messages)
            texts.push_back(m.text);
        return texts;
    }
    // The failure is the only message: no question before it, nothing after it.
    void ExpectCreationFailedOnly() const {
        // Leaves only this helper when it fails, which keeps back() off an empty list; the calling
        // test goes on.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages.back().text, Lang(IDS_FILE_CREATION_FAILED));
        EXPECT_EQ(prompts.messages.back().caption, Lang(IDS_EXPORT));
        EXPECT_EQ(prompts.messages.back().type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_TRUE(prompts.opened.empty());
    }

    std::unique_ptr<MainWindow> window;
    report::ReportContent shown;
};

// Every layout, for a script and an open session, written through the command.
TEST_F(ExportCommand, WritesTheDocumentOfEachFormat) {
    struct Format {
        int format;
        const char* comboText;
        const char* extension;
    };
    const std::string text = Lang(IDS_FORMAT_TEXT), csv = Lang(IDS_FORMAT_CSV);
    // RF_NONE has no entry in the combo, so its text is null and Fill leaves the selection alone;
    // the loop reaches it through a stored index outside the list.
    const Format formats[] = {{report::RF_TEXT, text.c_str(), ".txt"},
                              {report::RF_CSV, csv.c_str(), ".csv"},
                              {report::RF_HTML, "html (*.html)", ".html"},
                              {report::RF_NONE, nullptr, ""}};
    const std::pair<const char*, report::ReportContent> sessions[] = {
        {"script A+B", report_test::ScriptSession(kChannelA | kChannelB)},
        {"script B", report_test::ScriptSession(kChannelB)},
        {"open A", report_test::OpenSession(kChannelA)},
        {"open A+B", report_test::OpenSession(kChannelA | kChannelB)}};
    // The entries hold characters with a meaning of their own in HTML or CSV (angle brackets,
    // ampersand, comma, quotes) and line breaks, which are the ones most easily changed on the way
    // to the file.
    const Entries entries{.fileName = "Report", .clientName = "Jane <Doe>, \"JD\"", .description = "Week 3 & 4",
                          .clinicInfo = "Quill Clinic\r\n1 High St", .notes = "Better.\r\nKeep going",
                          .openCheck = BST_UNCHECKED};
    for (const auto& [label, content] : sessions) {
        for (const Format& f : formats) {
            SCOPED_TRACE(std::string(label) + " " + (f.comboText ? f.comboText : "none"));
            Show(content);
            // Written right before the export, since the HTML export just before has stored its
            // own index over any earlier value.
            if (f.format == report::RF_NONE)
                AfxGetApp()->WriteProfileInt("Export", "ExportFormatIndex", 5);
            Entries e = entries;
            e.format = f.comboText;
            // Cleared so that the messages checked below belong to this export and not to one
            // before it.
            prompts.messages.clear();
            prompts.answers = {IDYES};  // the same name is written once per format
            Export(e);
            const std::string path = exportDir + "\\Report" + f.extension;
            EXPECT_EQ(dlg().m_strRptFilePath.str(), path);
            EXPECT_EQ(dlg().m_nRptFormat, f.format);
            const std::string expected = Expected(f.format, e);
            // A file that is missing reads as empty, so an empty expected document would match it
            // and prove nothing.
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(report_test::Visible(ReadBytes(path)), report_test::Visible(expected));
            ASSERT_FALSE(prompts.messages.empty());
            // The last message, not the only one: from the second session on, the file of each
            // format exists already and the overwrite question comes first.
            EXPECT_EQ(prompts.messages.back().text, SavedMessage(path));
            EXPECT_EQ(prompts.messages.back().caption, Lang(IDS_EXPORT));
            EXPECT_EQ(prompts.messages.back().type, static_cast<UINT>(MB_OK));
        }
    }
    EXPECT_TRUE(prompts.opened.empty());
}

TEST_F(ExportCommand, FirstExportEverWritesHtmlNamedByInitialsAndOpensIt) {
    // With no entries set, the test presses OK on the dialog's own proposals.
    Export({});
    const std::string path = exportDir + "\\Session07JD3.html";
    EXPECT_EQ(dlg().m_strRptClientName.str(), "JD");
    EXPECT_EQ(dlg().m_strRptClinicInfo.str(), "");
    EXPECT_TRUE(dlg().m_bRptOpenFile);
    EXPECT_EQ(ReadBytes(path), Expected(report::RF_HTML, {}));
    // Opening the report takes the place of the message that says where it was saved, so one list
    // has the path and the other is empty.
    EXPECT_EQ(prompts.opened, std::vector<std::string>{path});
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ExportCommand, SaysWhereTheReportWentWhenNotOpening) {
    Export({.openCheck = BST_UNCHECKED});
    const std::string path = appDir + "\\export\\Session07JD3.html";
    EXPECT_TRUE(Exists(path));
    EXPECT_TRUE(prompts.opened.empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, SavedMessage(path));
    // The expected message is made by the same formatting call, so this separately shows that the
    // full path really appears in the text.
    EXPECT_NE(prompts.messages[0].text.find(path), std::string::npos);
}

TEST_F(ExportCommand, TwoExportsInARowGiveTheSameFile) {
    const std::string csv = Lang(IDS_FORMAT_CSV);
    const Entries e{.format = csv.c_str(), .clientName = "Jane", .description = "d",
                    .clinicInfo = "c\r\nc", .notes = "n", .openCheck = BST_UNCHECKED};
    const std::string path = exportDir + "\\Session07JD3.csv";
    Export(e);
    // Held in memory because the second export replaces the file. Text gathered twice, or left
    // over from the first export, would make the two differ.
    const std::string first = ReadBytes(path);
    prompts.answers = {IDYES};
    Export(e);
    EXPECT_EQ(ReadBytes(path), first);
    EXPECT_EQ(first, Expected(report::RF_CSV, e));
}

TEST_F(ExportCommand, ReplacesAnExistingFileAnsweredYes) {
    const std::string path = exportDir + "\\Session07JD3.txt";
    // Long old content, so that a report written over it without cutting the file first would
    // leave x characters after its end.
    WriteBytes(path, std::string(100000, 'x'));
    prompts.answers = {IDYES};
    const std::string text = Lang(IDS_FORMAT_TEXT);
    const Entries e{.format = text.c_str(), .openCheck = BST_UNCHECKED};
    Export(e);
    EXPECT_EQ(report_test::Visible(ReadBytes(path)), report_test::Visible(Expected(report::RF_TEXT, e)));
}

TEST_F(ExportCommand, ExistingFileAnsweredNoThenCancelWritesNothing) {
    const std::string path = exportDir + "\\Session07JD3.html";
    WriteBytes(path, "old");
    prompts.answers = {IDNO};
    // The helper presses OK, the queued No keeps the dialog open, and the helper then cancels. The
    // clinic text is there to show that a refused OK stores nothing.
    Export({.clinicInfo = "C"});
    EXPECT_EQ(ReadBytes(path), "old");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, Lang(IDS_OVERWRITE));
    EXPECT_TRUE(prompts.opened.empty());
    EXPECT_EQ(StoredText("Export", "ClinicInfo"), "<missing>");
}

TEST_F(ExportCommand, WithoutAnExportFolderOnlyCreationFails) {
    ASSERT_TRUE(::RemoveDirectoryA(exportDir.c_str()));
    Export({.openCheck = BST_UNCHECKED});
    ExpectCreationFailedOnly();
    // The command does not make the missing folder itself.
    EXPECT_FALSE(Exists(exportDir));
    // The settings were stored by the dialog before the file was tried.
    EXPECT_EQ(StoredInt("Export", "OpenFile"), 0);
}

// A folder is no file to overwrite: nothing is asked, and the report cannot be made.
TEST_F(ExportCommand, AFolderInThePlaceOfTheFileFails) {
    const std::string folder = exportDir + "\\Session07JD3.html";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    // Queued although no question should come: if one did, it would be recorded as a second
    // message and fail the check below.
    prompts.answers = {IDYES};
    Export({});
    ExpectCreationFailedOnly();
    EXPECT_NE(::GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

// Names that Windows would take for a device, or would shorten by the dots and spaces at
// their end: the report is an ordinary file, the one the message names, and no overwrite
// question comes first.
TEST_F(ExportCommand, TheMessageNamesTheFileMadeWhateverTheTypedName) {
    const std::string text = Lang(IDS_FORMAT_TEXT), csv = Lang(IDS_FORMAT_CSV);
    const char* const html = "html (*.html)";
    struct Case {
        // Owned by the case, unlike the format pointer, because the superscript device names are
        // only made at run time.
        std::string typed;
        const char* format;  // null: no format chosen
        std::string file;
    };
    // The first "." is replaced before the end of the name is looked at. "AUX.." becomes "AUX_."
    // and then "AUX__"; "a. ." becomes "a_ ." and then "a___". With an extension the end of the
    // typed name is no longer the end of the file name, so "a.b.." keeps its last two dots and
    // gives "a_b...html".
    std::vector<Case> cases = {
        {"NUL", text.c_str(), "NUL_.txt"},
        {"COM1", nullptr, "COM1_"},
        {"aux", csv.c_str(), "aux_.csv"},
        {"CON", html, "CON_.html"},
        {"pRn", nullptr, "pRn_"},
        {"Lpt9", text.c_str(), "Lpt9_.txt"},
        {"CONIN$", nullptr, "CONIN$_"},
        {"conout$", text.c_str(), "conout$_.txt"},
        // Windows reads the device name before the spaces that end it.
        {"com5 ", text.c_str(), "com5_ .txt"},
        {"NUL ", nullptr, "NUL_"},
        {"nul.txt", text.c_str(), "nul_txt.txt"},
        {"AUX..", nullptr, "AUX__"},
        // Names close to a device's are files as they are.
        {"COM0", nullptr, "COM0"},
        {"LPT10", nullptr, "LPT10"},
        {"NULL", nullptr, "NULL"},
        {"CONSOLE", text.c_str(), "CONSOLE.txt"},
        // The dots and spaces that would end the name; before an extension they stay.
        {"report.v2.", nullptr, "report_v2_"},
        {"report  ", nullptr, "report__"},
        {"a. .", nullptr, "a___"},
        {"spaced ", text.c_str(), "spaced .txt"},
        {"a.b..", html, "a_b...html"},
    };
    // COM and LPT with a superscript digit are devices too, where the code page can spell them.
    for (const wchar_t* device : {L"COM\u00B9", L"COM\u00B2", L"LPT\u00B3", L"lpt\u00B9"}) {
        // A device name that the code page cannot spell cannot be typed into the ANSI dialog, so
        // it is noted in the test's record and no case is made of it.
        if (const std::optional<std::string> name = InAnsiCodePage(device))
            cases.push_back({*name, nullptr, *name + "_"});
        else
            RecordProperty("not in the ANSI code page", testing::PrintToString(std::wstring(device)));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        // A new folder for each case: no earlier file can bring up the overwrite question, and the
        // listing below holds just what this export made.
        RemoveTree(exportDir);
        ASSERT_TRUE(::CreateDirectoryA(exportDir.c_str(), nullptr));
        // Repeated for each case without a format, because every accepted export stores its own
        // selection over the 5.
        if (!c.format)
            AfxGetApp()->WriteProfileInt("Export", "ExportFormatIndex", 5);
        prompts.messages.clear();
        const Entries e{.format = c.format, .fileName = c.typed.c_str(), .openCheck = BST_UNCHECKED};
        Export(e);
        const std::string path = exportDir + "\\" + c.file;
        EXPECT_EQ(dlg().m_strRptFilePath.str(), path);
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{SavedMessage(path)});
        // The folder listing gives the name as it is on disk. Asking for the path would not do,
        // since Windows would shorten or redirect it in the same way as when the file was created.
        EXPECT_EQ(FilesIn(exportDir), std::vector<std::string>{c.file});
        // The format is taken from the window, as a case without one names no RF_ constant itself.
        EXPECT_EQ(ReadBytes(path), Expected(dlg().m_nRptFormat, e));
    }
}

// A card that fills up while the report is written: reported as a failure, and the cut
// file does not stay behind.
TEST_F(ExportCommand, FullVolumeIsReportedAndLeavesNoFile) {
    if (::GetDriveTypeA("F:\\") != DRIVE_REMOVABLE)
        GTEST_SKIP() << "no removable drive F:";
    ULARGE_INTEGER freeBytes{}, total{};
    // The report made below is as large as the free space plus 1 MiB, so this limit keeps it to at
    // most 65 MiB in memory.
    if (!::GetDiskFreeSpaceExA("F:\\", &freeBytes, &total, nullptr) || total.QuadPart > 64ull * 1024 * 1024)
        GTEST_SKIP() << "F: is not a small volume";
    const std::string dir = "F:\\cfx_export_test";
    RemoveTree(dir);
    ASSERT_TRUE(::CreateDirectoryA(dir.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA((dir + "\\export").c_str(), nullptr));
    // Sends the export to F: for this test; TearDown puts the former folder back.
    g_strAppDir = dir.c_str();
    // This fragment alone exceeds the free space by 1 MiB: with 24 MiB free it is 25 MiB long. It
    // is the plain text one, so the export below has to choose the text format.
    dlg().m_strRptChannelAText = CString(std::string(static_cast<size_t>(freeBytes.QuadPart) + (1u << 20), 'x'));
    Export({.format = Lang(IDS_FORMAT_TEXT).c_str()});
    // Looked up before the tree is removed but checked afterwards, so that a failed check leaves
    // nothing behind on the card.
    const bool left = Exists(dir + "\\export\\Session07JD3.txt");
    RemoveTree(dir);
    ExpectCreationFailedOnly();
    EXPECT_FALSE(left);
}

TEST_F(ExportCommand, CancelWritesAndShowsNothing) {
    // Arms its own action because Export presses OK first, and here OK must not be pressed at all.
    WhenDialogShows([](HWND h) { PressButton(h, IDCANCEL); }, Lang(IDS_EXPORT).c_str());
    dlg().OnExport();
    EXPECT_TRUE(DialogActionRan());
    EXPECT_TRUE(fs::is_empty(exportDir));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.opened.empty());
}

}  // namespace
