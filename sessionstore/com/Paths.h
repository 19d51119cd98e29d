// The paths the COM side is given, compared as Windows compares them.
#pragma once

#include <string>

namespace sessionstore {

// The absolute form of path (GetFullPathNameW); path itself when it has none.
std::wstring FullPath(const std::wstring& path);
// Whether two absolute paths name the same file: equal but for letter case.
bool SamePath(const std::wstring& a, const std::wstring& b);

}  // namespace sessionstore
