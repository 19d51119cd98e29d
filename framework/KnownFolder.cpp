/*
 * Asks the shell for a known folder through a function looked up once at run time, and copies the
 * path before freeing the shell's buffer.
 */
#include "framework/KnownFolder.h"

#include "framework/SystemFunction.h"

#include <cwchar>

CString KnownFolderPath(REFKNOWNFOLDERID id) {
    using GetKnownFolderPath = HRESULT WINAPI(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    static auto* const pfnGet = SystemFunction<GetKnownFolderPath>("shell32.dll", "SHGetKnownFolderPath");
    PWSTR pszPath = nullptr;
    // The null token means the current user.
    if (!pfnGet || FAILED(pfnGet(id, KF_FLAG_DEFAULT, nullptr, &pszPath)) || !pszPath)
        return CString();
    const CString strPath(pszPath, static_cast<int>(std::wcslen(pszPath)));
    ::CoTaskMemFree(pszPath);
    return strPath;
}
