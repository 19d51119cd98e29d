#include "history/HistoryExports.h"

#include "archive/ArchiveRun.h"
#include "history/HistoryView.h"
#include "history/ProgressReport.h"
#include "report/ExportDlg.h"
#include "report/ExportFiles.h"
#include "report/ReportLayout.h"
#include "res/resource.h"
#include "sessions/CsvCells.h"
#include "sessions/ListFormats.h"
#include "sessions/PhaseTable.h"
#include "shell/CFUtilityApp.h"
#include "shell/CoreTexts.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

#include "Win32Text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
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

// "History" or "Progress", then the filter's client's ID and initials.
CString FileName(const char* pszStem, const HistoryListing& listing) {
    CString strName(pszStem);
    if (listing.filter.client) {
        const history::Client& client = listing.table.clients[*listing.filter.client];
        strName += client.id.c_str();
        strName += client.initials.c_str();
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

// The day of an OLE date as the list shows dates, without the time: "2026 Oct 01".
std::string Day(double date) { return FormatSessionDate(std::floor(date)).substr(0, 11); }

// The range's bounds, or where they are missing the listed sessions' first and last day.
std::string Period(const HistoryListing& listing) {
    std::optional<double> first = listing.filter.firstDay, last = listing.filter.lastDay;
    for (std::uint32_t r : listing.listed) {
        const double start = listing.table.rows[r].start;
        if (std::isnan(start))
            continue;
        if (!listing.filter.firstDay)
            first = std::min(first.value_or(start), start);
        if (!listing.filter.lastDay)
            last = std::max(last.value_or(start), start);
    }
    if (!first && !last)
        return std::string();
    return (first ? Day(*first) : std::string()) + " - " + (last ? Day(*last) : std::string());
}

std::string ProgressDocument(const HistoryListing& listing) {
    const history::ProgressReportTexts texts{LoadLangString(IDS_PROGRESS_REPORT).str(), LoadLangString(IDS_COL_CLIENT).str(),
                                             LoadLangString(IDS_PERIOD).str(), LoadLangString(IDS_SESSIONS).str()};
    history::ProgressReportContent content;
    content.client = listing.strClient.str();
    content.period = Period(listing);
    content.chart = HistoryChart(listing.table, listing.listed);
    content.headings = HistoryHeadings();
    for (std::uint32_t r : listing.listed) {
        std::vector<std::string>& cells = content.rows.emplace_back();
        for (std::size_t c = 0; c < history::kHistoryColumns; ++c)
            cells.push_back(history::CellText(listing.table, listing.table.rows[r], static_cast<HistoryColumn>(c)));
    }
    return history::ProgressReportHtml(texts, content);
}

// A listed session's report file: its name as the export dialog proposes it, made
// unique in this export and short enough for a path (ExportBatchNames).
struct PlannedReport {
    std::uint32_t row;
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

// The texts a session's report takes, in the language shown, each looked up with lang.
details::SessionReportTexts SessionReportTextsOf(const core_texts::TextLookup& lang) {
    details::SessionReportTexts texts;
    texts.list = core_texts::ListTextsOf(lang);
    texts.details = core_texts::DetailTextsOf(lang, core_texts::ReportTextsOf(lang));
    return texts;
}

// The summary CSV is UTF-8 whatever the code page: the language's texts go into it so.
std::string Utf8LangText(unsigned nID) { return Utf8Text(LoadLangString(nID)); }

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
    const CString strPath = ExportFilePath(FileName("History", listing), ".csv");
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
    const CString strPath = ExportFilePath(FileName("Phases", listing), ".csv");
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
    const CString strPath = ExportFilePath(FileName("Progress", listing), ".html");
    ExportOneFile(owner, IDS_EXPORT_PROGRESS, strPath, [&](const DocumentSink& sink) { sink(ProgressDocument(listing)); });
}

void ExportSessionReports(CWnd& owner, const HistoryListing& listing) {
    const CString strCaption = LoadLangString(IDS_EXPORT_ALL_REPORTS);
    const history::HistoryTable& table = listing.table;
    const details::SessionReportTexts texts = SessionReportTextsOf(LangText);
    CWinApp* pApp = AfxGetApp();
    const int nFormat =
        static_cast<int>(pApp->GetProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_FORMAT, report::RF_HTML));
    const CString strClinicInfo = pApp->GetProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, "");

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
    const std::vector<CString> names = ExportBatchNames(typed, ReportExtension(nFormat));
    std::vector<PlannedReport> planned;
    std::size_t nExisting = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CString strPath = ExportFolderFile(names[i]);
        planned.push_back({rows[i], names[i], strPath, IsExistingFile(strPath)});
        nExisting += planned.back().bKeep ? 1 : 0;
    }
    if (nExisting > 0) {
        const int nAnswer = owner.MessageBox(FormatChecked(LoadLangString(IDS_REPORTS_EXIST), "ds", static_cast<int>(nExisting),
                                                           static_cast<const char*>(ExportFolder())),
                                             strCaption, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (nAnswer == IDCANCEL)
            return;
        if (nAnswer == IDYES)
            for (PlannedReport& p : planned)
                p.bKeep = false;
    }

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
            const history::HistoryRow& r = table.rows[row];
            const history::Client& client = table.clients[r.client];
            auto content = std::get<report::ReportContent>(details::ReportContentOf(session, r.session + 1, texts, AnsiFileText));
            content.clientName = RememberedClientName(client.id.c_str(), client.initials.c_str()).str();
            content.clinicInfo = strClinicInfo.str();
            if (WriteWholeFile(p.strPath, report::BuildDocument(nFormat, texts.details.report, content)))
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
