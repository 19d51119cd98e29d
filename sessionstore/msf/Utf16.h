// UTF-8 (the session file library's text) to UTF-16 (Windows' wide text) and back, for
// the Win32 file layer, the COM server and the tests. Portable: a std::wstring holds
// UTF-16 code units, as wchar_t does on Windows, so that the conversions shipped are the
// ones fuzzed natively.
#pragma once

#include <string>
#include <string_view>

namespace msf {

// Ill-formed UTF-8 turns into U+FFFD rather than failing, one for each longest start of a
// sequence that cannot be completed, and one for each byte that starts none (as the
// Unicode standard recommends): a damaged text still shows, and the rest of it as it was.
std::wstring WideFromUtf8(std::string_view utf8);
// A surrogate without its other half turns into U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace msf
