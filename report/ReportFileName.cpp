#include "report/ReportFileName.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

bool IsForbiddenInFileName(char ch) {
    const unsigned char uch = static_cast<unsigned char>(ch);
    return uch < 0x20 || std::strchr("\\/:*?\"<>|", ch) != nullptr;
}

// Windows creates a file without the dots and spaces that end its name.
bool IsDroppedAtTheEnd(char ch) { return ch == '.' || ch == ' '; }

char16_t AsciiUpper(char16_t ch) { return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - u'a' + u'A') : ch; }

bool IsPortNumber(char16_t ch) { return (ch >= u'1' && ch <= u'9') || ch == u'\u00B9' || ch == u'\u00B2' || ch == u'\u00B3'; }

// Longer than any device name, in bytes of the ANSI code page.
constexpr std::size_t kLongestDeviceStem = 16;

// Whether Windows opens a device for a file name whose part before the first dot, spaces
// at its end left out, is stem. The stem is read in the ANSI code page, as the file
// functions read the path: a superscript digit is one byte in some code pages, two or
// none in others.
bool IsDeviceName(std::string_view stem, AnsiToUtf16 readAnsi) {
    if (stem.empty() || stem.size() > kLongestDeviceStem)
        return false;
    std::u16string name = readAnsi(stem);
    for (char16_t& ch : name)
        ch = AsciiUpper(ch);
    if (name.size() == 4 && (name.starts_with(u"COM") || name.starts_with(u"LPT")))
        return IsPortNumber(name[3]);
    return name == u"CON" || name == u"PRN" || name == u"AUX" || name == u"NUL" || name == u"CONIN$" ||
           name == u"CONOUT$";
}

}  // namespace

std::string SafeReportFileName(std::string_view typed, std::string_view extension, AnsiToUtf16 readAnsi) {
    std::string name(typed);
    const size_t dot = name.find('.');
    if (dot != std::string::npos)
        name[dot] = '_';
    for (char& ch : name)
        if (IsForbiddenInFileName(ch))
            ch = '_';
    if (extension.empty())
        for (auto it = name.rbegin(); it != name.rend() && IsDroppedAtTheEnd(*it); ++it)
            *it = '_';
    // A device name is read before the first dot, whatever extension follows.
    size_t stemEnd = std::min(name.find('.'), name.size());
    while (stemEnd > 0 && name[stemEnd - 1] == ' ')
        --stemEnd;
    if (IsDeviceName(std::string_view(name).substr(0, stemEnd), readAnsi))
        name.insert(stemEnd, 1, '_');
    name += extension;
    return name;
}

std::string ProposedReportName(std::string_view clientId, std::string_view initials, std::string_view number) {
    std::string name = "Session";
    name.append(clientId).append(initials).append(number);
    return name;
}
