// Text and path conversions between the COM side (UTF-16 BSTRs) and the session file
// library (UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace sessionstore {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

// The absolute form of path (GetFullPathNameW); path itself when it has none.
std::wstring FullPath(const std::wstring& path);
// Whether two absolute paths name the same file: equal but for letter case.
bool SamePath(const std::wstring& a, const std::wstring& b);

}  // namespace sessionstore
