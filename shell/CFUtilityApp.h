// The application object: start-up, the language choice and the main window's run.
#pragma once

#include "framework/framework.h"
#include "store/ISessionMgr.h"

class CCFUtilityApp : public CWinApp {
public:
    CCFUtilityApp() = default;
    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};

extern CCFUtilityApp theApp;
extern CString g_strAppDir;           // where the export folder is (shell/AppDirectory.h)
extern ISessionMgrPtr g_pSessionMgr;  // the session store, once the main window connected

// The process's current directory, whatever its length.
CString CurrentDirectory();
