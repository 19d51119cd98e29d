// The application object and its per-user profile.
#pragma once

#include "framework/CString.h"
#include "framework/MessageMap.h"
#include "framework/UniqueHandle.h"

class CWnd;

// The standard Help command.
constexpr UINT ID_HELP = 0xE146;

class CWinApp : public CCmdTarget {
public:
    // With no name the application is named after the executable's base name.
    explicit CWinApp(const char* pszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }

    // Places the profile under HKEY_CURRENT_USER\Software\<company>\<application name>.
    void SetRegistryKey(const char* pszCompany);
    UINT GetProfileInt(const char* pszSection, const char* pszEntry, int nDefault);
    BOOL WriteProfileInt(const char* pszSection, const char* pszEntry, int nValue);
    CString GetProfileString(const char* pszSection, const char* pszEntry, const char* pszDefault = nullptr);
    BOOL WriteProfileString(const char* pszSection, const char* pszEntry, const char* pszValue);
    // The profile's own key, whose subkeys are its sections; created when missing, closed by
    // the caller, null when it cannot be opened.
    HKEY GetAppRegistryKey() { return OpenSectionKey(nullptr, true).Release(); }

    // Controls are drawn in 3D by the system itself; kept so start-up reads as it always has.
    BOOL Enable3dControls() { return TRUE; }
    // The program ships no help file, so the help command has nothing to open.
    void OnHelp() {}

    CString m_strAppName;
    CString m_strRegistryKey;
    CWnd* m_pMainWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // A section's key, or with no section the profile's own.
    UniqueRegKey OpenSectionKey(const char* pszSection, bool bCreate);
};

CWinApp* AfxGetApp();
// The application's main window while it exists, the owner of dialogs given no other; else null.
HWND AfxGetMainWindow();
const char* AfxGetAppName();
// Dialogs here host no ActiveX controls; kept so start-up reads as it always has.
inline void AfxEnableControlContainer() {}
