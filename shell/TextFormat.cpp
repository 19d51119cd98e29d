/*
 * Formats text printf-style through one fixed buffer. The variadic functions pass their arguments
 * on to the va_list ones, and the checked pair formats only once FormatFitsArguments has walked
 * the format beside the list of argument kinds.
 */
#include "shell/TextFormat.h"

#include <cstdio>
#include <cstring>

std::string FormatTextV(const char* pszFormat, va_list args) {
    char buffer[1024];
    const int n = std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    // A cut result is still zero-terminated, while n is then the uncut length and no measure of
    // the buffer.
    return n < 0 ? std::string() : std::string(buffer);
}

std::string FormatText(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    std::string text = FormatTextV(pszFormat, args);
    va_end(args);
    return text;
}

bool FormatFitsArguments(const char* pszFormat, const char* pszArgTypes) {
    const char* next = pszArgTypes;
    for (const char* p = pszFormat; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // strchr also finds the terminating zero, so without the *p test the scan would run past
        // the end.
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
        // Once the kinds are used up *next is zero, which equals no kind: "%d %s" with "d" fails
        // here at %s.
        if (*next != kind)
            return false;
        ++next;
    }
    return true;
}

std::string FormatTextCheckedV(const char* pszFormat, const char* pszArgTypes, va_list args) {
    if (!FormatFitsArguments(pszFormat, pszArgTypes))
        return std::string();
    return FormatTextV(pszFormat, args);
}

std::string FormatTextChecked(const char* pszFormat, const char* pszArgTypes, ...) {
    va_list args;
    va_start(args, pszArgTypes);
    std::string text = FormatTextCheckedV(pszFormat, pszArgTypes, args);
    va_end(args);
    return text;
}
