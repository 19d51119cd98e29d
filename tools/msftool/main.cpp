// msftool: makes, fills, lists, checks and archives session files from the command line, for
// whoever prepares and tests cards. Exit codes: 0 done, 1 a damaged or unreadable file
// or a failed operation, 2 a usage error, 3 a card or session description that is not
// valid JSON or names wrong fields or values.
#include "Archive.h"
#include "Card.h"
#include "OleDate.h"
#include "SessionFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace {

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2, kBadInput = 3 };

const char kHelp[] =
    "Usage: msftool COMMAND ARGUMENTS\n"
    "Makes, fills, lists, checks and archives Orvexa session files (.msf).\n"
    "\n"
    "  create FILE [--capacity-blocks N]\n"
    "      Creates an empty session file of N blocks of 512 bytes, replacing FILE. By\n"
    "      default it takes the volume's free space less a reserve, as the utility does,\n"
    "      counting the space FILE frees. Nothing is removed when the file cannot be made.\n"
    "  build CARD.json FILE [--capacity-blocks N]\n"
    "      Writes a whole session file from a card description, replacing FILE: the\n"
    "      sessions in order, as the device records them. N overrides the card's\n"
    "      \"capacity_blocks\" (default 100000).\n"
    "  add FILE SESSION.json\n"
    "      Appends one session, described as one object of a card's \"sessions\".\n"
    "  list FILE\n"
    "      One line per session: number, start, duration, device type, client, session\n"
    "      type, script or open-session graph, and the blocks it takes.\n"
    "  show FILE N\n"
    "      Every property that session N (from 1) holds: id, index, type and value.\n"
    "  verify FILE\n"
    "      Checks the header and every session record.\n"
    "  archive CARD ARCHIVE-FOLDER\n"
    "      Copies the sessions of CARD that no archive file in ARCHIVE-FOLDER holds yet\n"
    "      (the same device type, serial and start) into a new archive file there, named\n"
    "      after the date and time (\"2026-12-18 09-41-07.msf\"), itself a session file.\n"
    "      It is checked against the card before it takes its name, and made read-only.\n"
    "      The folder is made when missing; CARD is only read.\n"
    "\n"
    "Card description (JSON; a field left out is not recorded):\n"
    "  { \"capacity_blocks\": 100000, \"created\": \"2026-01-05 08:00:00\",\n"
    "    \"sessions\": [ { \"device_type\": 7, \"serial\": \"OX-00123\",\n"
    "      \"start\": \"2026-01-12 09:30:00\", \"duration_s\": 870, \"channel_mask\": 1,\n"
    "      \"end_block\": 17408, \"client_id\": 1012, \"initials\": \"AM\", \"session_type\": 2,\n"
    "      \"phase_count\": 3, \"phases\": [{\"kind\": 1}, {\"kind\": 3, \"sets\": 10}, {\"kind\": 5}],\n"
    "      \"period_durations_ms\": [60000, 10000, 10000, 60000],\n"
    "      \"stat_records\": [[0.9, 4.1, 2.3, 0.6]], \"open_session_graph\": 2,\n"
    "      \"script_name\": \"Pelvic floor - strength\",\n"
    "      \"int_props\": {\"4131\": [0]}, \"real_props\": {}, \"text_props\": {}, \"date_props\": {} } ] }\n"
    "  \"start\" is local time \"YYYY-MM-DD HH:MM:SS\" or an OLE automation date. Without\n"
    "  \"end_block\" a session's data takes 20 blocks a second of \"duration_s\". Indexes\n"
    "  count from 0 in array order; null leaves a value out.\n"
    "\n"
    "Exit codes: 0 done, 1 damaged or unreadable file or failed operation, 2 usage error,\n"
    "3 bad JSON input.\n";

// A usage error; its message goes before the hint to --help.
struct UsageError {
    std::string message;
};

// A failed operation, with its exit code and message.
struct Failure {
    int code;
    std::string message;
};

std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    // The narrow argv is in the ANSI code page; msf takes UTF-8 paths.
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide && i < count; ++i) {
        const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string s(n > 0 ? static_cast<std::size_t>(n) : 1, '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, s.data(), n, nullptr, nullptr);
        s.resize(s.size() - 1);
        args.push_back(std::move(s));
    }
    ::LocalFree(wide);
    return args;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

std::uint32_t ParseUInt32(const std::string& text, const std::string& what) {
    std::uint32_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size())
        throw UsageError{what + " must be a whole number from 0 to 4294967295, not \"" + text + "\""};
    return v;
}

// The command line after the command: positional arguments and --capacity-blocks.
struct CommandLine {
    std::vector<std::string> positional;
    std::optional<std::uint32_t> capacityBlocks;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args, bool capacityAllowed) {
    CommandLine cl;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (capacityAllowed && (a == "--capacity-blocks" || a.rfind("--capacity-blocks=", 0) == 0)) {
            std::string value;
            if (a.size() > 17) {
                value = a.substr(18);
            } else {
                if (i + 1 >= args.size())
                    throw UsageError{"--capacity-blocks needs a number"};
                value = args[++i];
            }
            cl.capacityBlocks = ParseUInt32(value, "--capacity-blocks");
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option " + a + " for " + args[0]};
        } else {
            cl.positional.push_back(a);
        }
    }
    return cl;
}

void ExpectArguments(const CommandLine& cl, std::size_t n, const char* form) {
    if (cl.positional.size() != n)
        throw UsageError{std::string("expected: msftool ") + form};
}

msf::LocalTime NowLocalTime() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    ::localtime_s(&local, &t);
#else
    ::localtime_r(&t, &local);
#endif
    // A leap second reads as the second before it.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)};
}

double NowOleDate() { return msf::OleDateOf(NowLocalTime()); }

// A description file's text; a file too large for any description is refused unread.
std::string ReadDescription(const std::string& path) {
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, msf::Access::Read, &reason);
    if (!file)
        throw Failure{kFailed, path + ": cannot open: " + reason};
    const std::optional<std::uint64_t> known = file->Size(&reason);
    if (!known)
        throw Failure{kFailed, path + ": cannot read its size: " + reason};
    const std::uint64_t size = *known;
    if (size > json::kMaxInputBytes)
        throw Failure{kBadInput, path + ": larger than " + std::to_string(json::kMaxInputBytes) +
                                     " bytes, too large for a description"};
    std::string text(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !file->Read(0, text.data(), text.size()))
        throw Failure{kFailed, path + ": cannot read"};
    return text;
}

msf::SessionFile OpenSessionFile(const std::string& path, msf::Access access) {
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, access, &reason);
    if (!file)
        throw Failure{kFailed, path + ": cannot open: " + reason};
    try {
        return msf::SessionFile::Open(std::move(file));
    } catch (const msf::Error& e) {
        throw Failure{kFailed, path + ": " + e.what()};
    }
}

std::string Usage(const msf::FileHeader& h) {
    return std::to_string(h.endBlock) + " of " + std::to_string(h.capacityBlocks) + " blocks used";
}

std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// --- Formatting values ---------------------------------------------------------------

std::string Shortest(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Shortest(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Text as a JSON-like string: control characters escaped, bytes that are not UTF-8
// shown as \xNN, so that a damaged value is seen as it is.
std::string QuotedText(const std::string& s) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        for (std::size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (!ok) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(s, i, n);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
        i += n;
    }
    return out + "\"";
}

std::string Duration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 3.6e8f)
        return Shortest(seconds) + " s";
    const long long tenths = std::llround(static_cast<double>(seconds) * 10.0);
    const long long whole = tenths / 10;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    std::string text = buf;
    if (tenths % 10 != 0)
        text += '.' + std::to_string(tenths % 10);
    return text;
}

std::string DateText(double date) {
    const auto text = card::OleDateToText(date);
    return text ? *text : "date " + Shortest(date);
}

const char* SessionTypeName(std::int32_t v) {
    switch (v) {
    case SESSION_STIMULATION: return "stimulation";
    case SESSION_EMG_BIOFEEDBACK: return "EMG biofeedback";
    default: return nullptr;
    }
}

const char* PhaseKindName(std::int32_t v) {
    switch (v) {
    case PHASE_PRE_BASELINE: return "pre-baseline";
    case PHASE_FAST_FLICKS: return "fast flicks";
    case PHASE_WORK_REST: return "work/rest";
    case PHASE_ENDURANCE: return "endurance";
    case PHASE_POST_BASELINE: return "post-baseline";
    default: return nullptr;
    }
}

const char* GraphName(std::int32_t v) {
    switch (v) {
    case GRAPH_LINE: return "line graph";
    case GRAPH_BAR: return "bar graph";
    case GRAPH_DIGITAL: return "digital";
    default: return nullptr;
    }
}

struct KnownProperty {
    std::uint32_t id;
    const char* name;
    msf::ValueType type;
    const char* (*meaning)(std::int32_t);
};

const KnownProperty kKnown[] = {
    {msf::PROP_DEVICE_TYPE, "PROP_DEVICE_TYPE", msf::ValueType::Int, nullptr},
    {msf::PROP_DEVICE_SERIAL, "PROP_DEVICE_SERIAL", msf::ValueType::Text, nullptr},
    {msf::PROP_START_DATE, "PROP_START_DATE", msf::ValueType::Date, nullptr},
    {msf::PROP_DURATION, "PROP_DURATION", msf::ValueType::Real, nullptr},
    {msf::PROP_CHANNEL_MASK, "PROP_CHANNEL_MASK", msf::ValueType::Int, nullptr},
    {SMP_CLIENT_ID, "SMP_CLIENT_ID", msf::ValueType::Int, nullptr},
    {SMP_CLIENT_INITIALS, "SMP_CLIENT_INITIALS", msf::ValueType::Text, nullptr},
    {SMP_SESSION_TYPE, "SMP_SESSION_TYPE", msf::ValueType::Int, SessionTypeName},
    {SMP_PHASE_COUNT, "SMP_PHASE_COUNT", msf::ValueType::Int, nullptr},
    {SMP_PHASE_KIND, "SMP_PHASE_KIND", msf::ValueType::Int, PhaseKindName},
    {SMP_PHASE_SETS, "SMP_PHASE_SETS", msf::ValueType::Int, nullptr},
    {SMP_STAT_MIN, "SMP_STAT_MIN", msf::ValueType::Real, nullptr},
    {SMP_STAT_MAX, "SMP_STAT_MAX", msf::ValueType::Real, nullptr},
    {SMP_STAT_MEAN, "SMP_STAT_MEAN", msf::ValueType::Real, nullptr},
    {SMP_STAT_SDEV, "SMP_STAT_SDEV", msf::ValueType::Real, nullptr},
    {SMP_OPEN_SESSION_GRAPH, "SMP_OPEN_SESSION_GRAPH", msf::ValueType::Int, GraphName},
    {SMP_PERIOD_DURATION, "SMP_PERIOD_DURATION", msf::ValueType::Int, nullptr},
    {SMP_SCRIPT_NAME, "SMP_SCRIPT_NAME", msf::ValueType::Text, nullptr},
};

const KnownProperty* Known(std::uint32_t id) {
    for (const KnownProperty& k : kKnown)
        if (k.id == id)
            return &k;
    return nullptr;
}

const char* TypeName(msf::ValueType t) {
    switch (t) {
    case msf::ValueType::Int: return "int";
    case msf::ValueType::Real: return "real";
    case msf::ValueType::Text: return "text";
    case msf::ValueType::Date: return "date";
    }
    return "?";
}

std::string ValueText(const msf::Property& p, const KnownProperty* known) {
    switch (p.type) {
    case msf::ValueType::Int: {
        std::string s = std::to_string(p.intValue);
        if (known && known->meaning && known->type == msf::ValueType::Int)
            if (const char* meaning = known->meaning(p.intValue))
                s += std::string(" (") + meaning + ")";
        return s;
    }
    case msf::ValueType::Real: {
        std::string s = Shortest(p.realValue);
        if (p.id == msf::PROP_DURATION)
            s += " (" + Duration(p.realValue) + ")";
        return s;
    }
    case msf::ValueType::Date: return Shortest(p.dateValue) + " (" + DateText(p.dateValue) + ")";
    case msf::ValueType::Text: return QuotedText(p.text);
    }
    return "?";
}

// A session's value for the list, "?" when it is missing or of another type.
const msf::Property* Typed(const msf::Session& s, std::uint32_t id, msf::ValueType type) {
    const msf::Property* p = s.Find(id, 0);
    return p && p->type == type ? p : nullptr;
}

std::string ListLine(const msf::Session& s, std::size_t number, std::size_t width) {
    std::string n = std::to_string(number);
    std::string line(width > n.size() ? width - n.size() : 0, ' ');
    line += n;

    const msf::Property* start = Typed(s, msf::PROP_START_DATE, msf::ValueType::Date);
    line += "  " + (start ? DateText(start->dateValue) : std::string("(no start date)"));
    const msf::Property* duration = Typed(s, msf::PROP_DURATION, msf::ValueType::Real);
    line += "  " + (duration ? Duration(duration->realValue) : std::string("?"));
    const msf::Property* device = Typed(s, msf::PROP_DEVICE_TYPE, msf::ValueType::Int);
    line += "  device " + (device ? std::to_string(device->intValue) : std::string("?"));
    const msf::Property* client = Typed(s, SMP_CLIENT_ID, msf::ValueType::Int);
    const msf::Property* initials = Typed(s, SMP_CLIENT_INITIALS, msf::ValueType::Text);
    line += "  client " + (client ? std::to_string(client->intValue) : std::string("?")) + " " +
            (initials ? QuotedText(initials->text) : std::string("?"));

    const msf::Property* type = Typed(s, SMP_SESSION_TYPE, msf::ValueType::Int);
    const char* typeName = type ? SessionTypeName(type->intValue) : nullptr;
    line += "  " + (typeName ? std::string(typeName) : type ? "type " + std::to_string(type->intValue) : "type ?");

    const msf::Property* phases = Typed(s, SMP_PHASE_COUNT, msf::ValueType::Int);
    const msf::Property* script = Typed(s, SMP_SCRIPT_NAME, msf::ValueType::Text);
    if (phases && phases->intValue == 0) {
        const msf::Property* graph = Typed(s, SMP_OPEN_SESSION_GRAPH, msf::ValueType::Int);
        const char* graphName = graph ? GraphName(graph->intValue) : nullptr;
        line += "  open session, " +
                (graphName ? std::string(graphName) : graph ? "graph " + std::to_string(graph->intValue) : "graph ?");
    } else {
        line += "  script " + (script ? QuotedText(script->text) : std::string("?")) + " (" +
                (phases ? Plural(static_cast<std::size_t>(std::max(phases->intValue, 0)), "phase", "phases")
                        : std::string("? phases")) +
                ")";
    }
    line += "  blocks " + std::to_string(s.startBlock) + ".." + std::to_string(s.endBlock);
    return line;
}

// --- Commands --------------------------------------------------------------------------

int Create(const std::vector<std::string>& args) {
    const CommandLine cl = ParseCommandLine(args, true);
    ExpectArguments(cl, 1, "create FILE [--capacity-blocks N]");
    const std::string& path = cl.positional[0];
    std::uint32_t capacity = 0;
    try {
        capacity = msf::CreateSessionFile(path, cl.capacityBlocks.value_or(0), NowOleDate());
    } catch (const msf::Error& e) {
        throw Failure{kFailed, path + ": " + e.what()};
    }
    std::cout << "created " << path << ": " << capacity << " blocks (" << std::uint64_t{capacity} * msf::kBlockSize
              << " bytes)\n";
    return kOk;
}

card::Card ReadCardFile(const std::string& path) {
    const std::string text = ReadDescription(path);
    try {
        return card::ReadCard(text);
    } catch (const json::Error& e) {
        throw Failure{kBadInput, path + ":" + e.what()};
    }
}

// Removes a file left part-written, and says how that went.
std::string RemovePartialFile(const std::string& path) {
    std::string reason;
    return msf::RemoveFile(path, &reason) ? path + " removed" : path + " could not be removed: " + reason;
}

int Build(const std::vector<std::string>& args) {
    const CommandLine cl = ParseCommandLine(args, true);
    ExpectArguments(cl, 2, "build CARD.json FILE [--capacity-blocks N]");
    const std::string& cardPath = cl.positional[0];
    const std::string& path = cl.positional[1];
    const card::Card c = ReadCardFile(cardPath);
    const std::uint32_t capacity = cl.capacityBlocks.value_or(c.capacityBlocks.value_or(card::kDefaultCapacityBlocks));
    try {
        msf::CreateSessionFile(path, capacity, c.created ? *c.created : NowOleDate());
    } catch (const msf::Error& e) {
        throw Failure{kFailed, path + ": " + e.what()};
    }
    // A card that cannot be written whole leaves no file rather than part of one.
    std::size_t appended = 0;
    try {
        msf::SessionFile sf = OpenSessionFile(path, msf::Access::ReadWrite);
        for (; appended < c.sessions.size(); ++appended)
            sf.Append(c.sessions[appended].session);
        std::cout << "built " << path << ": " << Plural(sf.SessionCount(), "session", "sessions") << ", "
                  << Usage(sf.header()) << "\n";
    } catch (const msf::Error& e) {
        const json::Position at = c.sessions[appended].at;
        throw Failure{kFailed, cardPath + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                                   ": session " + std::to_string(appended + 1) + ": " + e.what() + "; " +
                                   RemovePartialFile(path)};
    } catch (const Failure& f) {
        throw Failure{f.code, f.message + "; " + RemovePartialFile(path)};
    }
    return kOk;
}

int Add(const std::vector<std::string>& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 2, "add FILE SESSION.json");
    const std::string& path = cl.positional[0];
    const std::string& sessionPath = cl.positional[1];
    msf::NewSession session;
    try {
        session = card::ReadSession(ReadDescription(sessionPath));
    } catch (const json::Error& e) {
        throw Failure{kBadInput, sessionPath + ":" + e.what()};
    }
    msf::SessionFile sf = OpenSessionFile(path, msf::Access::ReadWrite);
    try {
        sf.Append(session);
    } catch (const msf::Error& e) {
        throw Failure{kFailed, path + ": " + e.what()};
    }
    const msf::Session& s = sf.session(sf.SessionCount() - 1);
    std::cout << "added session " << sf.SessionCount() << " to " << path << ": blocks " << s.startBlock << ".."
              << s.endBlock << ", " << Usage(sf.header()) << "\n";
    return kOk;
}

int List(const std::vector<std::string>& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 1, "list FILE");
    const msf::SessionFile sf = OpenSessionFile(cl.positional[0], msf::Access::Read);
    const std::size_t width = std::to_string(sf.SessionCount()).size();
    for (std::size_t i = 0; i < sf.SessionCount(); ++i)
        std::cout << ListLine(sf.session(i), i + 1, width) << "\n";
    return kOk;
}

int Show(const std::vector<std::string>& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 2, "show FILE N");
    const std::uint32_t n = ParseUInt32(cl.positional[1], "N");
    const msf::SessionFile sf = OpenSessionFile(cl.positional[0], msf::Access::Read);
    if (n == 0 || n > sf.SessionCount())
        throw Failure{kFailed, cl.positional[0] + ": no session " + std::to_string(n) + "; the file holds " +
                                   Plural(sf.SessionCount(), "session", "sessions")};
    const msf::Session& s = sf.session(n - 1);
    std::cout << "session " << n << " of " << sf.SessionCount() << "\n"
              << "blocks " << s.startBlock << ".." << s.endBlock << " (record " << Plural(s.recordBlocks, "block", "blocks")
              << ", " << Plural(s.endBlock - s.startBlock, "block", "blocks") << " in all)\n"
              << Plural(s.properties.size(), "property", "properties") << ":\n";
    char buf[96];
    std::snprintf(buf, sizeof buf, "%10s %6s  %-4s  %-22s  %s\n", "id", "index", "type", "name", "value");
    std::cout << buf;
    for (const msf::Property& p : s.properties) {
        const KnownProperty* known = Known(p.id);
        std::string name = known ? known->name : "";
        if (known && known->type != p.type)
            name += " (expects " + std::string(TypeName(known->type)) + ")";
        std::snprintf(buf, sizeof buf, "%10lu %6lu  %-4s  %-22s  ", static_cast<unsigned long>(p.id),
                      static_cast<unsigned long>(p.index), TypeName(p.type), name.c_str());
        std::cout << buf << ValueText(p, known) << "\n";
    }
    return kOk;
}

int Verify(const std::vector<std::string>& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 1, "verify FILE");
    const msf::SessionFile sf = OpenSessionFile(cl.positional[0], msf::Access::Read);
    std::cout << "ok: " << Plural(sf.SessionCount(), "session", "sessions") << ", " << Usage(sf.header()) << "\n";
    return kOk;
}

int Archive(const std::vector<std::string>& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 2, "archive CARD ARCHIVE-FOLDER");
    msf::ArchiveResult result;
    try {
        result = msf::ArchiveCard(cl.positional[0], cl.positional[1], NowLocalTime());
    } catch (const msf::Error& e) {
        throw Failure{kFailed, e.what()};
    }
    for (const std::string& file : result.unreadable)
        std::cerr << "msftool: not read as an archive file: " << file << "\n";
    std::cout << Plural(result.archived, "session", "sessions") << " archived, " << result.alreadyArchived << " already "
              << (result.alreadyArchived == 1 ? "was" : "were") << "\n"
              << (result.file.empty() ? "no archive file made" : "made " + result.file) << "\n";
    return kOk;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty())
        throw UsageError{"no command given"};
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kHelp;
        return kOk;
    }
    if (command == "create") return Create(args);
    if (command == "build") return Build(args);
    if (command == "add") return Add(args);
    if (command == "list") return List(args);
    if (command == "show") return Show(args);
    if (command == "verify") return Verify(args);
    if (command == "archive") return Archive(args);
    throw UsageError{"unknown command \"" + command + "\""};
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    ::SetConsoleOutputCP(CP_UTF8);
#endif
    try {
        return Run(Arguments(argc, argv));
    } catch (const UsageError& e) {
        std::cerr << "msftool: " << e.message << "\nTry 'msftool --help'.\n";
        return kUsage;
    } catch (const Failure& f) {
        std::cerr << "msftool: " << f.message << "\n";
        return f.code;
    } catch (const std::exception& e) {
        std::cerr << "msftool: " << e.what() << "\n";
        return kFailed;
    }
}
