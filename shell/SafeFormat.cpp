/*
 * Hands its variable arguments to FormatTextCheckedV and moves the text into a CString.
 */
#include "shell/SafeFormat.h"

#include <cstdarg>

CString FormatChecked(const char* pszFormat, const char* pszArgTypes, ...) {
    va_list args;
    va_start(args, pszArgTypes);
    std::string text = FormatTextCheckedV(pszFormat, pszArgTypes, args);
    va_end(args);
    return CString(std::move(text));
}
