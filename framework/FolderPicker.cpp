/*
 * Runs the common item dialog in folder mode and writes the chosen path back to strFolder, which
 * keeps its old value on every FALSE return. COM must already be initialized on the calling
 * thread.
 */
#include "framework/FolderPicker.h"

#include "framework/ComSupport.h"
#include "framework/SystemFunction.h"

#include <shobjidl.h>

BOOL ShowFolderPicker(HWND hOwner, const char* pszTitle, CString& strFolder) {
    using CreateItem = HRESULT WINAPI(PCWSTR, IBindCtx*, REFIID, void**);
    static auto* const pfnCreateItem = SystemFunction<CreateItem>("shell32.dll", "SHCreateItemFromParsingName");
    IFileOpenDialog* pRaw = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                  reinterpret_cast<void**>(&pRaw))))
        return FALSE;
    ComPtr<IFileOpenDialog> pDialog;
    // The holder takes over the creation reference, so each return below releases the dialog.
    pDialog.Attach(pRaw);
    FILEOPENDIALOGOPTIONS options = 0;
    pDialog->GetOptions(&options);
    // Adding to the current options keeps the dialog's defaults; FOS_FORCEFILESYSTEM limits the
    // choice to items that have a file system path.
    pDialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    pDialog->SetTitle(CBStr(pszTitle));
    IShellItem* pStart = nullptr;
    // A starting folder that cannot be parsed is no error: the picker then opens where it would by
    // default.
    if (pfnCreateItem && SUCCEEDED(pfnCreateItem(CBStr(strFolder), nullptr, IID_IShellItem,
                                                 reinterpret_cast<void**>(&pStart)))) {
        pDialog->SetFolder(pStart);
        pStart->Release();
    }
    IShellItemArray* pResults = nullptr;
    // Show also returns a failure code when the user cancels.
    if (FAILED(pDialog->Show(hOwner)) || FAILED(pDialog->GetResults(&pResults)))
        return FALSE;
    IShellItem* pChosen = nullptr;
    const HRESULT hrItem = pResults->GetItemAt(0, &pChosen);
    pResults->Release();
    if (FAILED(hrItem))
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
