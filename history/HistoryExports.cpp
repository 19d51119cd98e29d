#include "history/HistoryExports.h"

#include "archive/ArchiveRun.h"
#include "history/HistoryView.h"
#include "history/InterfaceFormat.h"
#include "history/ProgressReport.h"
#include "history/ReportNotesDlg.h"
#include "history/SessionReportCommand.h"
#include "report/ExportDlg.h"
#include "report/ExportFiles.h"
#include "report/ReportLayout.h"
#include "res/resource.h"
#include "report/CsvCells.h"
#include "sessions/ListFormats.h"
#include "sessions/PhaseTable.h"
#include "shell/CFUtilityApp.h"
#include "shell/CoreTexts.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

#include "Win32Text.h"

#include <oleauto.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {
using history::HistoryColumn;

// "3 files have been saved to ..."
CString SavedText(std::size_t n, const CString& strFolder) {
    const char* pszFolder = strFolder;
    return n == 1 ? FormatChecked(LoadLangString(IDS_HISTORY_SAVED_ONE), "s", pszFolder)
                  : FormatChecked(LoadLangString(IDS_HISTORY_SAVED_MANY), "ds", static_cast<int>(n), pszFolder);
}

CString Failed(const CString& strReason) {
    return FormatChecked(LoadLangString(IDS_HISTORY_EXPORT_FAILED), "s", static_cast<const char*>(strReason));
}

CString CannotWrite(const CString& strPath) { return LoadLangString(IDS_FILE_CREATION_FAILED) + "\n" + strPath; }

// The export folder, made when missing; false when it cannot be.
bool MakeExportFolder() {
    const CString strFolder = ExportFolder();
    return ::CreateDirectoryA(strFolder, nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// "History" or "Progress", then the client's ID and initials when there is one.
CString FileName(const char* pszStem, const history::HistoryTable& table, std::optional<std::uint32_t> client) {
    CString strName(pszStem);
    if (client) {
        strName += table.clients[*client].id.c_str();
        strName += table.clients[*client].initials.c_str();
    }
    return strName;
}

// Writes one file of the export: asks before replacing one, then says where it went or why
// not. make writes the document into its sink as it makes it, and may fail with the
// session files' reason; the file is then kept as it was.
void ExportOneFile(CWnd& owner, UINT nCaption, const CString& strPath,
                   const std::function<void(const DocumentSink&)>& make) {
    const CString strCaption = LoadLangString(nCaption);
    if (!MakeExportFolder()) {
        owner.MessageBox(Failed(CannotWrite(strPath)), strCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (IsExistingFile(strPath) &&
        owner.MessageBox(LoadLangString(IDS_OVERWRITE), strCaption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    bool bWritten = false;
    try {
        bWritten = WriteFileStreamed(strPath, make);
    } catch (const msf::Error& e) {
        owner.MessageBox(Failed(AnsiText(e.what())), strCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (!bWritten) {
        owner.MessageBox(Failed(CannotWrite(strPath)), strCaption, MB_OK | MB_ICONERROR);
        return;
    }
    owner.MessageBox(SavedText(1, ExportFolder()), strCaption,
                     MB_OK | MB_ICONINFORMATION);
}

// The listed rows of one client, in the listed order.
std::vector<std::uint32_t> RowsOf(const HistoryListing& listing, std::uint32_t client) {
    std::vector<std::uint32_t> rows;
    std::copy_if(listing.listed.begin(), listing.listed.end(), std::back_inserter(rows),
                 [&](std::uint32_t r) { return listing.table.rows[r].client == client; });
    return rows;
}

// The range's bounds, or where they are missing the rows' first and last day.
std::string Period(const HistoryListing& listing, const std::vector<std::uint32_t>& rows, const chart::LocalFormat& format) {
    std::optional<double> first = listing.filter.firstDay, last = listing.filter.lastDay;
    for (std::uint32_t r : rows) {
        const double start = listing.table.rows[r].start;
        if (std::isnan(start))
            continue;
        if (!listing.filter.firstDay)
            first = std::min(first.value_or(start), start);
        if (!listing.filter.lastDay)
            last = std::max(last.value_or(start), start);
    }
    const auto day = [&](const std::optional<double>& date) {
        return date ? chart::LocalDay(static_cast<std::int64_t>(std::floor(*date)), format) : std::string();
    };
    if (!first && !last)
        return std::string();
    return day(first) + " - " + day(last);
}

std::string Today(const chart::LocalFormat& format) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    double date = 0;
    ::SystemTimeToVariantTime(&now, &date);
    return chart::LocalDay(static_cast<std::int64_t>(std::floor(date)), format);
}

history::ProgressReportTexts ProgressTexts() {
    const summary::SummaryTexts t = LoadSummaryTexts();
    history::ProgressReportTexts texts;
    texts.title = LangText(IDS_PROGRESS_REPORT);
    texts.clientLabel = LangText(IDS_COL_CLIENT);
    texts.idLabel = LangText(IDS_COL_ID);
    texts.initialsLabel = LangText(IDS_COL_INITIALS);
    texts.periodLabel = LangText(IDS_PERIOD);
    texts.reportDateLabel = LangText(IDS_REPORT_DATE);
    texts.sessionsLabel = LangText(IDS_SESSIONS);
    texts.notesLabel = LangText(IDS_REPORT_NOTES);
    texts.summaryHeading = LangText(IDS_PROGRESS_SUMMARY);
    texts.firstLabel = LangText(IDS_FIRST_SESSION);
    texts.latestLabel = LangText(IDS_LATEST_SESSION);
    texts.changeLabel = LangText(IDS_CHANGE);
    texts.bestLabel = LangText(IDS_BEST);
    texts.bestNote = LangText(IDS_BEST_NOTE);
    texts.workPanel = LangText(IDS_WORK_PANEL);
    texts.restPanel = LangText(IDS_REST_PANEL);
    texts.channels = {t.report.channelA, t.report.channelB};
    texts.measures = {t.work + " " + t.report.mean, t.work + " " + t.report.max, t.rest + " " + t.report.mean};
    return texts;
}

// The history's columns but the client's, whom the report's heading names: the type,
// script and device said once above the table where every row has the same, a channel's
// figures under its heading, left out where the client did not record it.
std::vector<history::ReportColumn> ProgressColumns(const history::ProgressReportTexts& texts) {
    using history::CellKind;
    using history::ColumnRule;
    const std::vector<std::string> headings = HistoryHeadings();
    std::vector<history::ReportColumn> columns = {
        {headings[0], "", ColumnRule::Always, CellKind::NoWrap},
        {headings[1], "", ColumnRule::Always, CellKind::NoWrap},
        {headings[3], "", ColumnRule::HeadingWhenConstant, CellKind::Text},
        {headings[4], "", ColumnRule::HeadingWhenConstant, CellKind::Text},
        {headings[5], "", ColumnRule::HeadingWhenConstant, CellKind::NoWrap}};
    for (const std::string& channel : texts.channels)
        for (const std::string& measure : texts.measures)
            columns.push_back({measure, channel + " (uV)", ColumnRule::LeftOutWhenEmpty, CellKind::Number});
    return columns;
}

// The cells of a row of the progress report's table: the history's, but the client's
// (named above the table), the date and the figures in the interface language.
std::vector<std::string> ProgressCells(const history::HistoryTable& table, const history::HistoryRow& row,
                                       const chart::LocalFormat& format) {
    std::vector<std::string> cells;
    for (std::size_t col = 0; col < history::kHistoryColumns; ++col) {
        const auto column = static_cast<HistoryColumn>(col);
        if (column == HistoryColumn::Client)
            continue;
        const std::string cell = history::CellText(table, row, column);
        cells.push_back(column == HistoryColumn::Date ? chart::LocalDateTime(row.start, format)
                        : column >= HistoryColumn::WorkMeanA ? chart::LocalDecimal(cell, format)
                                                              : cell);
    }
    return cells;
}

// The progress report of the listed rows of one client, with the clinician's notes,
// written into sink a piece at a time.
void WriteProgressDocument(const HistoryListing& listing, std::uint32_t client, const CString& strNotes,
                           const DocumentSink& sink) {
    const history::HistoryTable& table = listing.table;
    const history::Client& c = table.clients[client];
    const history::ProgressReportTexts texts = ProgressTexts();
    const std::vector<std::uint32_t> rows = RowsOf(listing, client);
    history::ProgressReportContent content;
    content.chart = HistoryChart(table, rows, client);
    const chart::LocalFormat& format = content.chart.format;
    content.lang = InterfaceLanguageTag();
    content.clinic = AfxGetApp()->GetProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, "").str();
    content.clientName = c.name;
    content.clientId = c.id;
    content.initials = c.initials;
    content.period = Period(listing, rows, format);
    content.reportDate = Today(format);
    content.notes = strNotes.str();
    content.columns = ProgressColumns(texts);
    content.rowCount = rows.size();
    content.rowCells = [&](std::size_t i) { return ProgressCells(table, table.rows[rows[i]], format); };
    history::WriteProgressReport(texts, content, sink);
}

// The notes for a client's report, asked in the notes dialog; false when cancelled.
bool AskNotes(CWnd& owner, const history::Client& client, CString& strNotes) {
    CReportNotesDlg dlg(history::ClientCell(client).c_str(), &owner);
    if (dlg.DoModal() != IDOK)
        return false;
    strNotes = dlg.m_strNotes;
    return true;
}

// A listed session's report file: its name as the export dialog proposes it, made
// unique in this export and short enough for a path (ExportBatchNames).
struct PlannedReport {
    std::uint32_t row;     // a progress report's: its client's index
    CString strName;
    CString strPath;
    bool bKeep = false;    // a file there that the user keeps
    CString strNotSaved;  // the system's reason when the report could not be saved
};

// "2 reports could not be saved:", then each report's name and reason, in the listed order.
CString NotSavedText(const std::vector<PlannedReport>& planned) {
    const std::size_t nNotSaved = static_cast<std::size_t>(
        std::count_if(planned.begin(), planned.end(), [](const PlannedReport& p) { return !p.strNotSaved.IsEmpty(); }));
    if (nNotSaved == 0)
        return CString();
    CString strText = LoadLangCount(IDS_REPORTS_NOT_SAVED_ONE, IDS_REPORTS_NOT_SAVED_MANY, nNotSaved);
    for (const PlannedReport& p : planned)
        if (!p.strNotSaved.IsEmpty())
            strText += "\n" + FormatChecked(LoadLangString(IDS_REPORT_NOT_SAVED), "ss", static_cast<const char*>(p.strName),
                                             static_cast<const char*>(p.strNotSaved));
    return strText;
}

// Reports already there are asked about once for all: Yes replaces them, No keeps them
// (bKeep), Cancel saves nothing and gives false.
bool AskAboutExisting(CWnd& owner, const CString& strCaption, std::vector<PlannedReport>& planned) {
    const std::size_t nExisting =
        static_cast<std::size_t>(std::count_if(planned.begin(), planned.end(), [](const PlannedReport& p) { return p.bKeep; }));
    if (nExisting == 0)
        return true;
    const int nAnswer = owner.MessageBox(FormatChecked(LoadLangString(IDS_REPORTS_EXIST), "ds", static_cast<int>(nExisting),
                                                       static_cast<const char*>(ExportFolder())),
                                         strCaption, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (nAnswer == IDYES)
        for (PlannedReport& p : planned)
            p.bKeep = false;
    return nAnswer != IDCANCEL;
}

// The summary CSV is UTF-8 whatever the code page: the language's texts go into it so.
std::string Utf8LangText(unsigned nID) { return Utf8Text(LoadLangString(nID)); }

// One progress report per client listed, in the table's order of clients: reports already
// there asked about once, then each one's notes, then all written; said once.
void ExportClientsProgressReports(CWnd& owner, const HistoryListing& listing) {
    const CString strCaption = LoadLangString(IDS_EXPORT_PROGRESS);
    if (!MakeExportFolder()) {
        owner.MessageBox(Failed(CannotWrite(ExportFolder())), strCaption, MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<bool> listed(listing.table.clients.size());
    for (std::uint32_t r : listing.listed)
        listed[listing.table.rows[r].client] = true;
    std::vector<PlannedReport> planned;
    for (std::uint32_t client = 0; client < listed.size(); ++client) {
        if (!listed[client])
            continue;
        const CString strPath = ExportFilePath(FileName("Progress", listing.table, client), ".html");
        const std::string& path = strPath.str();
        planned.push_back({client, path.substr(path.find_last_of('\\') + 1), strPath, IsExistingFile(strPath)});
    }
    if (!AskAboutExisting(owner, strCaption, planned))
        return;
    std::vector<CString> notes(planned.size());
    for (std::size_t i = 0; i < planned.size(); ++i)
        if (!planned[i].bKeep && !AskNotes(owner, listing.table.clients[planned[i].row], notes[i]))
            return;
    std::size_t nWritten = 0;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        PlannedReport& p = planned[i];
        if (p.bKeep)
            continue;
        if (WriteFileStreamed(p.strPath, [&](const DocumentSink& sink) { WriteProgressDocument(listing, p.row, notes[i], sink); }))
            ++nWritten;
        else
            p.strNotSaved = msf::SystemMessage(::GetLastError());
    }
    const CString strNotSaved = NotSavedText(planned);
    owner.MessageBox(SavedText(nWritten, ExportFolder()) + (strNotSaved.IsEmpty() ? CString() : "\n\n" + strNotSaved),
                     strCaption, MB_OK | (strNotSaved.IsEmpty() ? MB_ICONINFORMATION : MB_ICONERROR));
}

// The user's list separator and decimal symbol, as the user's spreadsheet takes them.
csv::Style UserCsvStyle() {
    auto setting = [](LCTYPE type) {
        wchar_t szValue[16] = {};
        return ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, szValue, 16) > 0 ? msf::Narrow(szValue) : std::string();
    };
    return csv::StyleOf(setting(LOCALE_SLIST), setting(LOCALE_SDECIMAL));
}

// A CSV document of the listed sessions in the user's style: its start, then each
// session's rows in the listed order, written a chunk of sessions at a time.
using CsvStart = std::string (*)(const summary::SummaryTexts&, const csv::Style&);
using CsvRows = std::string (*)(const summary::SummarySession&, const summary::SummaryTexts&, const csv::Style&);
void WriteSessionsCsv(const HistoryListing& listing, const DocumentSink& sink, CsvStart start, CsvRows rows) {
    const details::SessionReportTexts texts = SessionReportTextsOf(Utf8LangText);
    summary::SummaryTexts summaryTexts = core_texts::SummaryTextsOf(Utf8LangText);
    summaryTexts.clientName = Utf8LangText(IDS_COL_CLIENT_NAME);
    const csv::Style style = UserCsvStyle();
    sink(start(summaryTexts, style));
    history::WriteSummaryRows(
        listing.table, listing.listed, texts, details::Utf8Text,
        [&](summary::SummarySession& session) {
            session.clientName = Utf8Text(CString(session.clientName));
            return rows(session, summaryTexts, style);
        },
        sink);
}
}  // namespace

void ExportSummary(CWnd& owner, const HistoryListing& listing) {
    const CString strPath = ExportFilePath(FileName("History", listing.table, listing.filter.client), ".csv");
    ExportOneFile(owner, IDS_EXPORT_SUMMARY, strPath, [&](const DocumentSink& sink) {
        WriteSessionsCsv(
            listing, sink,
            [](const summary::SummaryTexts& t, const csv::Style& style) {
                return summary::SummaryCsvStart(t, style, summary::ClientNameColumn::With);
            },
            [](const summary::SummarySession& s, const summary::SummaryTexts&, const csv::Style& style) {
                return summary::SummaryCsvRow(s, style, summary::ClientNameColumn::With);
            });
    });
}

void ExportPhaseStatistics(CWnd& owner, const HistoryListing& listing) {
    const CString strPath = ExportFilePath(FileName("Phases", listing.table, listing.filter.client), ".csv");
    ExportOneFile(owner, IDS_PHASE_STATISTICS, strPath, [&](const DocumentSink& sink) {
        WriteSessionsCsv(
            listing, sink,
            [](const summary::SummaryTexts& t, const csv::Style& style) {
                return phases::PhaseCsvStart(t, style, summary::ClientNameColumn::With);
            },
            [](const summary::SummarySession& s, const summary::SummaryTexts& t, const csv::Style& style) {
                return phases::PhaseCsvRows(s, t, style, summary::ClientNameColumn::With);
            });
    });
}

void ExportProgressReport(CWnd& owner, const HistoryListing& listing) {
    if (!listing.filter.client) {
        ExportClientsProgressReports(owner, listing);
        return;
    }
    const std::uint32_t client = *listing.filter.client;
    CString strNotes;
    if (!AskNotes(owner, listing.table.clients[client], strNotes))
        return;
    const CString strPath = ExportFilePath(FileName("Progress", listing.table, client), ".html");
    ExportOneFile(owner, IDS_EXPORT_PROGRESS, strPath,
                  [&](const DocumentSink& sink) { WriteProgressDocument(listing, client, strNotes, sink); });
}

void ExportSessionReports(CWnd& owner, const HistoryListing& listing) {
    const CString strCaption = LoadLangString(IDS_EXPORT_ALL_REPORTS);
    const history::HistoryTable& table = listing.table;
    const details::SessionReportTexts texts = SessionReportTextsOf(LangText);
    const RememberedReportSettings settings = LoadReportSettings();

    // Which sessions have a report: read first, so that only their files are named and asked about.
    std::set<std::uint32_t> reported;
    try {
        history::VisitSessions(table, listing.listed, [&](std::uint32_t row, const msf::Session& session) {
            if (std::holds_alternative<report::ReportContent>(
                    details::ReportContentOf(session, table.rows[row].session + 1, texts, AnsiFileText)))
                reported.insert(row);
        });
    } catch (const msf::Error& e) {
        owner.MessageBox(Failed(AnsiText(e.what())), strCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (!MakeExportFolder()) {
        owner.MessageBox(Failed(CannotWrite(ExportFolder())), strCaption, MB_OK | MB_ICONERROR);
        return;
    }

    std::vector<std::uint32_t> rows;
    std::vector<std::string> typed;
    for (std::uint32_t row : listing.listed) {
        if (!reported.count(row))
            continue;
        const history::HistoryRow& r = table.rows[row];
        const history::Client& client = table.clients[r.client];
        rows.push_back(row);
        typed.push_back(
            ProposedReportName(client.id.c_str(), client.initials.c_str(), std::to_string(r.session + 1).c_str()).str());
    }
    const std::vector<CString> names = ExportBatchNames(typed, ReportExtension(settings.nFormat));
    std::vector<PlannedReport> planned;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CString strPath = ExportFolderFile(names[i]);
        planned.push_back({rows[i], names[i], strPath, IsExistingFile(strPath)});
    }
    if (!AskAboutExisting(owner, strCaption, planned))
        return;

    // Each report is written whatever became of those before it.
    std::vector<std::uint32_t> writing;
    std::map<std::uint32_t, PlannedReport*> byRow;
    for (PlannedReport& p : planned) {
        if (!p.bKeep) {
            writing.push_back(p.row);
            byRow[p.row] = &p;
        }
    }
    std::size_t nWritten = 0;
    CString strFailure;
    try {
        history::VisitSessions(table, writing, [&](std::uint32_t row, const msf::Session& session) {
            PlannedReport& p = *byRow[row];
            if (WriteWholeFile(p.strPath, SessionReportDocument(table, row, session, texts, settings).value()))
                ++nWritten;
            else
                p.strNotSaved = msf::SystemMessage(::GetLastError());
        });
    } catch (const msf::Error& e) {
        strFailure = AnsiText(e.what());
    }

    CString strText = SavedText(nWritten, ExportFolder());
    const CString strNotSaved = NotSavedText(planned);
    if (!strNotSaved.IsEmpty())
        strText += "\n\n" + strNotSaved;
    const std::size_t nNoReport = listing.listed.size() - reported.size();
    if (nNoReport > 0)
        strText += "\n\n" + LoadLangCount(IDS_NO_REPORT_ONE, IDS_NO_REPORT_MANY, nNoReport);
    if (!strFailure.IsEmpty())
        strText += "\n\n" + Failed(strFailure);
    const bool bAllSaved = strNotSaved.IsEmpty() && strFailure.IsEmpty();
    owner.MessageBox(strText, strCaption, MB_OK | (bAllSaved ? MB_ICONINFORMATION : MB_ICONERROR));
}
