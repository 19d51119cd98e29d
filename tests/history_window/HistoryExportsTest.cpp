// The session history's four exports of the listed sessions: what they write, read back,
// against the list and against the main window's own Export of the same session; the
// questions before replacing files and what each answer keeps; the reports' names as
// Windows tells them apart and as a path holds them, and the reports that cannot be saved;
// the progress report of one client, or of each client listed, with the notes typed for it,
// in the interface language's dates and numbers.
#include "history/HistoryView.h"
#include "history/InterfaceFormat.h"
#include "report/ExportDlg.h"
#include "report/ReportLayout.h"
#include "res/resource.h"
#include "sessionstore/msf/Folder.h"
#include "sessionstore/msf/Win32Text.h"
#include "shell/SessionListColumns.h"
#include "tests/history/HistoryFixtures.h"
#include "tests/history_window/HistoryFixture.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/DialogDriver.h"

#include <filesystem>
#include <iterator>
#include <map>
#include <regex>

namespace {
namespace fs = std::filesystem;
using history::HistoryColumn;

void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    ::CloseHandle(h);
}
std::string Utf8(const std::string& ansi) {
    std::wstring wide(ansi.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), static_cast<int>(wide.size()))));
    std::string utf8(wide.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                               utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

// RFC 4180 rows: quoted cells with doubled quotes, CRLF line ends.
std::vector<std::vector<std::string>> ReadCsv(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                rows.back().back() += text[++i];
            else if (c == '"')
                quoted = false;
            else
                rows.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    if (rows.back() == std::vector<std::string>(1))
        rows.pop_back();
    return rows;
}

// The list's "2026 Jan 08 09:15:40" as the CSV writes it, "2026-01-08 09:15:40".
std::string IsoDate(const std::string& listed) {
    const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const std::size_t month = months.find(listed.substr(5, 3)) / 3 + 1;
    return listed.substr(0, 4) + (month < 10 ? "-0" : "-") + std::to_string(month) + "-" + listed.substr(9);
}
// The list's "00:14:30" as the CSV writes it, "0:14:30".
std::string HoursMinutesSeconds(const std::string& listed) {
    return std::to_string(std::stoi(listed.substr(0, listed.size() - 6))) + listed.substr(listed.size() - 6);
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Whether a figure's cell of the page has its number written with this decimal symbol.
bool HasFigureWith(const std::string& html, char decimal) {
    return std::regex_search(html, std::regex(std::string("<td class=\"num\">[-+]?[0-9]+[") + decimal + "][0-9]"));
}

class HistoryExportsTest : public HistoryTest {
protected:
    void Press(int nID) {
        prompts.messages.clear();
        PressButton(history->m_hWnd, nID);
    }
    // Answers the progress reports' notes dialogs as they show, in turn with these
    // buttons, typing the notes before OK; records their captions.
    void AnswerNotes(const std::string& notes, std::vector<int> buttons) {
        if (buttons.empty())
            return;
        WhenDialogShows([this, notes, buttons](HWND hDlg) {
            notesDialogs.push_back(WindowText(hDlg));
            EXPECT_EQ(WindowText(::GetDlgItem(hDlg, IDC_REPORT_NOTES)), "") << "the notes start empty each time";
            ::SetDlgItemTextA(hDlg, IDC_REPORT_NOTES, notes.c_str());
            PressButton(hDlg, buttons.front());
            AnswerNotes(notes, std::vector<int>(buttons.begin() + 1, buttons.end()));
        });
    }
    // The listed rows' dates (as the list shows them) by the index of their client.
    std::map<std::uint32_t, std::vector<std::string>> ListedDatesByClient() {
        std::map<std::uint32_t, std::vector<std::string>> dates;
        const std::vector<std::vector<std::string>> cells = ListCells();
        for (std::size_t i = 0; i < cells.size(); ++i)
            dates[history->Table().rows[history->Listed()[i]].client].push_back(cells[i][0]);
        return dates;
    }
    std::string ProgressFile(std::uint32_t client) const {
        const history::Client& c = history->Table().clients[client];
        return "Progress" + c.id + c.initials + ".html";
    }
    std::vector<std::string> notesDialogs;

    // What the main window's Export writes for session n of the open card, with the
    // export dialog's proposals taken as they are.
    std::string ExportedByMainWindow(int n, int format) {
        CCFUtilityDlg& dlg = window->dlg;
        dlg.ShowSessionDetails(n);
        const std::string path = folder.Path("main-window-export");
        dlg.m_strRptClientName = RememberedClientName(dlg.m_strRptClientId, dlg.m_strRptInitials);
        dlg.m_strRptNotes = "";
        dlg.m_strRptClinicInfo = AfxGetApp()->GetProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, "");
        dlg.m_strRptSessionDescription = "";
        dlg.m_strRptFilePath = path.c_str();
        dlg.m_bRptOpenFile = FALSE;
        dlg.m_nRptFormat = format;
        dlg.ExportReport();
        return ReadBytes(path);
    }
};

TEST_F(HistoryExportsTest, TheSummaryHoldsTheListedRowsInTheirOrderAndAsksBeforeReplacing) {
    // Two clients with names remembered; the second's initials and name are not ASCII, and
    // the CSV holds them in UTF-8 as the file does.
    const struct {
        std::size_t session;  // one of the client's
        const char* name;     // in the ANSI code page, as the profile holds it
    } clients[] = {{0, "Anna Marsh"}, {5, "\xC9lise L\xE9v\xEAque"}};
    for (const auto& c : clients) {
        const std::vector<std::string> client = DemoListRow(c.session);
        AfxGetApp()->WriteProfileString(client[COL_CLIENT_ID].c_str(), client[COL_INITIALS].c_str(), c.name);
    }
    std::string file, entry;
    for (const auto& c : clients) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> client = DemoListRow(c.session);
        OpenHistory();
        entry = client[COL_INITIALS] + " " + client[COL_CLIENT_ID] + " (" + c.name + ")";
        PickClient(entry.c_str());
        Press(IDC_HISTORY_SUMMARY);
        EXPECT_EQ(Messages(), std::vector<std::string>{Saved(1)});
        file = exportDir + "\\History" + client[COL_CLIENT_ID] + client[COL_INITIALS] + ".csv";
        const std::vector<std::vector<std::string>> csv = ReadCsv(ReadBytes(file));
        const std::vector<std::vector<std::string>> listed = ListCells();
        ASSERT_EQ(csv.size(), listed.size() + 1);
        ASSERT_GE(csv[0].size(), 9u);
        EXPECT_EQ(std::vector<std::string>(csv[0].begin(), csv[0].begin() + 5),
                  (std::vector<std::string>{"Date and Time", "Duration", "Initials", "ID", "Client Name"}));
        for (std::size_t r = 0; r < listed.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(csv[r + 1][0], IsoDate(listed[r][0]));
            EXPECT_EQ(csv[r + 1][1], HoursMinutesSeconds(listed[r][1]));
            EXPECT_EQ(csv[r + 1][2] + " " + csv[r + 1][3] + " (" + csv[r + 1][4] + ")", Utf8(listed[r][2]));
            EXPECT_EQ(csv[r + 1][6], Utf8(listed[r][4]));
        }
        history.reset();
    }
    OpenHistory();
    PickClient(entry.c_str());

    // Again: the file is there. No keeps it, Yes replaces it.
    WriteBytes(file, "kept");
    for (const int answer : {IDNO, IDYES}) {
        prompts.answers = {answer};
        Press(IDC_HISTORY_SUMMARY);
        ASSERT_GE(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, "This file exists. Do you want to overwrite it?");
        EXPECT_EQ(ReadBytes(file) == "kept", answer == IDNO);
    }
    history.reset();

    // In French the headings are the module's, in UTF-8 too.
    InstalledLanguages installed{0, 1};
    ASSERT_TRUE(LoadLangLibrary(g_strLangModule[1]));
    OpenHistory();
    Press(IDC_HISTORY_SUMMARY);
    const std::vector<std::vector<std::string>> csv = ReadCsv(ReadBytes(exportDir + "\\History.csv"));
    ASSERT_FALSE(csv.empty());
    ASSERT_GE(csv[0].size(), 5u);
    EXPECT_EQ(std::vector<std::string>(csv[0].begin(), csv[0].begin() + 5),
              (std::vector<std::string>{"Date et heure", "Dur\xC3\xA9" "e", "Init.", "ID", "Nom du patient"}));
    history.reset();
    ResetLanguageState();
}

TEST_F(HistoryExportsTest, ThePhaseStatisticsOfOneClientAreNamedAfterTheClientAndAskBeforeReplacing) {
    OpenHistory();
    PickClient("AM 1012");
    prompts.messages.clear();
    PressButton(history->m_hWnd, IDC_HISTORY_PHASES);
    const std::string file = exportDir + "\\Phases1012AM.csv";
    EXPECT_EQ(Messages(), std::vector<std::string>{Saved(1)});
    EXPECT_NE(ReadBytes(file).find("Phase"), std::string::npos);
    prompts.answers = {IDNO};
    prompts.messages.clear();
    WriteBytes(file, "kept");
    PressButton(history->m_hWnd, IDC_HISTORY_PHASES);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "This file exists. Do you want to overwrite it?");
    EXPECT_EQ(ReadBytes(file), "kept");
}

TEST_F(HistoryExportsTest, AClientsProgressReportHoldsItsSessionsTheClinicTheNotesAndThePeriod) {
    AfxGetApp()->WriteProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, "Clinic of the Bay\r\nRoom <4>");
    AfxGetApp()->WriteProfileString("1012", "AM", "Anna Marsh");
    OpenHistory();
    PickClient("AM 1012 (Anna Marsh)");
    PickDay(IDC_HISTORY_FROM, "2026-02-01");
    AnswerNotes("Calm & steady\r\nNext: 4 weeks", {IDOK});
    Press(IDC_HISTORY_PROGRESS);
    EXPECT_EQ(notesDialogs, std::vector<std::string>{"Progress report notes: AM 1012 (Anna Marsh)"});
    EXPECT_EQ(Messages(), std::vector<std::string>{Saved(1)});
    const std::string html = ReadBytes(exportDir + "\\Progress1012AM.html");
    const std::vector<std::vector<std::string>> listed = ListCells();
    ASSERT_FALSE(listed.empty());
    // A row per session, each session's date in one cell; the two panels.
    EXPECT_EQ(Occurrences(html, "<tr><td class=\"nowrap\">"), listed.size());
    for (const auto& row : listed)
        EXPECT_EQ(Occurrences(html, "<td class=\"nowrap\">" + row[0] + "</td>"), 1u) << row[0];
    EXPECT_EQ(Occurrences(html, "<svg"), 2u);
    EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"clinic\">Clinic of the Bay<br>\nRoom &lt;4&gt;</p>"), std::string::npos);
    EXPECT_NE(html.find("<b>Client:</b> Anna Marsh<br>\n<b>ID:</b> 1012<br>\n<b>Initials:</b> AM<br>"), std::string::npos);
    EXPECT_NE(html.find("<b>Period:</b> 2026 Feb 01 - " + listed.front()[0].substr(0, 11)), std::string::npos);
    EXPECT_NE(html.find("<p class=\"notes\">Calm &amp; steady<br>\nNext: 4 weeks</p>"), std::string::npos);
    EXPECT_EQ(html.find("All clients"), std::string::npos);

    // Cancel in the notes: nothing written, nothing said.
    ASSERT_TRUE(::DeleteFileA((exportDir + "\\Progress1012AM.html").c_str()));
    AnswerNotes("", {IDCANCEL});
    Press(IDC_HISTORY_PROGRESS);
    EXPECT_TRUE(DialogActionRan());
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(FileBytesIn(exportDir).empty());

    // A folder where the file would go: nothing written, and why.
    const std::string oneClient = exportDir + "\\Progress1012AM.html";
    ASSERT_TRUE(::CreateDirectoryA(oneClient.c_str(), nullptr));
    AnswerNotes("", {IDOK});
    Press(IDC_HISTORY_PROGRESS);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The export could not be completed:\nFile creation failed.\n" + oneClient});
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(HistoryExportsTest, WithAllClientsEachClientListedGetsAProgressReportOfItsOwnSessionsOnly) {
    OpenHistory();
    PickDay(IDC_HISTORY_FROM, "2026-02-01");
    const std::map<std::uint32_t, std::vector<std::string>> dates = ListedDatesByClient();
    ASSERT_GE(dates.size(), 2u);
    AnswerNotes("Seen by the physiotherapist", std::vector<int>(dates.size(), IDOK));
    Press(IDC_HISTORY_PROGRESS);
    EXPECT_EQ(Messages(), std::vector<std::string>{Saved(dates.size())});
    EXPECT_EQ(notesDialogs.size(), dates.size());
    const std::map<std::string, std::string> files = FileBytesIn(exportDir);
    EXPECT_EQ(files.size(), dates.size());
    for (const auto& [client, own] : dates) {
        SCOPED_TRACE(ProgressFile(client));
        const auto file = files.find(ProgressFile(client));
        ASSERT_NE(file, files.end());
        const std::string& html = file->second;
        EXPECT_NE(html.find("<b>ID:</b> " + history->Table().clients[client].id + "<br>"), std::string::npos);
        EXPECT_EQ(Occurrences(html, "<tr><td class=\"nowrap\">"), own.size());
        // Its own sessions, and none of another client's.
        for (const auto& [other, theirs] : dates)
            for (const std::string& date : theirs)
                EXPECT_EQ(Occurrences(html, "<td class=\"nowrap\">" + date + "</td>"), other == client ? 1u : 0u) << date;
    }

    // Again, one report changed: asked once; Cancel keeps everything and asks no notes.
    const std::string changed = exportDir + "\\" + files.begin()->first;
    WriteBytes(changed, "changed");
    notesDialogs.clear();
    prompts.answers = {IDCANCEL};
    Press(IDC_HISTORY_PROGRESS);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text.rfind(std::to_string(dates.size()) + " of these reports already exist in", 0), 0u)
        << prompts.messages[0].text;
    EXPECT_TRUE(notesDialogs.empty());
    EXPECT_EQ(ReadBytes(changed), "changed");

    // No keeps those there; a Cancel in a later client's notes writes none of them.
    std::error_code ignored;
    fs::remove_all(exportDir, ignored);
    AnswerNotes("", {IDOK, IDCANCEL});
    Press(IDC_HISTORY_PROGRESS);
    EXPECT_EQ(notesDialogs.size(), 2u);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(FileBytesIn(exportDir).empty());
}

// Each module's language gives its locale's months and decimal symbol to the chart and the
// report; English keeps the session list's own. In French the report says so.
TEST_F(HistoryExportsTest, TheChartAndTheReportWriteDatesAndNumbersInTheInterfaceLanguage) {
    const struct {
        int index;
        const char* tag;
        const char* day;  // 26 November 2026, the month as the locale abbreviates it in a date
        const char* decimal;
    } languages[] = {{0, "en", "2026 Nov 26", "."},   {1, "fr", "26 nov. 2026", ","}, {2, "es", "26 nov 2026", ","},
                     {3, "pt", "26 nov. 2026", ","},   {4, "it", "26 nov 2026", ","},  {5, "de", "26. Nov 2026", ","}};
    InstalledLanguages installed{0, 1, 2, 3, 4, 5};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.tag);
        ASSERT_TRUE(LoadLangLibrary(g_strLangModule[language.index]));
        const chart::LocalFormat format = InterfaceLocalFormat();
        EXPECT_EQ(InterfaceLanguageTag(), language.tag);
        EXPECT_EQ(Utf8(chart::LocalDay(46352, format)), language.day);
        EXPECT_EQ(format.decimal, language.decimal);
    }

    ASSERT_TRUE(LoadLangLibrary(g_strLangModule[1]));
    OpenHistory();
    PickClient("AM 1012");
    const chart::ChartInput chart = HistoryChart(history->Table(), history->Listed(), history->Table().rows[history->Listed()[0]].client);
    EXPECT_EQ(chart.format.months[10], "nov.");
    AnswerNotes("", {IDOK});
    Press(IDC_HISTORY_PROGRESS);
    const std::string html = ReadBytes(exportDir + "\\Progress1012AM.html");
    EXPECT_NE(html.find("<html lang=\"fr\">"), std::string::npos);
    EXPECT_NE(html.find("<h1>Bilan d'\xE9volution</h1>"), std::string::npos);
    // Every figure with a decimal comma, none with a point.
    EXPECT_FALSE(HasFigureWith(html, '.'));
    EXPECT_TRUE(HasFigureWith(html, ','));
    history.reset();
    ResetLanguageState();
}

TEST_F(HistoryExportsTest, AFileThatCannotBeReadAgainStopsTheReportsBeforeAnyIsWritten) {
    OpenHistory();
    const std::string gone = msf::JoinPath(archive, "2026-12-01 17-30-00.msf");
    ASSERT_TRUE(::DeleteFileA(gone.c_str()));
    Press(IDC_HISTORY_REPORTS);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text.rfind("The export could not be completed:\n" + gone + ": ", 0), 0u)
        << prompts.messages[0].text;
    EXPECT_TRUE(FileBytesIn(exportDir).empty());
}

TEST_F(HistoryExportsTest, AllReportsAreTheExportsOwnAndExistingOnesAreAskedAboutOnce) {
    AfxGetApp()->WriteProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, "Clinic of the Bay\r\nRoom 4");
    const std::vector<std::string> client = DemoListRow(16);
    AfxGetApp()->WriteProfileString(client[COL_CLIENT_ID].c_str(), client[COL_INITIALS].c_str(), "Jo Dunne");
    for (const int format : {report::RF_HTML, report::RF_TEXT}) {
        SCOPED_TRACE(format);
        std::error_code ignored;
        fs::remove_all(exportDir, ignored);
        AfxGetApp()->WriteProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_FORMAT, format);
        OpenHistory();
        Press(IDC_HISTORY_REPORTS);
        const std::map<std::string, std::string> files = FileBytesIn(exportDir);
        ASSERT_FALSE(files.empty());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text.rfind(Saved(files.size()), 0), 0u) << prompts.messages[0].text;
        // The card's sessions 4 to 9 are its own (1 to 3 are archived first): the same as the main window's export.
        const char* extension = format == report::RF_HTML ? ".html" : ".txt";
        EXPECT_EQ(files.size(), kOwnSessions);
        for (int n = 4; n <= 9; ++n) {
            const std::vector<std::string> row = DemoListRow(static_cast<std::size_t>(11 + n));
            const std::string name = "Session" + row[COL_CLIENT_ID] + row[COL_INITIALS] + std::to_string(n);
            const std::string expected = ExportedByMainWindow(n, format);
            ASSERT_TRUE(window->Enabled(IDC_EXPORT_BUTTON));
            // The name, or "_2" after it where an archived session of the client took it.
            const auto found = std::find_if(files.begin(), files.end(), [&](const auto& f) {
                return (f.first == name + extension || f.first == name + "_2" + extension) && f.second == expected;
            });
            EXPECT_NE(found, files.end()) << name << extension;
        }
        history.reset();
    }

    // Again, with one report changed and one removed: asked once; Cancel saves nothing, No
    // keeps the ones there, Yes replaces them.
    const std::map<std::string, std::string> before = FileBytesIn(exportDir);
    const std::string changed = exportDir + "\\" + before.begin()->first;
    const std::string removed = exportDir + "\\" + std::next(before.begin())->first;
    const std::string question = std::to_string(before.size() - 1) + " of these reports already exist in \"" + exportDir + "\".";
    OpenHistory();
    for (const int answer : {IDCANCEL, IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        WriteBytes(changed, "changed");
        ::DeleteFileA(removed.c_str());
        prompts.answers = {answer};
        Press(IDC_HISTORY_REPORTS);
        ASSERT_GE(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text.rfind(question, 0), 0u) << prompts.messages[0].text;
        EXPECT_EQ(prompts.messages[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
        EXPECT_EQ(prompts.messages.size(), answer == IDCANCEL ? 1u : 2u);
        EXPECT_EQ(ReadBytes(changed) == "changed", answer != IDYES);
        EXPECT_EQ(::GetFileAttributesA(removed.c_str()) != INVALID_FILE_ATTRIBUTES, answer != IDCANCEL);
        if (answer != IDCANCEL) {
            EXPECT_EQ(prompts.messages[1].text.rfind(Saved(answer == IDYES ? before.size() : 1), 0), 0u)
                << prompts.messages[1].text;
        }
    }
    EXPECT_EQ(FileBytesIn(exportDir), before);
}

TEST_F(HistoryExportsTest, ReportsWindowsNamesAlikeAreNumberedAndNamesTooLongForAPathShortened) {
    // Client 1058's initials differ only in the case of their accented letter, each the first
    // session of its file: Windows takes both reports' names for one. The second sessions'
    // initials are too long for a path and differ only at their end.
    const std::string longInitials(300, 'K');
    history_test::WriteSessionFile(msf::JoinPath(archive, "2026-12-10 08-00-00.msf"),
                                   {history_test::Session("2026-06-01 10:00:00", "\xC3\x89L", 1058),
                                    history_test::Session("2026-06-03 10:00:00", longInitials + "A", 1070)});
    history_test::WriteSessionFile(msf::JoinPath(archive, "2026-12-11 08-00-00.msf"),
                                   {history_test::Session("2026-06-02 10:00:00", "\xC3\xA9L", 1058),
                                    history_test::Session("2026-06-04 10:00:00", longInitials + "B", 1070)});
    OpenHistory();
    Press(IDC_HISTORY_REPORTS);
    const std::map<std::string, std::string> files = FileBytesIn(exportDir);
    EXPECT_EQ(files.size(), kOwnSessions + 4);
    EXPECT_EQ(Messages(), std::vector<std::string>{Saved(kOwnSessions + 4)});

    // Newest first: the later session takes the name, the earlier one "_2". A path holds
    // MAX_PATH - 1 characters.
    const std::size_t room = MAX_PATH - 1 - (exportDir.size() + 1);
    const std::string longName = "Session1070" + longInitials;
    const struct {
        std::string name;
        const char* day;  // the session's, in its report
    } expected[] = {{"Session1058\xE9L1.html", "2026 Jun 02"},
                    {"Session1058\xC9L1_2.html", "2026 Jun 01"},
                    {longName.substr(0, room - 5) + ".html", "2026 Jun 04"},
                    {longName.substr(0, room - 7) + "_2.html", "2026 Jun 03"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const auto found = files.find(e.name);
        ASSERT_TRUE(found != files.end()) << "no such file";
        EXPECT_NE(found->second.find(e.day), std::string::npos);
    }
}

TEST_F(HistoryExportsTest, AReportThatCannotBeSavedIsNamedWithTheSystemsReasonAndTheOthersAreSaved) {
    // Folders where two reports of the first archive file, the first written, would go; in
    // the listed order, newest first.
    const std::vector<std::string> am = DemoListRow(0), jd = DemoListRow(1);
    const std::string blocked[] = {"Session" + jd[COL_CLIENT_ID] + jd[COL_INITIALS] + "2.html",
                                   "Session" + am[COL_CLIENT_ID] + am[COL_INITIALS] + "1.html"};
    ASSERT_TRUE(::CreateDirectoryA(exportDir.c_str(), nullptr));
    for (const std::string& name : blocked)
        ASSERT_TRUE(::CreateDirectoryA((exportDir + "\\" + name).c_str(), nullptr));
    OpenHistory();
    Press(IDC_HISTORY_REPORTS);
    EXPECT_EQ(FileBytesIn(exportDir).size(), kOwnSessions - 2);
    const std::string reason = msf::SystemMessage(ERROR_ACCESS_DENIED);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, Saved(kOwnSessions - 2) + "\n\n2 reports could not be saved:\n" + blocked[0] + ": " +
                                            reason + "\n" + blocked[1] + ": " + reason);
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}
}  // namespace
