/*
 * Keeps one pointer to the current application object and serves its name, its main window and its
 * registry profile from it. The constructor registers the object and the destructor withdraws it,
 * and the Afx functions fall back to null or an empty name when none is registered. Each profile
 * read or write opens its section's key afresh, uses it and lets the handle close on return. The
 * key path is built from the company and application names at that moment, so SetRegistryKey must
 * come before the first profile access.
 */
#include "framework/CWinApp.h"

#include "framework/CWnd.h"

namespace {
// Null before any constructor runs, so an application object that is itself a global can register
// during start-up without being overwritten.
CWinApp* g_pApp = nullptr;

CString ExecutableBaseName() {
    char path[MAX_PATH * 4] = "";
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string name(path, n);
    size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // Only the last extension goes: C:\Tools\my.app.exe gives my.app.
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return CString(name);
}
}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* pszAppName)
    : m_strAppName(pszAppName ? CString(pszAppName) : ExecutableBaseName()) {
    g_pApp = this;
}

CWinApp::~CWinApp() {
    // A later application object may have taken the pointer over; its registration must survive
    // this one's end.
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }

HWND AfxGetMainWindow() {
    const CWnd* pMain = g_pApp ? g_pApp->m_pMainWnd : nullptr;
    // The CWnd can outlive its window, so the handle is checked before it is given out as an
    // owner. The CWnd itself must still exist while m_pMainWnd points to it.
    return pMain && ::IsWindow(pMain->m_hWnd) ? pMain->m_hWnd : nullptr;
}
const char* AfxGetAppName() { return g_pApp ? static_cast<const char*>(g_pApp->m_strAppName) : ""; }

void CWinApp::SetRegistryKey(const char* pszCompany) { m_strRegistryKey = pszCompany; }

UniqueRegKey CWinApp::OpenSectionKey(const char* pszSection, bool bCreate) {
    CString path = CString("Software\\") + m_strRegistryKey + "\\" + m_strAppName;
    if (pszSection)
        path += CString("\\") + pszSection;
    UniqueRegKey key;
    // Creating also makes the missing parent keys; a read opens only what exists, so asking for a
    // value never leaves an empty section behind.
    LONG rc = bCreate ? ::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE | KEY_READ,
                                          nullptr, key.Put(), nullptr)
                      : ::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, key.Put());
    if (rc != ERROR_SUCCESS)
        key.Release();  // a failed open leaves nothing to close
    return key;
}

UINT CWinApp::GetProfileInt(const char* pszSection, const char* pszEntry, int nDefault) {
    const UniqueRegKey key = OpenSectionKey(pszSection, false);
    if (!key)
        return static_cast<UINT>(nDefault);
    DWORD value = 0, type = 0, size = sizeof value;
    LONG rc = ::RegQueryValueExA(key.Get(), pszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    // A value of another type, or one too long for four bytes, counts as missing. A default of -1
    // comes back as 0xFFFFFFFF, which the caller casts back to int.
    return rc == ERROR_SUCCESS && type == REG_DWORD ? value : static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileInt(const char* pszSection, const char* pszEntry, int nValue) {
    const UniqueRegKey key = OpenSectionKey(pszSection, true);
    if (!key)
        return FALSE;
    DWORD value = static_cast<DWORD>(nValue);
    return ::RegSetValueExA(key.Get(), pszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(const char* pszSection, const char* pszEntry, const char* pszDefault) {
    const UniqueRegKey key = OpenSectionKey(pszSection, false);
    CString result(pszDefault);
    if (!key)
        return result;
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only learns the type and the size in bytes.
    if (::RegQueryValueExA(key.Get(), pszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        std::string text(size, '\0');
        if (::RegQueryValueExA(key.Get(), pszEntry, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) ==
            ERROR_SUCCESS) {
            // The stored size normally counts the terminator, and data may also lack one: "abc"
            // stored as 4 bytes is cut to 3, and unterminated text stops at size.
            text.resize(::strnlen(text.data(), size));
            result = CString(std::move(text));
        }
    }
    return result;
}

BOOL CWinApp::WriteProfileString(const char* pszSection, const char* pszEntry, const char* pszValue) {
    const UniqueRegKey key = OpenSectionKey(pszSection, true);
    if (!key)
        return FALSE;
    // A null value deletes the entry, and deleting one that does not exist returns FALSE. An empty
    // string is stored as a single terminator byte.
    LONG rc = pszValue ? ::RegSetValueExA(key.Get(), pszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
                                          static_cast<DWORD>(::strlen(pszValue) + 1))
                       : ::RegDeleteValueA(key.Get(), pszEntry);
    return rc == ERROR_SUCCESS;
}
