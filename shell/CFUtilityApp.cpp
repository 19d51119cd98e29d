#include "shell/CFUtilityApp.h"

#include "shell/AppDirectory.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"

ISessionMgrPtr g_pSessionMgr;
CString g_strAppDir;
CCFUtilityApp theApp;

BEGIN_MESSAGE_MAP(CCFUtilityApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CString CurrentDirectory() {
    // Read wide: GetCurrentDirectoryA fails outright once the directory reaches MAX_PATH
    // characters, and the process can be given a longer one.
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (n >= path.size()) {  // too small: n is the size needed, terminator included
        path.resize(n);
        n = ::GetCurrentDirectoryW(n, path.data());
    }
    path.resize(n < path.size() ? n : 0);
    return CString(path.data(), static_cast<int>(path.size()));
}

BOOL CCFUtilityApp::InitInstance() {
    AfxEnableControlContainer();
    SetRegistryKey("Quillmark Ltd");
    g_strAppDir = ApplicationDirectory(CurrentDirectory());
    Enable3dControls();
    ChooseInterfaceLanguage();

    CCFUtilityDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
