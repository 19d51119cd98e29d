#include "report/ReportFileName.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace {

bool IsForbiddenInFileName(char ch) {
    const unsigned char uch = static_cast<unsigned char>(ch);
    return uch < 0x20 || std::strchr("\\/:*?\"<>|", ch) != nullptr;
}

// Windows creates a file without the dots and spaces that end its name.
bool IsDroppedAtTheEnd(char ch) { return ch == '.' || ch == ' '; }

wchar_t AsciiUpper(wchar_t ch) { return ch >= L'a' && ch <= L'z' ? static_cast<wchar_t>(ch - L'a' + L'A') : ch; }

bool IsPortNumber(wchar_t ch) { return (ch >= L'1' && ch <= L'9') || ch == L'\u00B9' || ch == L'\u00B2' || ch == L'\u00B3'; }

// Whether Windows opens a device for a file name whose part before the first dot, spaces
// at its end left out, is stem. The stem is read in the ANSI code page, as the file
// functions read the path: a superscript digit is one byte in some code pages, two or
// none in others.
bool IsDeviceName(std::string_view stem) {
    wchar_t wide[16];
    if (stem.empty() || stem.size() > std::size(wide))  // longer than any device name
        return false;
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, stem.data(), static_cast<int>(stem.size()), wide,
                                            static_cast<int>(std::size(wide)));
    std::wstring name(wide, wide + (nWide > 0 ? nWide : 0));
    for (wchar_t& ch : name)
        ch = AsciiUpper(ch);
    if (name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")))
        return IsPortNumber(name[3]);
    return name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"NUL" || name == L"CONIN$" ||
           name == L"CONOUT$";
}

}  // namespace

CString SafeReportFileName(const CString& strTyped, const char* pszExtension) {
    std::string name = strTyped.str();
    const size_t dot = name.find('.');
    if (dot != std::string::npos)
        name[dot] = '_';
    for (char& ch : name)
        if (IsForbiddenInFileName(ch))
            ch = '_';
    const std::string_view extension(pszExtension);
    if (extension.empty())
        for (auto it = name.rbegin(); it != name.rend() && IsDroppedAtTheEnd(*it); ++it)
            *it = '_';
    // A device name is read before the first dot, whatever extension follows.
    size_t stemEnd = std::min(name.find('.'), name.size());
    while (stemEnd > 0 && name[stemEnd - 1] == ' ')
        --stemEnd;
    if (IsDeviceName(std::string_view(name).substr(0, stemEnd)))
        name.insert(stemEnd, 1, '_');
    name += extension;
    return CString(std::move(name));
}
