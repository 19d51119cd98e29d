#include "report/ExportDlg.h"

#include "report/ReportFileName.h"
#include "report/ReportLayout.h"
#include "res/resource.h"
#include "shell/CFUtilityApp.h"
#include "shell/Language.h"

#include <iterator>

namespace {
const char* const kFormatHtml = "html (*.html)";

const char* FormatExtension(int nFormat) {
    switch (nFormat) {
    case report::RF_TEXT: return ".txt";
    case report::RF_CSV: return ".csv";
    case report::RF_HTML: return ".html";
    default: return "";
    }
}

// A name's bytes as the file functions read them, in the ANSI code page. The names read
// are short (a device name's length at most); a longer one reads as nothing.
std::u16string ReadAnsi(std::string_view bytes) {
    wchar_t wide[16];
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide,
                                            static_cast<int>(std::size(wide)));
    return std::u16string(wide, wide + (nWide > 0 ? nWide : 0));
}

// Whether a file is there that the report would replace: a folder is not one. The report's
// name never names a device.
bool IsExistingFile(const char* pszPath) {
    const DWORD nAttributes = ::GetFileAttributesA(pszPath);
    return nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
}  // namespace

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
    CDialog::OnInitDialog();
    CWinApp* pApp = AfxGetApp();

    SetWindowText(LoadLangString(IDS_EXPORT));
    m_btnOK.SetWindowText(LoadLangString(IDS_EXPORT));
    m_btnCancel.SetWindowText(LoadLangString(IDS_CANCEL));
    m_stNotes.SetWindowText(LoadLangString(IDS_SUMMARY_NOTES));
    m_stFileName.SetWindowText(LoadLangString(IDS_FILE_NAME));
    m_stFormat.SetWindowText(LoadLangString(IDS_EXPORT_FORMAT));
    m_stClient.SetWindowText(LoadLangString(IDS_CLIENT_NAME));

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

    m_edClientName.SetWindowText(pApp->GetProfileString(m_strClientId, m_strInitials, m_strInitials));
    m_edClinicInfo.SetWindowText(pApp->GetProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, ""));

    CString strName("Session");
    strName += m_strClientId;
    strName += m_strInitials;
    strName += m_strSessionNumber;
    m_edFileName.SetWindowText(strName);

    m_btnOpenFile.SetCheck(static_cast<int>(pApp->GetProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_OPEN, 1)));
    return TRUE;
}

void CExportDlg::OnOK() {
    CWinApp* pApp = AfxGetApp();

    m_nFormat = m_cbFormat.GetCurSel();

    CString strPath = g_strAppDir;
    strPath += "\\export\\";
    strPath += CString(SafeReportFileName(m_edFileName.GetWindowText().str(), FormatExtension(m_nFormat), ReadAnsi));
    m_strFilePath = strPath;

    if (IsExistingFile(m_strFilePath)) {
        const int nAnswer = MessageBox(LoadLangString(IDS_OVERWRITE), LoadLangString(IDS_EXPORT),
                                       MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
        if (nAnswer != IDYES)
            return;
    }

    pApp->WriteProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_FORMAT, m_nFormat);

    m_strClientName = m_edClientName.GetWindowText();
    pApp->WriteProfileString(m_strClientId, m_strInitials, m_strClientName);

    m_strNotes = m_edNotes.GetWindowText();
    m_strDescription = m_edDescription.GetWindowText();

    m_strClinicInfo = m_edClinicInfo.GetWindowText();
    pApp->WriteProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, m_strClinicInfo);

    const int nCheck = m_btnOpenFile.GetCheck();
    pApp->WriteProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_OPEN, nCheck);
    m_bOpenFile = nCheck == BST_CHECKED ? TRUE : FALSE;

    CDialog::OnOK();
}
