#include "tests/lang/ModuleStrings.h"

#include "sessionstore/msf/Utf16.h"
#include "tests/support/LanguageModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>

MappedModule::MappedModule(int nLanguage)
    : m_hModule(::LoadLibraryExA(BuiltModulePath(nLanguage).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {
    EXPECT_NE(m_hModule, nullptr) << "cannot map " << BuiltModulePath(nLanguage);
}

MappedModule::~MappedModule() {
    if (m_hModule)
        ::FreeLibrary(m_hModule);
}

namespace {
const LPCWSTR kStringTableType = MAKEINTRESOURCEW(6);  // RT_STRING, whatever UNICODE says

BOOL CALLBACK AddBlock(HMODULE, LPCWSTR, LPWSTR pszName, LONG_PTR param) {
    if (IS_INTRESOURCE(pszName))
        reinterpret_cast<std::vector<WORD>*>(param)->push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(pszName)));
    return TRUE;
}
}  // namespace

std::vector<UINT> StringTableIds(HMODULE hModule) {
    // A string table is stored in blocks of 16 entries: block b holds ids (b - 1) * 16 to
    // (b - 1) * 16 + 15, each entry a length followed by that many UTF-16 units.
    std::vector<WORD> blocks;
    ::EnumResourceNamesW(hModule, kStringTableType, &AddBlock, reinterpret_cast<LONG_PTR>(&blocks));
    std::vector<UINT> ids;
    for (WORD block : blocks) {
        HRSRC hInfo = ::FindResourceW(hModule, MAKEINTRESOURCEW(block), kStringTableType);
        HGLOBAL hData = hInfo ? ::LoadResource(hModule, hInfo) : nullptr;
        const auto* p = static_cast<const WCHAR*>(hData ? ::LockResource(hData) : nullptr);
        if (!p)
            continue;
        const WCHAR* const end = p + ::SizeofResource(hModule, hInfo) / sizeof(WCHAR);
        for (UINT i = 0; i < 16 && p < end; ++i) {
            const WCHAR length = *p++;
            if (length != 0)
                ids.push_back((block - 1u) * 16u + i);
            p += length;
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::wstring TableText(HMODULE hModule, UINT nID) {
    const wchar_t* pText = nullptr;  // length 0 asks for a pointer into the resource itself
    const int nChars = ::LoadStringW(hModule, nID, reinterpret_cast<LPWSTR>(&pText), 0);
    return nChars > 0 && pText ? std::wstring(pText, static_cast<size_t>(nChars)) : std::wstring();
}

std::vector<std::string> PrintfConversions(const std::wstring& text) {
    std::vector<std::string> conversions;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%')
            continue;
        // Flags, width, precision and length modifiers, then the conversion character;
        // a space is a flag too, so "% u" reads an argument as "%d" does.
        size_t end = i + 1;
        while (end < text.size() && std::wcschr(L"-+ #0123456789.*hlLjztI", text[end]))
            ++end;
        if (end < text.size())
            ++end;
        conversions.push_back(Utf8(text.substr(i, end - i)));
        i = end - 1;
    }
    return conversions;
}

std::string Utf8(const std::wstring& text) { return msf::Utf8FromWide(text); }

std::string AnsiToUtf8(const std::string& text) {
    const int nText = static_cast<int>(text.size());
    std::wstring wide(static_cast<size_t>(::MultiByteToWideChar(CP_ACP, 0, text.data(), nText, nullptr, 0)), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), nText, wide.data(), static_cast<int>(wide.size()));
    return Utf8(wide);
}
