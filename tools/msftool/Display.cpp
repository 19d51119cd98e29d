/*
 * Turns sessions and properties of a session file into text for the terminal. ListLine picks a few
 * properties of a session by id and joins them into one line, while PropertyLine shows any
 * property, looking up its name and expected type in kKnown. Both share the helpers for durations,
 * dates, quoted text and code names. Values that are missing, mistyped or out of range are shown
 * as such and do not stop the output.
 */
#include "tools/msftool/Display.h"

#include "sessionstore/msf/Utf16.h"
#include "tools/msftool/Card.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace msftool {
namespace {

std::string Shortest(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating null, so the string's end comes from r.ptr.
    return std::string(buf, r.ptr);
}

std::string Shortest(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Text as a JSON-like string: control characters escaped, each byte of an ill-formed
// piece of UTF-8 (as the session file library decodes it) shown as \xNN, so that a damaged
// value is seen as it is.
std::string QuotedText(const std::string& s) {
    // A backslash in the text is itself doubled below, so a real \x41 typed as four characters
    // shows as \\x41 and cannot be mistaken for an escaped byte.
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    const auto hexByte = [&](unsigned char b) {
        out += hex[b >> 4];
        out += hex[b & 15];
    };
    for (std::size_t i = 0; i < s.size();) {
        const msf::Utf8Char ch = msf::FirstUtf8Char(std::string_view(s).substr(i));
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!ch.wellFormed) {
            for (std::size_t k = 0; k < ch.length; ++k) {
                out += "\\x";
                hexByte(static_cast<unsigned char>(s[i + k]));
            }
        } else if (ch.length > 1) {
            // A well-formed character of several bytes is copied whole, so accented letters stay
            // readable; the tests below therefore see ASCII only.
            out.append(s, i, ch.length);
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
            hexByte(c);
        } else {
            out += static_cast<char>(c);
        }
        // Steps over the whole character or ill-formed piece, so no byte is shown twice.
        i += ch.length;
    }
    return out + "\"";
}

// Formats seconds as h:mm:ss, with one decimal only when the tenth is not zero. A negative,
// non-finite or very long value (over 3.6e8 s, which is 100000 hours) is shown as the plain number
// instead, which also keeps llround within its range.
std::string Duration(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 3.6e8f)
        return Shortest(seconds) + " s";
    // Rounding to tenths comes before the split, so a carry reaches the minutes and hours: 3725.9
    // gives 37259 tenths, then 3725 whole seconds and 1:02:05.9, while 59.96 gives 600 tenths and
    // 0:01:00, not 0:00:60.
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
    // A date that OleDateToText cannot express is shown as its raw number, such as "date 1e+10".
    return text ? *text : "date " + Shortest(date);
}

// Null stands for a code without a name, here and in the two functions below; callers then show
// the number alone, so an unknown code is still visible.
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

// What is known of a property id: the type its value should have and, for coded integers, the
// function that names the code. A null meaning leaves the number unexplained.
struct KnownProperty {
    std::uint32_t id;
    const char* name;
    msf::ValueType type;
    const char* (*meaning)(std::int32_t);
};

// Known searches this table in order by id. A property without a row is still listed by
// PropertyLine, with an empty name. The longest name here has 22 characters, the width of the name
// column.
const KnownProperty kKnown[] = {
    {msf::PROP_DEVICE_TYPE, "PROP_DEVICE_TYPE", msf::ValueType::Int, nullptr},
    {msf::PROP_DEVICE_SERIAL, "PROP_DEVICE_SERIAL", msf::ValueType::Text, nullptr},
    {msf::PROP_START_DATE, "PROP_START_DATE", msf::ValueType::Date, nullptr},
    {msf::PROP_DURATION, "PROP_DURATION", msf::ValueType::Real, nullptr},
    {msf::PROP_CHANNEL_MASK, "PROP_CHANNEL_MASK", msf::ValueType::Int, nullptr},
    {msf::PROP_DATA_CHECKSUM, "PROP_DATA_CHECKSUM", msf::ValueType::Int, nullptr},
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

// The names have at most four characters, to fit the type column of the property table.
const char* TypeName(msf::ValueType t) {
    switch (t) {
    case msf::ValueType::Int: return "int";
    case msf::ValueType::Real: return "real";
    case msf::ValueType::Text: return "text";
    case msf::ValueType::Date: return "date";
    }
    return "?";
}

// Formats by the type the value has, not the type the table expects, since only the member for
// p.type is meant to be read. known may be null.
std::string ValueText(const msf::Property& p, const KnownProperty* known) {
    switch (p.type) {
    case msf::ValueType::Int: {
        std::string s = std::to_string(p.intValue);
        // The code is named only when the table also expects an integer; a code without a name
        // leaves just the number.
        if (known && known->meaning && known->type == msf::ValueType::Int)
            if (const char* meaning = known->meaning(p.intValue))
                s += std::string(" (") + meaning + ")";
        return s;
    }
    case msf::ValueType::Real: {
        std::string s = Shortest(p.realValue);
        // The duration keeps its exact number in front, because the h:mm:ss form is rounded to
        // tenths.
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
    // Only index 0 is looked at, so of a property recorded once per phase or period the list would
    // see the first value. The type test keeps callers from reading a member that does not hold
    // the value.
    const msf::Property* p = s.Find(id, 0);
    return p && p->type == type ? p : nullptr;
}

}  // namespace

std::string Usage(const msf::FileHeader& h) {
    return std::to_string(h.endBlock) + " of " + std::to_string(h.capacityBlocks) + " blocks used";
}

std::string Plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string ListLine(const msf::Session& s, std::size_t number, std::size_t width) {
    std::string n = std::to_string(number);
    // The comparison guards the unsigned subtraction, which would wrap when the number is wider
    // than width. Number 7 in width 3 gets two spaces.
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
    // Three outcomes: the type's name, "type" with its number when the code has no name, or "type
    // ?" when there is no integer value.
    line += "  " + (typeName ? std::string(typeName) : type ? "type " + std::to_string(type->intValue) : "type ?");

    const msf::Property* phases = Typed(s, SMP_PHASE_COUNT, msf::ValueType::Int);
    const msf::Property* script = Typed(s, SMP_SCRIPT_NAME, msf::ValueType::Text);
    // Only a recorded count of exactly 0 means an open session. A missing count goes to the script
    // branch and shows "? phases".
    if (phases && phases->intValue == 0) {
        const msf::Property* graph = Typed(s, SMP_OPEN_SESSION_GRAPH, msf::ValueType::Int);
        const char* graphName = graph ? GraphName(graph->intValue) : nullptr;
        line += "  open session, " +
                (graphName ? std::string(graphName) : graph ? "graph " + std::to_string(graph->intValue) : "graph ?");
    } else {
        // A negative count is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned number.
        line += "  script " + (script ? QuotedText(script->text) : std::string("?")) + " (" +
                (phases ? Plural(static_cast<std::size_t>(std::max(phases->intValue, 0)), "phase", "phases")
                        : std::string("? phases")) +
                ")";
    }
    line += "  blocks " + std::to_string(s.startBlock) + ".." + std::to_string(s.endBlock);
    return line;
}


// The column widths are the same as in PropertyLine's format; change both together or the heading
// no longer stands over its columns.
std::string PropertyTableHeading() {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%10s %6s  %-4s  %-22s  %s\n", "id", "index", "type", "name", "value");
    return buf;
}

std::string PropertyLine(const msf::Property& p) {
    const KnownProperty* known = Known(p.id);
    std::string name = known ? known->name : "";
    // A mismatch is noted beside the name, while the value is still shown by the type it really
    // has.
    if (known && known->type != p.type)
        name += " (expects " + std::string(TypeName(known->type)) + ")";
    char buf[96];
    // The casts make the 32-bit numbers match %lu on every platform. The longest name with its
    // note takes 37 characters, so the prefix comes to 64 and fits the buffer.
    std::snprintf(buf, sizeof buf, "%10lu %6lu  %-4s  %-22s  ", static_cast<unsigned long>(p.id),
                  static_cast<unsigned long>(p.index), TypeName(p.type), name.c_str());
    // The value is appended as a std::string outside the buffer, so a long text is not cut.
    return buf + ValueText(p, known) + "\n";
}

}  // namespace msftool
