#include "history/HistoryExports.h"

#include "archive/ArchiveProgressDlg.h"
#include "history/HistoryView.h"
#include "history/InterfaceFormat.h"
#include "history/ProgressReport.h"
#include "history/ReportNotesDlg.h"
#include "history/SessionReportCommand.h"
#include "history/SessionReportNames.h"
#include "report/CsvCells.h"
#include "report/ExportDlg.h"
#include "report/ExportFiles.h"
#include "report/ReportLayout.h"
#include "res/resource.h"
#include "sessions/ListFormats.h"
#include "sessions/PhaseTable.h"
#include "sessions/SessionTextIds.h"
#include "sessionstore/msf/Win32Text.h"
#include "shell/AnsiText.h"
#include "shell/CFUtilityApp.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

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

// Cancel pressed in the progress window, thrown from inside an export's making so that
// WriteFileStreamed takes its new file away and the file there before stays as it was.
struct ExportCancelled {};

// The sessions an export has done, told to the progress window.
class SessionCount {
public:
    SessionCount(const msf::ArchiveProgress& progress, std::size_t total) : m_progress(progress), m_total(total) {}
    // Before each session: tells which of them it is; throws ExportCancelled after Cancel.
    void Next() {
        if (!m_progress(++m_done, m_total))
            throw ExportCancelled{};
    }

private:
    const msf::ArchiveProgress& m_progress;
    std::size_t m_total;
    std::size_t m_done = 0;
};

// What the writing of an export came to: cancelled, or failed with its reason (the
// session files', or that the progress window could not be shown).
struct WritingOutcome {
    bool bCancelled = false;
    CString strFailure;
};

// Runs write on the progress window's worker thread, modal over owner, the window counting
// the sessions of total that write steps through. write touches no window.
WritingOutcome WriteWithProgress(CWnd& owner, UINT nCaption, std::size_t total,
                                 const std::function<void(SessionCount&)>& write) {
    WritingOutcome outcome;
    CArchiveProgressDlg dlg(
        [&](const msf::ArchiveProgress& progress) {
            SessionCount count(progress, total);
            try {
                write(count);
            } catch (const ExportCancelled&) {
                outcome.bCancelled = true;
            }
            return msf::ArchiveResult{};
        },
        IDS_EXPORT_WRITING, nCaption, &owner);
    dlg.CountIn(IDS_EXPORT_WRITING, total);
    dlg.DoModal();
    if (dlg.Outcome().kind == ArchiveOutcome::Failed)
        outcome.strFailure = dlg.Outcome().strError;
    return outcome;
}

// After Cancel: that no file was changed, or how many were saved before it.
CString CancelledText(std::size_t nSaved) {
    return nSaved == 0 ? LoadLangString(IDS_EXPORT_CANCELLED)
                       : LoadLangString(IDS_EXPORT_CANCELLED_SOME) + "\n" + SavedText(nSaved, ExportFolder());
}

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
// not. make writes the document of nSessions sessions into its sink as it makes it, counting
// them, and may fail with the session files' reason; the file is then kept as it was, as
// after Cancel.
void ExportOneFile(CWnd& owner, UINT nCaption, const CString& strPath, std::size_t nSessions,
                   const std::function<void(const DocumentSink&, SessionCount&)>& make) {
    const CString strCaption = LoadLangString(nCaption);
    if (!MakeExportFolder()) {
        owner.MessageBox(Failed(CannotWrite(strPath)), strCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (IsExistingFile(strPath) &&
        owner.MessageBox(LoadLangString(IDS_OVERWRITE), strCaption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    bool bWritten = false;
    const WritingOutcome outcome = WriteWithProgress(owner, nCaption, nSessions, [&](SessionCount& count) {
        bWritten = WriteFileStreamed(strPath, [&](const DocumentSink& sink) { make(sink, count); });
    });
    if (outcome.bCancelled) {
        owner.MessageBox(CancelledText(0), strCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!outcome.strFailure.IsEmpty()) {
        owner.MessageBox(Failed(outcome.strFailure), strCaption, MB_OK | MB_ICONERROR);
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
// written into sink a piece at a time, its sessions counted.
void WriteProgressDocument(const HistoryListing& listing, std::uint32_t client, const CString& strNotes,
                           const DocumentSink& sink, SessionCount& count) {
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
    content.writingRow = [&](std::size_t) { count.Next(); };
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

// What a batch of reports says at its end: how many were saved (or that it was cancelled
// after them), those that could not be, then the note, then the failure that stopped it.
void SayBatchEnd(CWnd& owner, const CString& strCaption, std::size_t nWritten, const WritingOutcome& outcome,
                 const std::vector<PlannedReport>& planned, const CString& strNote = CString()) {
    CString strText = outcome.bCancelled ? CancelledText(nWritten) : SavedText(nWritten, ExportFolder());
    const CString strNotSaved = NotSavedText(planned);
    if (!strNotSaved.IsEmpty())
        strText += "\n\n" + strNotSaved;
    if (!strNote.IsEmpty())
        strText += "\n\n" + strNote;
    if (!outcome.strFailure.IsEmpty())
        strText += "\n\n" + Failed(outcome.strFailure);
    const bool bAllSaved = strNotSaved.IsEmpty() && outcome.strFailure.IsEmpty();
    owner.MessageBox(strText, strCaption, MB_OK | (bAllSaved ? MB_ICONINFORMATION : MB_ICONERROR));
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
// there asked about once, then each one's notes, then all written in one progress window
// (a Cancel keeps those written before it); said once.
void ExportClientsProgressReports(CWnd& owner, const HistoryListing& listing) {
    const CString strCaption = LoadLangString(IDS_EXPORT_PROGRESS);
    if (!MakeExportFolder()) {
        owner.MessageBox(Failed(CannotWrite(ExportFolder())), strCaption, MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<std::size_t> listed(listing.table.clients.size());  // each client's rows listed
    for (std::uint32_t r : listing.listed)
        ++listed[listing.table.rows[r].client];
    std::vector<PlannedReport> planned;
    for (std::uint32_t client = 0; client < listed.size(); ++client) {
        if (listed[client] == 0)
            continue;
        const CString strPath = ExportFilePath(FileName("Progress", listing.table, client), ".html");
        const std::string& path = strPath.str();
        planned.push_back({client, path.substr(path.find_last_of('\\') + 1), strPath, IsExistingFile(strPath)});
    }
    if (!AskAboutExisting(owner, strCaption, planned))
        return;
    std::vector<CString> notes(planned.size());
    std::size_t nSessions = 0;
    for (std::size_t i = 0; i < planned.size(); ++i) {
        if (planned[i].bKeep)
            continue;
        if (!AskNotes(owner, listing.table.clients[planned[i].row], notes[i]))
            return;
        nSessions += listed[planned[i].row];
    }
    std::size_t nWritten = 0;
    const WritingOutcome outcome = WriteWithProgress(owner, IDS_EXPORT_PROGRESS, nSessions, [&](SessionCount& count) {
        for (std::size_t i = 0; i < planned.size(); ++i) {
            PlannedReport& p = planned[i];
            if (p.bKeep)
                continue;
            if (WriteFileStreamed(p.strPath,
                                  [&](const DocumentSink& sink) { WriteProgressDocument(listing, p.row, notes[i], sink, count); }))
                ++nWritten;
            else
                p.strNotSaved = msf::SystemMessage(::GetLastError());
        }
    });
    SayBatchEnd(owner, strCaption, nWritten, outcome, planned);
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
// session's rows in the listed order, written a chunk of sessions at a time, counted.
using CsvStart = std::string (*)(const summary::SummaryTexts&, const csv::Style&);
using CsvRows = std::string (*)(const summary::SummarySession&, const summary::SummaryTexts&, const csv::Style&);
void WriteSessionsCsv(const HistoryListing& listing, const DocumentSink& sink, SessionCount& count, CsvStart start,
                      CsvRows rows) {
    const details::SessionReportTexts texts = SessionReportTextsOf(Utf8LangText);
    summary::SummaryTexts summaryTexts = core_texts::SummaryTextsOf(Utf8LangText);
    summaryTexts.clientName = Utf8LangText(IDS_COL_CLIENT_NAME);
    const csv::Style style = UserCsvStyle();
    sink(start(summaryTexts, style));
    history::WriteSummaryRows(
        listing.table, listing.listed, texts, details::Utf8Text,
        [&](summary::SummarySession& session) {
            count.Next();
            session.clientName = Utf8Text(CString(session.clientName));
            return rows(session, summaryTexts, style);
        },
        sink, listing.open);
}

// The CSV document as one export: pszStem, then the filter's client, ".csv".
void ExportSessionsCsv(CWnd& owner, const HistoryListing& listing, const char* pszStem, UINT nCaption, CsvStart start,
                       CsvRows rows) {
    const CString strPath = ExportFilePath(FileName(pszStem, listing.table, listing.filter.client), ".csv");
    ExportOneFile(owner, nCaption, strPath, listing.listed.size(), [&](const DocumentSink& sink, SessionCount& count) {
        WriteSessionsCsv(listing, sink, count, start, rows);
    });
}
// Which listed sessions have a report: read first, in the progress window, so that only
// their files are named and asked about. Nothing when the reading failed or was
// cancelled, which is then said.
std::optional<std::set<std::uint32_t>> ReportedRows(CWnd& owner, const CString& strCaption, const HistoryListing& listing,
                                                    const details::SessionReportTexts& texts) {
    std::set<std::uint32_t> reported;
    const WritingOutcome outcome =
        WriteWithProgress(owner, IDS_EXPORT_ALL_REPORTS, listing.listed.size(), [&](SessionCount& count) {
            history::VisitSessions(listing.table, listing.listed, [&](std::uint32_t row, const msf::Session& session) {
                count.Next();
                if (std::holds_alternative<report::ReportContent>(details::ReportContentOf(
                        session, listing.table.rows[row].session + 1, texts, AnsiFileText)))
                    reported.insert(row);
            }, listing.open);
        });
    if (outcome.bCancelled)
        owner.MessageBox(CancelledText(0), strCaption, MB_OK | MB_ICONINFORMATION);
    else if (!outcome.strFailure.IsEmpty())
        owner.MessageBox(Failed(outcome.strFailure), strCaption, MB_OK | MB_ICONERROR);
    else
        return reported;
    return std::nullopt;
}

// The report files of the sessions that have one, in the listed order, named as the
// export dialog proposes them and told apart (ExportBatchNames); bKeep where one is there.
std::vector<PlannedReport> PlannedSessionReports(const HistoryListing& listing, const std::set<std::uint32_t>& reported,
                                                 const RememberedReportSettings& settings) {
    const history::TypedReports typed = history::TypedSessionReports(listing.table, listing.listed, reported);
    const std::vector<CString> names = ExportBatchNames(typed.names, ReportExtension(settings.nFormat));
    std::vector<PlannedReport> planned;
    for (std::size_t i = 0; i < typed.rows.size(); ++i) {
        const CString strPath = ExportFolderFile(names[i]);
        planned.push_back({typed.rows[i], names[i], strPath, IsExistingFile(strPath)});
    }
    return planned;
}
}  // namespace

void ExportSummary(CWnd& owner, const HistoryListing& listing) {
    ExportSessionsCsv(
        owner, listing, "History", IDS_EXPORT_SUMMARY,
        [](const summary::SummaryTexts& t, const csv::Style& style) {
            return summary::SummaryCsvStart(t, style, summary::ClientNameColumn::With);
        },
        [](const summary::SummarySession& s, const summary::SummaryTexts&, const csv::Style& style) {
            return summary::SummaryCsvRow(s, style, summary::ClientNameColumn::With);
        });
}

void ExportPhaseStatistics(CWnd& owner, const HistoryListing& listing) {
    ExportSessionsCsv(
        owner, listing, "Phases", IDS_PHASE_STATISTICS,
        [](const summary::SummaryTexts& t, const csv::Style& style) {
            return phases::PhaseCsvStart(t, style, summary::ClientNameColumn::With);
        },
        [](const summary::SummarySession& s, const summary::SummaryTexts& t, const csv::Style& style) {
            return phases::PhaseCsvRows(s, t, style, summary::ClientNameColumn::With);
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
    // Filtered to the client, the rows listed are all the client's.
    ExportOneFile(owner, IDS_EXPORT_PROGRESS, strPath, listing.listed.size(),
                  [&](const DocumentSink& sink, SessionCount& count) {
                      WriteProgressDocument(listing, client, strNotes, sink, count);
                  });
}

void ExportSessionReports(CWnd& owner, const HistoryListing& listing) {
    const CString strCaption = LoadLangString(IDS_EXPORT_ALL_REPORTS);
    const history::HistoryTable& table = listing.table;
    const details::SessionReportTexts texts = SessionReportTextsOf(LangText);
    const RememberedReportSettings settings = LoadReportSettings();
    const std::optional<std::set<std::uint32_t>> reported = ReportedRows(owner, strCaption, listing, texts);
    if (!reported)
        return;
    if (!MakeExportFolder()) {
        owner.MessageBox(Failed(CannotWrite(ExportFolder())), strCaption, MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<PlannedReport> planned = PlannedSessionReports(listing, *reported, settings);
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
    const WritingOutcome outcome = WriteWithProgress(owner, IDS_EXPORT_ALL_REPORTS, writing.size(), [&](SessionCount& count) {
        history::VisitSessions(table, writing, [&](std::uint32_t row, const msf::Session& session) {
            count.Next();
            PlannedReport& p = *byRow[row];
            if (WriteWholeFile(p.strPath, SessionReportDocument(table, row, session, texts, settings).value()))
                ++nWritten;
            else
                p.strNotSaved = msf::SystemMessage(::GetLastError());
        }, listing.open);
    });
    const std::size_t nNoReport = listing.listed.size() - reported->size();
    SayBatchEnd(owner, strCaption, nWritten, outcome, planned,
                nNoReport > 0 ? LoadLangCount(IDS_NO_REPORT_ONE, IDS_NO_REPORT_MANY, nNoReport) : CString());
}
