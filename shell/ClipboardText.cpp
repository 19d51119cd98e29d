#include "shell/ClipboardText.h"

namespace {
DWORD LastErrorOr(DWORD nFallback) {
    const DWORD nError = ::GetLastError();
    return nError != ERROR_SUCCESS ? nError : nFallback;
}

// The text as UTF-16 with its terminating null, in movable memory the clipboard may own.
HGLOBAL WideCopy(const std::string& ansi) {
    const int nBytes = static_cast<int>(ansi.size());
    const int nWide = nBytes > 0 ? ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), nBytes, nullptr, 0) : 0;
    HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, (static_cast<SIZE_T>(nWide) + 1) * sizeof(wchar_t));
    if (!hMemory)
        return nullptr;
    auto* pWide = static_cast<wchar_t*>(::GlobalLock(hMemory));
    if (!pWide) {
        ::GlobalFree(hMemory);
        return nullptr;
    }
    if (nWide > 0)
        ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), nBytes, pWide, nWide);
    pWide[nWide] = L'\0';
    ::GlobalUnlock(hMemory);
    return hMemory;
}
}  // namespace

DWORD CopyTextToClipboard(HWND hOwner, const std::string& ansi) {
    HGLOBAL hMemory = WideCopy(ansi);
    if (!hMemory)
        return ERROR_NOT_ENOUGH_MEMORY;
    if (!::OpenClipboard(hOwner)) {
        const DWORD nError = LastErrorOr(ERROR_ACCESS_DENIED);
        ::GlobalFree(hMemory);
        return nError;
    }
    DWORD nError = ERROR_SUCCESS;
    // Once the clipboard has taken the memory, it is the clipboard's to free.
    if (!::EmptyClipboard() || !::SetClipboardData(CF_UNICODETEXT, hMemory)) {
        nError = LastErrorOr(ERROR_ACCESS_DENIED);
        ::GlobalFree(hMemory);
    }
    ::CloseClipboard();
    return nError;
}
