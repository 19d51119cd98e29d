// Texts between the window's ANSI code page and the UTF-8 of the session files and the
// archive: paths, names and messages.
#pragma once

#include "framework/CString.h"

#include <string>

std::string Utf8Text(const CString& strText);
CString AnsiText(const std::string& utf8);
