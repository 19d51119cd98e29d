/*
 * Makes paths absolute and compares them without regard to case, so that two spellings of one path
 * can be recognised.
 */
#include "sessionstore/com/Paths.h"

#include <windows.h>

#include <climits>
#include <new>

namespace sessionstore {

std::wstring FullPath(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return path;
        // On success n leaves out the terminator, so it is below the buffer size.
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);  // n counts the terminator when the buffer was too small
    }
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    // CompareStringOrdinal takes int lengths, which a longer path would overflow.
    if (a.size() > static_cast<std::size_t>(INT_MAX) || b.size() > static_cast<std::size_t>(INT_MAX))
        throw std::bad_alloc();
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace sessionstore
