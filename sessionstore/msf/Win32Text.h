// Text at the Win32 boundary of the file layer: UTF-8 paths to the wide API and back, and
// the system's message for an error code.
#pragma once

#include "sessionstore/msf/Utf16.h"

#include <windows.h>

#include <string>

namespace msf {

// The library's conversions under the short names the window's code calls them by.
inline std::wstring Wide(const std::string& utf8) { return WideFromUtf8(utf8); }
inline std::string Narrow(const std::wstring& wide) { return Utf8FromWide(wide); }
// The system's text for an error code, without its closing full stop and line break.
std::string SystemMessage(DWORD code);

}  // namespace msf
