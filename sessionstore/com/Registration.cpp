// Self-registration: the class under HKEY_CLASSES_ROOT for every user, or under the
// user's own HKEY_CURRENT_USER\Software\Classes when the machine's classes cannot be
// written (no administrator rights).
#include "sessionstore/com/Module.h"
#include "store/ISessionMgr.h"

#include <objbase.h>
#include <olectl.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// The versioned name is the one that the version-independent name points to through CurVer.
constexpr wchar_t kProgId[] = L"Quillmark.SessionMgr.1";
constexpr wchar_t kVersionIndependentProgId[] = L"Quillmark.SessionMgr";
constexpr wchar_t kClassName[] = L"Quillmark Session Store";
constexpr wchar_t kUserClasses[] = L"Software\\Classes";

std::wstring ClsidText() {
    // The text is 38 characters with its braces, plus the terminator, so 40 are enough.
    wchar_t text[40] = {};
    ::StringFromGUID2(CLSID_SessionMgr, text, 40);
    return text;
}

std::wstring ClsidKey() { return L"CLSID\\" + ClsidText(); }

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(sessionstore::ModuleHandle(), path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        // A truncated path returns the full buffer size, so only a smaller n is a complete path.
        // The needed length is not reported, so the buffer doubles: 260, 520, 1040 characters.
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// One string value, under a key relative to the classes root; no name is the default value.
struct Entry {
    std::wstring key;
    // Not owned: it must point to text that outlives the entry, as the literals in Entries do.
    const wchar_t* name;
    std::wstring data;
};

// The entries link up both ways: a ProgID leads to the class ID, whose InprocServer32 key names
// this DLL, and the class ID leads back to both ProgIDs. A key added here outside these three
// trees would also have to be added to Remove.
std::vector<Entry> Entries(const std::wstring& modulePath) {
    const std::wstring clsid = ClsidText();
    const std::wstring clsidKey = ClsidKey();
    const std::wstring progId = kProgId;
    const std::wstring independent = kVersionIndependentProgId;
    return {
        {clsidKey, nullptr, kClassName},
        {clsidKey + L"\\InprocServer32", nullptr, modulePath},
        {clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {clsidKey + L"\\ProgID", nullptr, progId},
        {clsidKey + L"\\VersionIndependentProgID", nullptr, independent},
        {progId, nullptr, kClassName},
        {progId + L"\\CLSID", nullptr, clsid},
        {independent, nullptr, kClassName},
        {independent + L"\\CLSID", nullptr, clsid},
        {independent + L"\\CurVer", nullptr, progId},
    };
}

// Stops at the first failure and returns its status, which Register uses to choose the fallback.
// Entries already written stay. Existing keys are opened and their values overwritten, so
// registering twice is harmless.
LSTATUS Write(HKEY root, const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        HKEY key = nullptr;
        LSTATUS status = ::RegCreateKeyExW(root, entry.key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        if (status != ERROR_SUCCESS)
            return status;
        // REG_SZ data is sized in bytes with its terminator: "Apartment" has 9 characters and
        // takes 20 bytes.
        const DWORD bytes = static_cast<DWORD>((entry.data.size() + 1) * sizeof(wchar_t));
        status = ::RegSetValueExW(key, entry.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.data.c_str()), bytes);
        ::RegCloseKey(key);
        if (status != ERROR_SUCCESS)
            return status;
    }
    return ERROR_SUCCESS;
}

// Removes the class and its ProgIDs; a key that is not there is no failure.
bool Remove(HKEY root) {
    bool removed = true;
    // Each tree is deleted with its subkeys, and a failure on one does not stop the others from
    // being tried.
    for (const std::wstring& key : {ClsidKey(), std::wstring(kProgId), std::wstring(kVersionIndependentProgId)}) {
        const LSTATUS status = ::RegDeleteTreeW(root, key.c_str());
        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            removed = false;
    }
    return removed;
}

HRESULT Register() {
    const std::wstring path = ModulePath();
    if (path.empty())
        return SELFREG_E_CLASS;
    const std::vector<Entry> entries = Entries(path);
    const LSTATUS status = Write(HKEY_CLASSES_ROOT, entries);
    if (status == ERROR_SUCCESS)
        return S_OK;
    // Only a denied access leads to the user's own classes; any other failure is reported as it
    // is.
    if (status != ERROR_ACCESS_DENIED)
        return SELFREG_E_CLASS;
    HKEY user = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kUserClasses, 0, nullptr, 0, KEY_CREATE_SUB_KEY | KEY_SET_VALUE, nullptr,
                          &user, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    const LSTATUS userStatus = Write(user, entries);
    ::RegCloseKey(user);
    return userStatus == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

HRESULT Unregister() {
    // Both places are cleared, since Register may have written to either.
    bool removed = Remove(HKEY_CLASSES_ROOT);
    HKEY user = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kUserClasses, 0, KEY_READ | DELETE | KEY_SET_VALUE, &user) == ERROR_SUCCESS) {
        // Remove stands first so that it runs even when the machine's classes could not be
        // removed.
        removed = Remove(user) && removed;
        ::RegCloseKey(user);
    }
    return removed ? S_OK : SELFREG_E_CLASS;
}

}  // namespace

STDAPI DllRegisterServer() {
    // No exception may leave a COM entry point; building the strings and the entries can throw
    // when memory runs out.
    try {
        return Register();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

STDAPI DllUnregisterServer() {
    try {
        return Unregister();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}
