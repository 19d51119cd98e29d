// The language is the one the loaded module's string table is in: tests and the language
// dialog load a module without a restart, and the program's texts follow that module.
#include "history/InterfaceFormat.h"

#include "res/resource.h"
#include "shell/Language.h"

#include <windows.h>

#include <array>

namespace {

const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

BOOL CALLBACK TakeLanguage(HMODULE, LPCSTR, LPCSTR, WORD wLanguage, LONG_PTR lParam) {
    *reinterpret_cast<LANGID*>(lParam) = wLanguage;
    return FALSE;  // the first is the module's one language
}

// The locale name of the loaded module's strings, "fr-FR".
std::wstring InterfaceLocale() {
    LANGID language = kEnglish;
    if (g_hLangModule) {
        // The string table's block of the progress report's title, which every module holds.
        const auto* block = MAKEINTRESOURCEA(IDS_PROGRESS_REPORT / 16 + 1);
        ::EnumResourceLanguagesA(g_hLangModule, MAKEINTRESOURCEA(6) /* RT_STRING */, block, TakeLanguage, reinterpret_cast<LONG_PTR>(&language));
    }
    std::array<wchar_t, LOCALE_NAME_MAX_LENGTH> name{};
    if (::LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name.data(), static_cast<int>(name.size()), 0) == 0)
        return L"en-US";
    return name.data();
}

// A text of the locale in the ANSI code page, as the program's texts are.
std::string Ansi(const wchar_t* text) {
    std::array<char, 64> ansi{};
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), static_cast<int>(ansi.size()), nullptr, nullptr);
    return ansi.data();
}

}  // namespace

std::string InterfaceLanguageTag() {
    const std::string name = Ansi(InterfaceLocale().c_str());
    return name.substr(0, name.find('-'));
}

chart::LocalFormat InterfaceLocalFormat() {
    chart::LocalFormat format;
    const std::wstring locale = InterfaceLocale();
    if (locale.rfind(L"en-", 0) == 0)
        return format;
    // The day first, as these languages write it: "26 nov. 2026", in German "26. Nov 2026".
    format.dayPattern = locale.rfind(L"de-", 0) == 0 ? "d. MMM yyyy" : "d MMM yyyy";
    std::array<wchar_t, 64> text{};
    for (WORD month = 1; month <= 12; ++month) {
        // The month's abbreviation as the locale writes it in a date.
        SYSTEMTIME day{2026, month, 0, 1, 0, 0, 0, 0};
        if (::GetDateFormatEx(locale.c_str(), 0, &day, L"MMM", text.data(), static_cast<int>(text.size()), nullptr) > 0)
            format.months[month - 1] = Ansi(text.data());
    }
    if (::GetLocaleInfoEx(locale.c_str(), LOCALE_SDECIMAL, text.data(), static_cast<int>(text.size())) > 0)
        format.decimal = Ansi(text.data());
    return format;
}
