#include "framework/Prompts.h"

#include "framework/CWinApp.h"
#include "framework/SystemFunction.h"

#include "framework/ComSupport.h"

#include <shellapi.h>
#include <shobjidl.h>

namespace {
CPrompts g_realPrompts;
CPrompts* g_pPrompts = &g_realPrompts;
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

BOOL CPrompts::ChooseFolder(HWND hOwner, const char* pszTitle, CString& strFolder) {
    using CreateItem = HRESULT WINAPI(PCWSTR, IBindCtx*, REFIID, void**);
    static auto* const pfnCreateItem = SystemFunction<CreateItem>("shell32.dll", "SHCreateItemFromParsingName");
    IFileOpenDialog* pRaw = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                  reinterpret_cast<void**>(&pRaw))))
        return FALSE;
    ComPtr<IFileOpenDialog> pDialog;
    pDialog.Attach(pRaw);
    FILEOPENDIALOGOPTIONS options = 0;
    pDialog->GetOptions(&options);
    pDialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    pDialog->SetTitle(CBStr(pszTitle));
    IShellItem* pStart = nullptr;
    if (pfnCreateItem && SUCCEEDED(pfnCreateItem(CBStr(strFolder), nullptr, IID_IShellItem,
                                                 reinterpret_cast<void**>(&pStart)))) {
        pDialog->SetFolder(pStart);
        pStart->Release();
    }
    IShellItem* pChosen = nullptr;
    if (FAILED(pDialog->Show(hOwner)) || FAILED(pDialog->GetResult(&pChosen)))
        return FALSE;
    PWSTR pszPath = nullptr;
    const HRESULT hr = pChosen->GetDisplayName(SIGDN_FILESYSPATH, &pszPath);
    pChosen->Release();
    if (FAILED(hr) || !pszPath)
        return FALSE;
    strFolder = CString(pszPath, static_cast<int>(::wcslen(pszPath)));
    ::CoTaskMemFree(pszPath);
    return TRUE;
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
