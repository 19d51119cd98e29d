// Text at the Win32 boundary of the file layer: UTF-8 paths to the wide API and back, and
// the system's message for an error code.
#pragma once

#include <windows.h>

#include <string>

namespace msf {

std::wstring Wide(const std::string& utf8);
std::string Narrow(const std::wstring& wide);
// The system's text for an error code, without its closing full stop and line break.
std::string SystemMessage(DWORD code);

}  // namespace msf
