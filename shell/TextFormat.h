// printf-style formatting into std::string, for the portable core: the program's own
// formats, and formats whose text comes from a language module, which are outside input
// and are checked against the arguments the caller passes before they are used.
// Portable: no Windows header (the window code's CString form is in SafeFormat.h).
#pragma once

#include <cstdarg>
#include <string>

// printf-style formatting into a 1024-byte buffer, as the framework's CString::Format
// does: a longer result is cut at 1023 characters, an encoding error gives an empty text.
std::string FormatText(const char* pszFormat, ...);
std::string FormatTextV(const char* pszFormat, va_list args);

// True when every conversion of pszFormat takes the next argument of pszArgTypes in
// order and of the same kind ('s' text, 'd' int, 'f' double), using no more arguments
// than given. Flags, width and precision digits are allowed; '*', '$', length modifiers
// and %n are not. "%%" is a literal percent sign.
bool FormatFitsArguments(const char* pszFormat, const char* pszArgTypes);

// FormatText of a checked format; a format that does not fit its arguments gives an
// empty text, as a missing string would.
std::string FormatTextChecked(const char* pszFormat, const char* pszArgTypes, ...);
std::string FormatTextCheckedV(const char* pszFormat, const char* pszArgTypes, va_list args);
