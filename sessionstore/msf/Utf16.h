// The session file library's text, UTF-8: its one decoder, the text made well-formed for
// a UTF-8 document, and the conversions to UTF-16 (Windows' wide text) and back, for the
// Win32 file layer, the COM server, msftool and the tests. Portable: a std::wstring holds
// UTF-16 code units, as wchar_t does on Windows, so that the conversions shipped are the
// ones fuzzed natively.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace msf {

// The character at the start of utf8 (not empty). Well-formed: its code point and its
// bytes. Otherwise (an overlong form, a surrogate, beyond U+10FFFF, a sequence cut short,
// a byte that starts none) the longest start of a sequence there, or its first byte: one
// piece, which U+FFFD replaces (as the Unicode standard recommends).
struct Utf8Char {
    char32_t codePoint;  // U+FFFD when ill-formed
    std::size_t length;  // bytes, at least 1
    bool wellFormed;
};
Utf8Char FirstUtf8Char(std::string_view utf8);

// Appends the UTF-8 bytes of a code point (not a surrogate, at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

// The text with each ill-formed piece (FirstUtf8Char) replaced by U+FFFD, for a document
// that must be UTF-8: a card may hold any bytes in its texts.
std::string WellFormedUtf8(std::string_view utf8);

// Ill-formed UTF-8 turns into U+FFFD rather than failing, one for each piece (as
// WellFormedUtf8 replaces them): a damaged text still shows, and the rest of it as it was.
std::wstring WideFromUtf8(std::string_view utf8);
// A surrogate without its other half turns into U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace msf
