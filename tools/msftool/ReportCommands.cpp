// report, summary and phases: a session's report as the utility's Export writes it, and
// the summary and phase statistics CSVs of every session of several files. All only read
// the files.
#include "report/CsvCells.h"
#include "report/ReportLayout.h"
#include "sessions/PhaseTable.h"
#include "sessions/SessionFileRecords.h"
#include "sessions/SummaryTable.h"
#include "sessionstore/msf/SessionIdentity.h"
#include "tools/msftool/CommandFiles.h"
#include "tools/msftool/Commands.h"
#include "tools/msftool/Display.h"
#include "tools/msftool/LanguageTexts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <variant>

#ifdef _WIN32
#include "sessionstore/msf/Utf16.h"

#include <fcntl.h>
#include <io.h>
#endif

namespace msftool {
namespace {

// The positional arguments and the options of a command, each option given once with its
// value ("--out PATH" or "--out=PATH").
struct Options {
    std::vector<std::string> positional;
    // Keyed by the name with its dashes, such as "--out"; an option that was not given has no
    // entry.
    std::map<std::string, std::string> values;
};

Options ParseOptions(const Arguments& args, std::initializer_list<std::string_view> allowed) {
    Options o;
    // Starts at 1 because args[0] is the command's own name, used below in the message.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty argument and a lone "-" count as positional. Anything longer that begins with a
        // dash is taken for an option, so "-1" is refused as unknown.
        if (a.size() < 2 || a[0] != '-') {
            o.positional.push_back(a);
            continue;
        }
        // Only the first "=" splits: "--out=a=b" gives the name "--out" and the value "a=b".
        // Without one, eq is npos and substr takes the whole argument.
        const std::size_t eq = a.find('=');
        const std::string name = a.substr(0, eq);
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
            throw UsageError{"unknown option " + name + " for " + args[0]};
        if (o.values.count(name))
            throw UsageError{name + " given twice"};
        // "--out=" gives an empty value. In the other form the next argument is taken whatever it
        // looks like, even if it begins with a dash, and ++i keeps the loop from reading it again.
        if (eq != std::string::npos)
            o.values[name] = a.substr(eq + 1);
        else if (i + 1 < args.size())
            o.values[name] = args[++i];
        else
            throw UsageError{name + " needs a value"};
    }
    return o;
}

// Writes the document whole to --out's file, or else to stdout byte for byte.
int Write(const Options& o, const std::string& document) {
    const auto out = o.values.find("--out");
    if (out == o.values.end()) {
#ifdef _WIN32
        ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
        // On Windows the mode must be binary by now, or each line feed would go out as a carriage
        // return and a line feed.
        std::cout.write(document.data(), static_cast<std::streamsize>(document.size()));
        // Flushed before the test, since a full disk or closed pipe may show only when the buffer
        // is written out.
        std::cout.flush();
        if (!std::cout)
            throw Failure{kFailed, "cannot write to the standard output"};
        return kOk;
    }
#ifdef _WIN32
    // The option's value is UTF-8, while Windows would read a narrow path in its own code page.
    const std::filesystem::path path(msf::WideFromUtf8(out->second));
#else
    const std::filesystem::path path(out->second);
#endif
    // An existing file is emptied at once, so callers build the whole document first.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(document.data(), static_cast<std::streamsize>(document.size()));
    // Closing writes out what is still buffered. A failed open, write or close each leaves the
    // stream in a failed state, so the one test after it covers all three.
    file.close();
    if (!file)
        throw Failure{kFailed, out->second + ": cannot be written"};
    return kOk;
}

// There is no default format, and the names must match exactly: "CSV" is refused.
int FormatOf(const Options& o) {
    const auto f = o.values.find("--format");
    if (f == o.values.end())
        throw UsageError{"report needs --format txt, csv or html"};
    if (f->second == "txt")
        return report::RF_TEXT;
    if (f->second == "csv")
        return report::RF_CSV;
    if (f->second == "html")
        return report::RF_HTML;
    throw UsageError{"--format must be txt, csv or html, not \"" + f->second + "\""};
}

// Returned by pointer because LanguageTexts can be neither copied nor moved. Without --texts it
// holds the English table.
std::unique_ptr<LanguageTexts> TextsOf(const Options& o) {
    const auto t = o.values.find("--texts");
    return t == o.values.end() ? std::make_unique<LanguageTexts>() : std::make_unique<LanguageTexts>(t->second);
}

// Each phrase continues "session N" in Report's message. The empty string after the switch is for
// a value outside the enumerators.
const char* Why(details::NoDetails none) {
    switch (none) {
    case details::NoDetails::OtherDevice: return "is not a session of this device";
    case details::NoDetails::NoChannels: return "has no readable channel mask";
    case details::NoDetails::UnsupportedType: return "is of a session type the utility does not report";
    }
    return "";
}

// The summary's sessions of this device in the files, each once (the first found), newest first.
std::vector<summary::SummarySession> SessionsOf(const std::vector<std::string>& paths) {
    const details::SessionReportTexts rt = ReportTextsOf(LanguageTexts());
    std::vector<summary::SummarySession> sessions;
    // Each session once, the first found: the ones met so far by their content's look-up.
    std::unordered_multimap<std::uint64_t, msf::Session> met;
    for (const std::string& path : paths) {
        // A file that cannot be opened ends the whole command, as the Failure is not caught here.
        const msf::SessionFile sf = OpenSessionFile(path, msf::Access::Read);
        for (std::size_t i = 0; i < sf.SessionCount(); ++i) {
            const msf::Session& session = sf.session(i);
            const std::uint64_t lookup = msf::ContentLookup(session);
            const auto [first, last] = met.equal_range(lookup);
            if (std::any_of(first, last, [&](const auto& m) { return msf::SameAsRecorded(m.second, session); }))
                continue;
            // Stores a copy, as sf closes before the next file is read. It is added before the
            // conversion below, so a session that gives no summary is not tried again when it
            // turns up in another file.
            met.emplace(lookup, session);
            std::optional<summary::SummarySession> s = details::SummarySessionOf(session, rt, details::Utf8Text);
            if (s)
                sessions.push_back(std::move(*s));
        }
    }
    return summary::NewestFirst(std::move(sessions));
}

// --separator and --decimal, by default a comma and a point: a spreadsheet's own
// settings are the window's, not the command line's.
csv::Style StyleOf(const Options& o) {
    const auto separator = o.values.find("--separator"), decimal = o.values.find("--decimal");
    const std::string sep = separator == o.values.end() ? "," : separator->second;
    const std::string dec = decimal == o.values.end() ? "." : decimal->second;
    // An empty value comes from "--separator=" or an empty argument. Longer values than one
    // character are accepted.
    if (sep.empty() || dec.empty())
        throw UsageError{"--separator and --decimal need a character"};
    // With one sign for both, 1,5 would read as two cells. The defaults count too: "--decimal ,"
    // alone is refused, as the separator is still a comma, and needs something like "--separator
    // ;" beside it.
    if (sep == dec)
        throw UsageError{"--separator and --decimal must differ, both are \"" + sep + "\""};
    return csv::Style{sep, dec};
}

}  // namespace

int Report(const Arguments& args) {
    const Options o = ParseOptions(args, {"--format", "--texts", "--out"});
    if (o.positional.size() != 2)
        throw UsageError{"expected: msftool report FILE N --format txt|csv|html [--texts MODULE.dll] [--out PATH]"};
    // The format, the number and the language module are dealt with before the session file is
    // opened, so mistakes in them are reported first.
    const int format = FormatOf(o);
    const std::uint32_t n = ParseUInt32(o.positional[1], "N");
    const std::unique_ptr<LanguageTexts> lang = TextsOf(o);
    const msf::SessionFile sf = OpenSessionFile(o.positional[0], msf::Access::Read);
    if (n == 0 || n > sf.SessionCount())
        throw Failure{kFailed, o.positional[0] + ": no session " + std::to_string(n) + "; the file holds " +
                                   Plural(sf.SessionCount(), "session", "sessions")};
    const details::SessionReportTexts texts = ReportTextsOf(*lang);
    // Gives either the report's content or the reason there is none. ShownText converts the file's
    // own texts, to match those from a language module.
    const auto content = details::ReportContentOf(sf.session(n - 1), n, texts, ShownText);
    if (const details::NoDetails* none = std::get_if<details::NoDetails>(&content))
        throw Failure{kBadInput, o.positional[0] + ": session " + std::to_string(n) + " " + Why(*none) +
                                     "; it has no report"};
    return Write(o, report::BuildDocument(format, texts.details.report, std::get<report::ReportContent>(content)));
}

int Summary(const Arguments& args) {
    const Options o = ParseOptions(args, {"--out", "--separator", "--decimal"});
    if (o.positional.empty())
        throw UsageError{"expected: msftool summary FILE... [--out PATH] [--separator X] [--decimal X]"};
    // A bad style is refused before any file is read.
    const csv::Style style = StyleOf(o);
    std::string document = summary::SummaryCsvStart(SummaryTextsOf(LanguageTexts()), style);
    // The rows follow the heading in memory, and Write comes last, so a file that fails to open
    // leaves an existing --out file untouched. If no session qualifies, the document is the
    // heading alone.
    for (const summary::SummarySession& s : SessionsOf(o.positional))
        document += summary::SummaryCsvRow(s, style);
    return Write(o, document);
}

int Phases(const Arguments& args) {
    const Options o = ParseOptions(args, {"--out", "--separator", "--decimal"});
    if (o.positional.empty())
        throw UsageError{"expected: msftool phases FILE... [--out PATH] [--separator X] [--decimal X]"};
    const csv::Style style = StyleOf(o);
    // Kept in a variable because the rows need these texts as well as the heading.
    const summary::SummaryTexts texts = SummaryTextsOf(LanguageTexts());
    std::string document = phases::PhaseCsvStart(texts, style);
    // Takes the same sessions in the same order as Summary, but one session may add several rows.
    for (const summary::SummarySession& s : SessionsOf(o.positional))
        document += phases::PhaseCsvRows(s, texts, style);
    return Write(o, document);
}

}  // namespace msftool
