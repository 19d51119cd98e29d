#include "shell/SafeFormat.h"

#include <cstdarg>
#include <cstring>

bool FormatFitsArguments(const char* pszFormat, const char* pszArgTypes) {
    const char* next = pszArgTypes;
    for (const char* p = pszFormat; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        char kind;
        switch (*p) {
        case 's': kind = 's'; break;
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'c': kind = 'd'; break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': kind = 'f'; break;
        default: return false;  // '*', '$', length modifiers, %n, %p, a cut-off format
        }
        if (*next != kind)
            return false;
        ++next;
    }
    return true;
}

CString FormatChecked(const char* pszFormat, const char* pszArgTypes, ...) {
    CString text;
    if (!FormatFitsArguments(pszFormat, pszArgTypes))
        return text;
    va_list args;
    va_start(args, pszArgTypes);
    text.FormatV(pszFormat, args);
    va_end(args);
    return text;
}
