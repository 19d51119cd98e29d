/*
 * Converts text between the ANSI code page and UTF-8, passing through UTF-16 both ways.
 */
#include "shell/AnsiText.h"

#include "sessionstore/msf/Win32Text.h"

std::string Utf8Text(const CString& strText) {
    // This first call only measures. The explicit length leaves the terminator out of the count,
    // and an empty text gives 0 and so an empty result.
    const int nChars = ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), nullptr, 0);
    std::wstring wide(static_cast<size_t>(nChars), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), wide.data(), nChars);
    return msf::Narrow(wide);
}

CString AnsiText(const std::string& utf8) {
    const std::wstring wide = msf::Wide(utf8);
    return CString(wide.data(), static_cast<int>(wide.size()));
}
