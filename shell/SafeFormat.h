// Formats whose text comes from a language module are outside input: before one is
// used, its conversions are checked against the arguments the caller passes.
#pragma once

#include "framework/CString.h"

// True when every conversion of pszFormat takes the next argument of pszArgTypes in
// order and of the same kind ('s' text, 'd' int, 'f' double), using no more arguments
// than given. Flags, width and precision digits are allowed; '*', '$', length modifiers
// and %n are not. "%%" is a literal percent sign.
bool FormatFitsArguments(const char* pszFormat, const char* pszArgTypes);

// printf-style formatting of a checked format into a 1024-byte buffer; a format that
// does not fit its arguments gives an empty text, as a missing string would.
CString FormatChecked(const char* pszFormat, const char* pszArgTypes, ...);
