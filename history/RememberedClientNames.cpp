#include "history/RememberedClientNames.h"

#include "framework/CWinApp.h"
#include "sessions/ListFormats.h"

#include <string>
#include <vector>

namespace {
// The profile's sections that client ID texts name, gathered before any is deleted, which
// would move the others' places in the enumeration.
std::vector<std::string> ClientSections(HKEY hProfile) {
    std::vector<std::string> sections;
    char name[256];  // the longest key name and its terminating null
    for (DWORD i = 0;; ++i) {
        DWORD n = sizeof name;
        const LONG rc = ::RegEnumKeyExA(hProfile, i, name, &n, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_SUCCESS && IsClientIdText({name, n}))
            sections.emplace_back(name, n);
        else if (rc != ERROR_SUCCESS && rc != ERROR_MORE_DATA)  // a name too long is none of them
            break;
    }
    return sections;
}
}  // namespace

std::size_t CountRememberedClientNames() {
    const UniqueRegKey profile(AfxGetApp()->GetAppRegistryKey());
    if (!profile)
        return 0;
    std::size_t nNames = 0;
    for (const std::string& section : ClientSections(profile.Get())) {
        UniqueRegKey key;
        if (::RegOpenKeyExA(profile.Get(), section.c_str(), 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) {
            key.Release();  // a failed open leaves nothing to close
            continue;
        }
        DWORD nValues = 0;
        if (::RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nValues, nullptr,
                               nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            nNames += nValues;
    }
    return nNames;
}

LONG ForgetRememberedClientNames() {
    const UniqueRegKey profile(AfxGetApp()->GetAppRegistryKey());
    if (!profile)
        return ERROR_CANTOPEN;
    LONG first = ERROR_SUCCESS;
    for (const std::string& section : ClientSections(profile.Get())) {
        const LONG rc = ::RegDeleteTreeA(profile.Get(), section.c_str());
        if (first == ERROR_SUCCESS && rc != ERROR_SUCCESS)
            first = rc;
    }
    return first;
}
