// The Export command of the main window.
#include "report/ExportDlg.h"
#include "report/ReportLayout.h"
#include "report/ReportTexts.h"
#include "report/SaveReport.h"
#include "shell/CFUtilityDlg.h"

#include <string>

// Runs the export dialog for the session held in the m_strRpt members, then writes its report.
// OnExport hands the dialog the client ID, initials and session number, copies its answers back
// into members after OK, and calls ExportReport, which gathers everything into one ReportContent.
// Cancelling leaves the members as they were.
void CCFUtilityDlg::OnExport() {
    CExportDlg dlg;
    dlg.m_strClientId = m_strRptClientId;
    dlg.m_strInitials = m_strRptInitials;
    dlg.m_strSessionNumber = m_strRptSessionNumber;
    if (dlg.DoModal() != IDOK)
        return;

    m_strRptClientName = dlg.m_strClientName;
    m_strRptFilePath = dlg.m_strFilePath;
    m_strRptNotes = dlg.m_strNotes;
    m_strRptClinicInfo = dlg.m_strClinicInfo;
    m_strRptSessionDescription = dlg.m_strDescription;
    m_bRptOpenFile = dlg.m_bOpenFile;
    m_nRptFormat = dlg.m_nFormat;
    ExportReport();
}

// Reads members only, so OnExport must have stored the dialog's answers first.
void CCFUtilityDlg::ExportReport() {
    report::ReportContent content;
    content.description = m_strRptDescription.str();
    content.dateTime = m_strRptDateTime.str();
    content.duration = m_strRptDuration.str();
    content.clientId = m_strRptClientId.str();
    // Sequence and channel parts are handed over in all three forms, whatever the format chosen;
    // BuildDocument is given the format separately.
    content.sequenceText = m_strRptSequenceText.str();
    content.sequenceCsv = m_strRptSequenceCsv.str();
    content.sequenceHtml = m_strRptSequenceHtml.str();
    content.channelAText = m_strRptChannelAText.str();
    content.channelACsv = m_strRptChannelACsv.str();
    content.channelAHtml = m_strRptChannelAHtml.str();
    content.channelBText = m_strRptChannelBText.str();
    content.channelBCsv = m_strRptChannelBCsv.str();
    content.channelBHtml = m_strRptChannelBHtml.str();
    content.clientName = m_strRptClientName.str();
    content.sessionDescription = m_strRptSessionDescription.str();
    content.clinicInfo = m_strRptClinicInfo.str();
    content.notes = m_strRptNotes.str();
    const std::string document = report::BuildDocument(m_nRptFormat, report::LoadReportTexts(), content);

    // The dialog settled this path and asked about replacing a file there before it closed with
    // OK.
    SaveReport(*this, m_strRptFilePath, document, m_bRptOpenFile != FALSE);
}
