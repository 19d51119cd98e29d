#include "framework/Prompts.h"

#include "framework/CWinApp.h"

#include <shellapi.h>

namespace {
CPrompts g_realPrompts;
CPrompts* g_pPrompts = &g_realPrompts;

// The common dialogs and the shell are loaded, from the system folder only, when a prompt
// first needs them: linked in, their libraries would load with the program and lengthen
// its start-up. Null when the library or the function is missing.
template <class Function>
Function* SystemFunction(const char* pszLibrary, const char* pszName) {
    HMODULE hLibrary = ::LoadLibraryExA(pszLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return hLibrary ? reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(hLibrary, pszName)))
                    : nullptr;
}
}  // namespace

int CPrompts::MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType) {
    return ::MessageBoxA(hOwner, pszText, pszCaption, nType);
}

BOOL CPrompts::FileDialog(OPENFILENAMEA& ofn, bool bOpen) {
    static auto* const pfnOpen = SystemFunction<decltype(::GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
    static auto* const pfnSave = SystemFunction<decltype(::GetSaveFileNameA)>("comdlg32.dll", "GetSaveFileNameA");
    auto* const pfn = bOpen ? pfnOpen : pfnSave;
    return pfn ? pfn(&ofn) : FALSE;
}

HINSTANCE CPrompts::ShellOpen(HWND hOwner, const char* pszFile) {
    static auto* const pfnExecute = SystemFunction<decltype(::ShellExecuteA)>("shell32.dll", "ShellExecuteA");
    return pfnExecute ? pfnExecute(hOwner, "open", pszFile, nullptr, nullptr, SW_SHOWNORMAL)
                      : reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
}

CPrompts& GetPrompts() { return *g_pPrompts; }

CPrompts* SetPrompts(CPrompts* pPrompts) {
    CPrompts* previous = g_pPrompts;
    g_pPrompts = pPrompts ? pPrompts : &g_realPrompts;
    return previous == &g_realPrompts ? nullptr : previous;
}

int AfxMessageBox(const char* pszText, UINT nType) {
    return GetPrompts().MessageBox(::GetActiveWindow(), pszText, AfxGetAppName(), nType);
}
