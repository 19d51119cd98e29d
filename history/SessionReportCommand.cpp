/*
 * Makes the report of one listed session from its file and saves it with the settings the export
 * dialog left in the profile. ExportSessionReport has VisitSessions read the session and builds
 * the document in the callback; only then does it settle the path, ask about replacing and write.
 * A failed read or a session without a report ends in a message box.
 */
#include "history/SessionReportCommand.h"

#include "history/HistoryView.h"
#include "history/SessionReportNames.h"
#include "report/ExportDlg.h"
#include "report/ExportFiles.h"
#include "report/ReportLayout.h"
#include "report/ReportTextIds.h"
#include "report/SaveReport.h"
#include "res/resource.h"
#include "sessions/SessionFileRecords.h"
#include "sessions/SessionTextIds.h"
#include "shell/AnsiText.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

#include <variant>

details::SessionReportTexts SessionReportTextsOf(const core_texts::TextLookup& lang) {
    details::SessionReportTexts texts;
    texts.list = core_texts::ListTextsOf(lang);
    texts.details = core_texts::DetailTextsOf(lang, core_texts::ReportTextsOf(lang));
    return texts;
}

RememberedReportSettings LoadReportSettings() {
    CWinApp* pApp = AfxGetApp();
    // With nothing stored, these are the defaults CExportDlg::OnInitDialog takes too: HTML and no
    // clinic information.
    return {static_cast<int>(pApp->GetProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_FORMAT, report::RF_HTML)),
            pApp->GetProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, "")};
}

std::optional<std::string> SessionReportDocument(const history::HistoryTable& table, std::uint32_t row,
                                                 const msf::Session& session, const details::SessionReportTexts& texts,
                                                 const RememberedReportSettings& settings) {
    // The row is not checked here, so it must be an index into this table's rows.
    const history::HistoryRow& r = table.rows[row];
    // Sessions count from 0 in the table and from 1 in the report: session 0 is passed as 1, the
    // number ProposedReportName also uses.
    auto read = details::ReportContentOf(session, r.session + 1, texts, AnsiFileText);
    auto* content = std::get_if<report::ReportContent>(&read);
    if (!content)
        return std::nullopt;
    const history::Client& client = table.clients[r.client];
    content->clientName = RememberedClientName(client.id.c_str(), client.initials.c_str()).str();
    content->clinicInfo = settings.strClinicInfo.str();
    return report::BuildDocument(settings.nFormat, texts.details.report, *content);
}

void ExportSessionReport(CWnd& owner, const history::HistoryTable& table, std::uint32_t row) {
    const CString strCaption = LoadLangString(IDS_EXPORT);
    const RememberedReportSettings settings = LoadReportSettings();
    // Still empty after a visit that did not throw, it means there is no report to write.
    std::optional<std::string> document;
    try {
        const details::SessionReportTexts texts = SessionReportTextsOf(LangText);
        history::VisitSessions(table, {row}, [&](std::uint32_t, const msf::Session& session) {
            document = SessionReportDocument(table, row, session, texts, settings);
        });
    } catch (const msf::Error& e) {
        owner.MessageBox(FormatChecked(LoadLangString(IDS_HISTORY_EXPORT_FAILED), "s",
                                       static_cast<const char*>(AnsiText(e.what()))),
                         strCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (!document) {
        owner.MessageBox(LoadLangString(IDS_NO_REPORT_ONE), strCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The proposed name takes the path of a typed one, so it is made safe and given the format's
    // extension too.
    const CString strPath =
        ExportFilePath(history::ProposedReportName(table, row).c_str(), ReportExtension(settings.nFormat));
    if (!MayReplaceReport(owner, strPath))
        return;
    // The export folder, made when missing; where it cannot be, the write says so.
    ::CreateDirectoryA(ExportFolder(), nullptr);
    // The entry holds the check state the dialog stored; when absent it reads as 1, which is
    // BST_CHECKED, so the report is opened.
    const bool bOpen = AfxGetApp()->GetProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_OPEN, 1) == BST_CHECKED;
    SaveReport(owner, strPath, *document, bOpen);
}
