/*
 * Formats text and loads it from string tables, turning wide resource text into the ANSI code
 * page. Both LoadString forms end in the wide constructor, which measures the result before
 * converting.
 */
#include "framework/CString.h"

#include "framework/ResourceHandle.h"

#include <cstdarg>
#include <cstdio>

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(const char* pszFormat, va_list args) {
    char buffer[1024];
    int n = std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    // A negative count means formatting failed, and the buffer is then not used.
    m_str.assign(n < 0 ? "" : buffer);
}

BOOL CString::LoadString(UINT nID) { return LoadString(AfxGetResourceHandle(), nID); }

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID) {
    m_str.clear();
    // Length 0 asks for a read-only pointer into the resource itself, so no text is cut.
    const wchar_t* pText = nullptr;
    int nChars = ::LoadStringW(hInstance, nID, reinterpret_cast<LPWSTR>(&pText), 0);
    if (nChars <= 0 || pText == nullptr)
        return FALSE;
    // Resource strings are not null-terminated, so the length must go along with the pointer.
    m_str = CString(pText, nChars).m_str;
    return TRUE;
}

CString::CString(const wchar_t* pch, int nLength) {
    // With an explicit length no terminator is counted, so nBytes is exactly the text's size.
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, pch, nLength, nullptr, 0, nullptr, nullptr);
    m_str.resize(static_cast<size_t>(nBytes > 0 ? nBytes : 0));
    ::WideCharToMultiByte(CP_ACP, 0, pch, nLength, m_str.data(), nBytes, nullptr, nullptr);
}
