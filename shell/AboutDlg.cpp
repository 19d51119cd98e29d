/*
 * Shows the session store's version in the About box and sends the main window's system menu
 * commands to their handlers. The version comes from the global g_pSessionMgr each time the box
 * opens.
 */
#include "shell/AboutDlg.h"

#include "res/resource.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"

static_assert(CAboutDlg::IDD == IDD_ABOUTBOX);

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_API_VERSION, m_stApiVersion);
}

CString FormatApiVersion(const CString& strLabel, long nVersion) {
    CString numbers;
    // The top byte is the major number, the next byte the minor and the low 16 bits the build:
    // 0x01020003 gives " 1.2.3".
    numbers.Format(" %d.%d.%d", static_cast<int>((nVersion >> 24) & 0xFF), static_cast<int>((nVersion >> 16) & 0xFF),
                   static_cast<int>(nVersion & 0xFFFF));
    return strLabel + numbers;
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(LoadLangString(IDS_ABOUTBOX));
    const CString strLabel = LoadLangString(IDS_API_VERSION);
    // If the store's call throws, the label stands without a number and the box still opens.
    try {
        m_stApiVersion.SetWindowText(FormatApiVersion(strLabel, g_pSessionMgr->GetApiVersion()));
    } catch (const _com_error&) {
        m_stApiVersion.SetWindowText(strLabel);
    }
    return TRUE;
}

void CCFUtilityDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of a system command itself, so they are masked off, and the
    // ids compared here must have them clear. Commands not matched must reach the base class, or
    // moving and closing the window would stop working.
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else if ((nID & 0xFFF0) == IDM_ARCHIVE_CARD) {
        OnArchiveCard();
    } else if ((nID & 0xFFF0) == IDM_HISTORY) {
        OnHistory();
    } else if ((nID & 0xFFF0) == IDM_ARCHIVE_FOLDER) {
        OnArchiveFolder();
    } else if ((nID & 0xFFF0) == IDM_RECOVER) {
        OnRecover();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}
