/*
 * Takes typed notes for the client named in its title. The base OnInitDialog runs DoDataExchange,
 * which binds the controls, so their texts are set after it.
 */
#include "history/ReportNotesDlg.h"

#include "res/resource.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

CReportNotesDlg::CReportNotesDlg(const CString& strClient, CWnd* pParent)
    : CDialog(IDD_REPORT_NOTES, pParent), m_strClient(strClient) {}

void CReportNotesDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_REPORT_NOTES_LABEL, m_stLabel);
    DDX_Control(pDX, IDC_REPORT_NOTES, m_edNotes);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

BOOL CReportNotesDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(FormatChecked(LoadLangString(IDS_REPORT_NOTES_TITLE), "s", static_cast<const char*>(m_strClient)));
    m_stLabel.SetWindowText(LoadLangString(IDS_REPORT_NOTES_LABEL));
    m_btnOK.SetWindowText(LoadLangString(IDS_REPORT_NOTES_SAVE));
    m_btnCancel.SetWindowText(LoadLangString(IDS_REPORT_NOTES_CANCEL));
    // The typing starts in the notes.
    ::SetFocus(m_edNotes);
    // FALSE keeps the focus set above; TRUE would let the system give it to its default control.
    return FALSE;
}

void CReportNotesDlg::OnOK() {
    // Copied before the base call closes the dialog, while the edit control still exists.
    m_strNotes = m_edNotes.GetWindowText();
    CDialog::OnOK();
}
