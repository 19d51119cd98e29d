/*
 * Routes message boxes, file and folder dialogs and shell opening through one replaceable CPrompts
 * object. GetPrompts gives the current object, and SetPrompts swaps in another or, given null, the
 * real one.
 */
#include "framework/Prompts.h"

#include "framework/CWinApp.h"
#include "framework/FolderPicker.h"
#include "framework/SystemFunction.h"

#include <shellapi.h>

namespace {
CPrompts g_realPrompts;
// Not owned: a replacement must outlive its time as the current object.
CPrompts* g_pPrompts = &g_realPrompts;
}  // namespace

int CPrompts::MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType) {
    return ::MessageBoxA(hOwner, pszText, pszCaption, nType);
}

BOOL CPrompts::FileDialog(OPENFILENAMEA& ofn, bool bOpen) {
    static auto* const pfnOpen = SystemFunction<decltype(::GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
    static auto* const pfnSave = SystemFunction<decltype(::GetSaveFileNameA)>("comdlg32.dll", "GetSaveFileNameA");
    auto* const pfn = bOpen ? pfnOpen : pfnSave;
    // FALSE covers both a cancelled dialog and a function that could not be found.
    return pfn ? pfn(&ofn) : FALSE;
}

BOOL CPrompts::ChooseFolder(HWND hOwner, const char* pszTitle, CString& strFolder) {
    return ShowFolderPicker(hOwner, pszTitle, strFolder);
}

HINSTANCE CPrompts::ShellOpen(HWND hOwner, const char* pszFile) {
    static auto* const pfnExecute = SystemFunction<decltype(::ShellExecuteA)>("shell32.dll", "ShellExecuteA");
    // ShellExecute reports success with values above 32; SE_ERR_DLLNOTFOUND is 32, so callers see
    // a failed lookup as an ordinary failure.
    return pfnExecute ? pfnExecute(hOwner, "open", pszFile, nullptr, nullptr, SW_SHOWNORMAL)
                      : reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
}

CPrompts& GetPrompts() { return *g_pPrompts; }

CPrompts* SetPrompts(CPrompts* pPrompts) {
    CPrompts* previous = g_pPrompts;
    g_pPrompts = pPrompts ? pPrompts : &g_realPrompts;
    // Null stands for the real prompts, so passing the result back to SetPrompts restores the
    // former state in either case.
    return previous == &g_realPrompts ? nullptr : previous;
}

int AfxMessageBox(const char* pszText, UINT nType) {
    // GetActiveWindow sees only the calling thread's windows; with none active the box has no
    // owner.
    return GetPrompts().MessageBox(::GetActiveWindow(), pszText, AfxGetAppName(), nType);
}
