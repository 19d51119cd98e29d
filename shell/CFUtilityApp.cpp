#include "shell/CFUtilityApp.h"

#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"

ISessionMgrPtr g_pSessionMgr;
CString g_strAppDir;
CCFUtilityApp theApp;

BEGIN_MESSAGE_MAP(CCFUtilityApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CString CurrentDirectory() {
    std::string path(MAX_PATH, '\0');
    DWORD n = ::GetCurrentDirectoryA(static_cast<DWORD>(path.size()), path.data());
    if (n >= path.size()) {  // too small: n is the size needed, terminator included
        path.resize(n);
        n = ::GetCurrentDirectoryA(n, path.data());
    }
    path.resize(n < path.size() ? n : 0);
    return CString(std::move(path));
}

BOOL CCFUtilityApp::InitInstance() {
    AfxEnableControlContainer();
    SetRegistryKey("Quillmark Ltd");
    g_strAppDir = CurrentDirectory();
    Enable3dControls();
    ChooseInterfaceLanguage();

    CCFUtilityDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
