#include "framework/Prompts.h"

#include "framework/CWinApp.h"

#include <shellapi.h>

namespace {
CPrompts g_realPrompts;
CPrompts* g_pPrompts = &g_realPrompts;
}  // namespace

int CPrompts::MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType) {
    return ::MessageBoxA(hOwner, pszText, pszCaption, nType);
}

BOOL CPrompts::FileDialog(OPENFILENAMEA& ofn, bool bOpen) {
    return bOpen ? ::GetOpenFileNameA(&ofn) : ::GetSaveFileNameA(&ofn);
}

HINSTANCE CPrompts::ShellOpen(HWND hOwner, const char* pszFile) {
    return ::ShellExecuteA(hOwner, "open", pszFile, nullptr, nullptr, SW_SHOWNORMAL);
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
