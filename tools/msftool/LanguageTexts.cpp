/*
 * Finds report texts by string id, in the compiled-in English table or, on Windows, in a loaded
 * language module. The module pointer decides: while it is null, the call operator reads the
 * English table. The functions at the end pass that operator by reference to the core_texts
 * builders, which return the finished sets of texts.
 */
#include "tools/msftool/LanguageTexts.h"

#include "EnglishTexts.h"
#include "report/ReportTextIds.h"
#include "sessions/SessionTextIds.h"
#include "tools/msftool/CommandLine.h"

#include <functional>

#ifdef _WIN32
#include "sessionstore/msf/Utf16.h"

#include <windows.h>
#endif

namespace msftool {

namespace {
// As a module without the text: empty.
std::string EnglishText(unsigned id) {
    const char* text = english::TextOf(id);
    return text ? text : std::string();
}
}  // namespace

#ifdef _WIN32
namespace {
std::string Ansi(const wchar_t* text, int nChars) {
    // The first call only measures, the second fills the buffer. As the length is passed, no
    // terminator is counted or written; a text of no characters measures 0 and gives an empty
    // string.
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, text, nChars, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(nBytes > 0 ? nBytes : 0), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, nChars, out.data(), nBytes, nullptr, nullptr);
    return out;
}
}  // namespace

struct LanguageTexts::Module {
    HMODULE handle;
    // A Module is made only after a successful load, so the handle here is never null.
    ~Module() { ::FreeLibrary(handle); }
};

LanguageTexts::LanguageTexts(const std::string& modulePath) {
    HMODULE h = ::LoadLibraryExW(msf::WideFromUtf8(modulePath).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!h)
        throw Failure{kBadInput, modulePath + ": not a language module that can be loaded"};
    m_module.reset(new Module{h});
}

std::string LanguageTexts::operator()(unsigned id) const {
    if (!m_module)
        return EnglishText(id);
    // Length 0 asks for a read-only pointer into the resource itself, as the utility reads it.
    const wchar_t* p = nullptr;
    // The text in the resource has no terminating null, so the returned count must go along with
    // the pointer.
    const int nChars = ::LoadStringW(m_module->handle, id, reinterpret_cast<LPWSTR>(&p), 0);
    return nChars > 0 && p ? Ansi(p, nChars) : std::string();
}

std::string ShownText(const std::string& utf8) {
    const std::wstring wide = msf::WideFromUtf8(utf8);
    return Ansi(wide.data(), static_cast<int>(wide.size()));
}
#else
struct LanguageTexts::Module {};

LanguageTexts::LanguageTexts(const std::string& modulePath) {
    // Thrown for every path, so outside Windows m_module stays null in any object that exists.
    throw UsageError{"--texts " + modulePath + ": language modules are read by the Windows build only"};
}

std::string LanguageTexts::operator()(unsigned id) const { return EnglishText(id); }

std::string ShownText(const std::string& utf8) { return details::Utf8Text(utf8); }
#endif

// Defaulted here and not in the header, because unique_ptr can delete Module only where the type
// is complete.
LanguageTexts::LanguageTexts() = default;
LanguageTexts::~LanguageTexts() = default;

details::SessionReportTexts ReportTextsOf(const LanguageTexts& lang) {
    // LanguageTexts cannot be copied, so the lookup refers to it; lang must outlive the lookup,
    // which ends with this call.
    const core_texts::TextLookup lookup = std::cref(lang);
    return {core_texts::ListTextsOf(lookup), core_texts::DetailTextsOf(lookup, core_texts::ReportTextsOf(lookup))};
}

summary::SummaryTexts SummaryTextsOf(const LanguageTexts& lang) { return core_texts::SummaryTextsOf(std::cref(lang)); }

}  // namespace msftool
