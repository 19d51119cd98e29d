// The checked format of TextFormat.h as the window code takes it: a CString. Formats
// whose text comes from a language module are outside input: before one is used, its
// conversions are checked against the arguments the caller passes (FormatFitsArguments).
#pragma once

#include "framework/CString.h"
#include "shell/TextFormat.h"

// FormatTextChecked into a CString: printf-style formatting of a checked format into a
// 1024-byte buffer; a format that does not fit its arguments gives an empty text, as a
// missing string would.
CString FormatChecked(const char* pszFormat, const char* pszArgTypes, ...);
