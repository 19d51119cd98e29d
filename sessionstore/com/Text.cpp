/*
 * Converts text between UTF-8 and UTF-16, and makes and compares Windows paths; each conversion
 * asks the system for the size, then fills a string of that size.
 */
#include "Text.h"

#include <windows.h>

#include <climits>
#include <new>

namespace sessionstore {
namespace {

// Windows takes these lengths as int, where a wrapped -1 would mean null-terminated, so longer
// text throws instead.
int Length(std::size_t n) {
    if (n > static_cast<std::size_t>(INT_MAX))
        throw std::bad_alloc();
    return static_cast<int>(n);
}

}  // namespace

// Invalid UTF-8 turns into U+FFFD rather than failing: a damaged text still shows.
std::wstring WideFromUtf8(std::string_view utf8) {
    if (utf8.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), Length(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), Length(utf8.size()), wide.data(), n);
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty())
        return {};
    // CP_UTF8 requires both trailing default-character arguments to be null.
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), Length(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), Length(wide.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    // A 300-character result first returns 301; the second pass returns 300, below the new size,
    // and trims to it.
    for (;;) {
        const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return path;
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);  // n counts the terminator when the buffer was too small
    }
}

// Ignores case but compares spelling only, so a relative and an absolute path to one file differ.
bool SamePath(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), Length(a.size()), b.c_str(), Length(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace sessionstore
