// A function of a system library loaded, from the system folder only, when it is first
// needed: linked in, libraries such as the common dialogs and the shell would load with the
// program and lengthen its start-up. Null when the library or the function is missing.
#pragma once

#include <windows.h>

template <class Function>
Function* SystemFunction(const char* pszLibrary, const char* pszName) {
    HMODULE hLibrary = ::LoadLibraryExA(pszLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return hLibrary ? reinterpret_cast<Function*>(reinterpret_cast<void*>(::GetProcAddress(hLibrary, pszName)))
                    : nullptr;
}
