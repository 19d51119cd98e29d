/*
 * Fills the export dialog from the profile and the session's texts, and on OK turns the controls
 * into the out members the caller reads once DoModal returns. The settings are written back to the
 * same profile entries they were loaded from, so the next export starts with them. Notes and
 * description are not remembered. The report itself is written by the caller, not here.
 */
#include "report/ExportDlg.h"

#include "report/ExportFiles.h"
#include "report/ReportFileName.h"
#include "report/ReportLayout.h"
#include "report/SaveReport.h"
#include "res/resource.h"
#include "shell/CFUtilityApp.h"
#include "shell/Language.h"

namespace {
const char* const kFormatHtml = "html (*.html)";
}  // namespace

CString RememberedClientName(const CString& strClientId, const CString& strInitials) {
    // The client ID serves as the profile section and the initials as the entry, so the name is
    // kept per pair; the initials are also the default when nothing is stored.
    return AfxGetApp()->GetProfileString(strClientId, strInitials, strInitials);
}

CExportDlg::CExportDlg(CWnd* pParent) : CDialog(IDD_EXPORT, pParent) {}

void CExportDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPEN_FILE_CHECK, m_btnOpenFile);
    DDX_Control(pDX, IDC_DESCRIPTION_LABEL, m_stDescription);
    DDX_Control(pDX, IDC_DESCRIPTION, m_edDescription);
    DDX_Control(pDX, IDC_CLINIC_LABEL, m_stClinic);
    DDX_Control(pDX, IDC_CLINIC_INFO, m_edClinicInfo);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_NOTES, m_edNotes);
    DDX_Control(pDX, IDC_NOTES_LABEL, m_stNotes);
    DDX_Control(pDX, IDC_FILE_NAME_LABEL, m_stFileName);
    DDX_Control(pDX, IDC_EXPORT_FILE_NAME, m_edFileName);
    DDX_Control(pDX, IDC_FORMAT_LABEL, m_stFormat);
    DDX_Control(pDX, IDC_FORMAT_COMBO, m_cbFormat);
    DDX_Control(pDX, IDC_CLIENT_NAME, m_edClientName);
    DDX_Control(pDX, IDC_CLIENT_LABEL, m_stClient);
}

BOOL CExportDlg::OnInitDialog() {
    // Comes before any use of the control members, which are bound through DoDataExchange.
    CDialog::OnInitDialog();
    CWinApp* pApp = AfxGetApp();

    SetWindowText(LoadLangString(IDS_EXPORT));
    m_btnOK.SetWindowText(LoadLangString(IDS_EXPORT));
    m_btnCancel.SetWindowText(LoadLangString(IDS_CANCEL));
    m_stNotes.SetWindowText(LoadLangString(IDS_SUMMARY_NOTES));
    m_stFileName.SetWindowText(LoadLangString(IDS_FILE_NAME));
    m_stFormat.SetWindowText(LoadLangString(IDS_EXPORT_FORMAT));
    m_stClient.SetWindowText(LoadLangString(IDS_CLIENT_NAME));

    // The position in this list is used as the report::ReportFormat value, stored in the profile
    // and passed to ReportExtension, so the order of the items must match that enumeration.
    m_cbFormat.AddString(LoadLangString(IDS_FORMAT_TEXT));
    m_cbFormat.AddString(LoadLangString(IDS_FORMAT_CSV));
    m_cbFormat.AddString(kFormatHtml);

    m_stDescription.SetWindowText(LoadLangString(IDS_SESSION_DESCRIPTION));
    m_stClinic.SetWindowText(LoadLangString(IDS_CLINIC_INFO));
    m_btnOpenFile.SetWindowText(LoadLangString(IDS_OPEN_AFTER_EXPORT));

    // CB_SETCURSEL with a position outside the list selects nothing.
    const int nStoredFormat =
        static_cast<int>(pApp->GetProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_FORMAT, report::RF_HTML));
    m_cbFormat.SetCurSel(nStoredFormat);

    m_edClientName.SetWindowText(RememberedClientName(m_strClientId, m_strInitials));
    m_edClinicInfo.SetWindowText(pApp->GetProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, ""));

    // The name is proposed without an extension; OnOK adds the one of the format chosen by then.
    m_edFileName.SetWindowText(
        ProposedReportName(m_strClientId.str(), m_strInitials.str(), m_strSessionNumber.str()).c_str());

    m_btnOpenFile.SetCheck(static_cast<int>(pApp->GetProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_OPEN, 1)));
    return TRUE;
}

void CExportDlg::OnOK() {
    CWinApp* pApp = AfxGetApp();

    // With nothing selected this is -1, for which ReportExtension gives an empty extension.
    m_nFormat = m_cbFormat.GetCurSel();

    m_strFilePath = ExportFilePath(m_edFileName.GetWindowText(), ReportExtension(m_nFormat));

    // Asked before anything is written to the profile: a refusal keeps the dialog open with the
    // remembered settings unchanged, and the next OK works out format and path anew.
    if (!MayReplaceReport(*this, m_strFilePath))
        return;

    pApp->WriteProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_FORMAT, m_nFormat);

    m_strClientName = m_edClientName.GetWindowText();
    // Must use the same section and entry as RememberedClientName, or the name would not be found
    // at the next export.
    pApp->WriteProfileString(m_strClientId, m_strInitials, m_strClientName);

    m_strNotes = m_edNotes.GetWindowText();
    m_strDescription = m_edDescription.GetWindowText();

    m_strClinicInfo = m_edClinicInfo.GetWindowText();
    pApp->WriteProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, m_strClinicInfo);

    const int nCheck = m_btnOpenFile.GetCheck();
    pApp->WriteProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_OPEN, nCheck);
    m_bOpenFile = nCheck == BST_CHECKED ? TRUE : FALSE;

    // Comes last, since it ends the dialog: the controls have to be read while their windows still
    // exist.
    CDialog::OnOK();
}
