#include "LanguageTexts.h"

#include "CommandLine.h"

#ifdef _WIN32
#include "Utf16.h"

#include <windows.h>
#endif

namespace msftool {

#ifdef _WIN32
namespace {
std::string Ansi(const wchar_t* text, int nChars) {
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, text, nChars, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(nBytes > 0 ? nBytes : 0), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, nChars, out.data(), nBytes, nullptr, nullptr);
    return out;
}
}  // namespace

struct LanguageTexts::Module {
    HMODULE handle;
    ~Module() { ::FreeLibrary(handle); }
};

LanguageTexts::LanguageTexts(const std::string& modulePath) {
    HMODULE h = ::LoadLibraryExW(msf::WideFromUtf8(modulePath).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!h)
        throw Failure{kBadInput, modulePath + ": not a language module that can be loaded"};
    m_module.reset(new Module{h});
}

std::string LanguageTexts::operator()(const english::LangText& text) const {
    if (!m_module)
        return text.text;
    // Length 0 asks for a read-only pointer into the resource itself, as the utility reads it.
    const wchar_t* p = nullptr;
    const int nChars = ::LoadStringW(m_module->handle, text.id, reinterpret_cast<LPWSTR>(&p), 0);
    return nChars > 0 && p ? Ansi(p, nChars) : std::string();
}

std::string ShownText(const std::string& utf8) {
    const std::wstring wide = msf::WideFromUtf8(utf8);
    return Ansi(wide.data(), static_cast<int>(wide.size()));
}
#else
struct LanguageTexts::Module {};

LanguageTexts::LanguageTexts(const std::string& modulePath) {
    throw UsageError{"--texts " + modulePath + ": language modules are read by the Windows build only"};
}

std::string LanguageTexts::operator()(const english::LangText& text) const { return text.text; }

std::string ShownText(const std::string& utf8) { return utf8; }
#endif

LanguageTexts::LanguageTexts() = default;
LanguageTexts::~LanguageTexts() = default;

details::SessionReportTexts ReportTextsOf(const LanguageTexts& lang) {
    using namespace english;
    details::SessionReportTexts t;
    t.list.emgBiofeedback = lang(IDS_EMG_BIOFEEDBACK);
    t.list.stimulation = lang(IDS_STIMULATION);
    t.list.typeNotSupported = lang(IDS_TYPE_NOT_SUPPORTED);
    t.list.lineGraph = lang(IDS_LINE_GRAPH);
    t.list.barGraph = lang(IDS_BAR_GRAPH);
    t.list.digitalGraph = lang(IDS_DIGITAL_GRAPH);
    t.list.openSession = lang(IDS_OPEN_SESSION);
    details::DetailTexts& d = t.details;
    d.error = lang(IDS_ERROR);
    d.preBaseline = lang(IDS_PRE_BASELINE);
    d.fastFlicks = lang(IDS_FAST_FLICKS);
    d.workRest = lang(IDS_WORK_REST);
    d.endurance = lang(IDS_ENDURANCE);
    d.postBaseline = lang(IDS_POST_BASELINE);
    d.openSession = lang(IDS_OPEN_SESSION);
    report::ReportTexts& r = d.report;
    r.dateTime = lang(IDS_COL_DATE_TIME);
    r.duration = lang(IDS_COL_DURATION);
    r.activity = lang(IDS_ACTIVITY);
    r.min = lang(IDS_MIN);
    r.max = lang(IDS_MAX);
    r.mean = lang(IDS_MEAN);
    r.sdev = lang(IDS_SDEV);
    r.work = lang(IDS_WORK);
    r.rest = lang(IDS_REST);
    r.channelA = lang(IDS_CHANNEL_A);
    r.channelB = lang(IDS_CHANNEL_B);
    r.summaryNotes = lang(IDS_SUMMARY_NOTES);
    r.sequence = lang(IDS_SEQUENCE);
    r.description = lang(IDS_DESCRIPTION);
    r.sessionReport = lang(IDS_SESSION_REPORT);
    r.client = lang(IDS_CLIENT);
    r.nameSignature = lang(IDS_NAME_SIGNATURE);
    r.results = lang(IDS_RESULTS);
    return t;
}

summary::SummaryTexts SummaryTextsOf(const LanguageTexts& lang) {
    using namespace english;
    summary::SummaryTexts t;
    t.listHeadings = {lang(IDS_COL_DATE_TIME), lang(IDS_COL_DURATION), lang(IDS_COL_INITIALS), lang(IDS_COL_ID),
                      lang(IDS_COL_TYPE),      lang(IDS_COL_SCRIPT),   lang(IDS_COL_DEVICE_SN)};
    t.work = lang(IDS_WORK);
    t.rest = lang(IDS_REST);
    t.report = ReportTextsOf(lang).details.report;
    return t;
}

}  // namespace msftool
