/*
 * Reads cards, sessions and dates from JSON text and turns dates back into text. Each session goes
 * through a SessionBuilder of its own: a table maps field names to readers, the readers check kind
 * and range, and Add gathers the properties, refusing a second value for the same id and index. A
 * phase count that the text leaves out is filled in after the last field. Errors carry the
 * position of the offending value or key, and those inside a card's session are rethrown with its
 * number in front. The parsed document must stay alive while the builder reads, as it keeps a
 * pointer into it.
 */
#include "tools/msftool/Card.h"

#include "sessionstore/msf/OleDate.h"

#include <cfloat>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace card {
namespace {

using json::Kind;
using json::Value;

// The fraction of a negative OLE date counts forward in its day: -657434.75 is 18:00 on the first
// day. The lower bound therefore lies a whole day below, at -657435, and is itself excluded.
constexpr long long kFirstOleDay = -657434;  // 0100-01-01
constexpr long long kLastOleDay = 2958465;    // 9999-12-31
// OLE dates strictly between these lie in years 100 to 9999.
constexpr double kBeforeFirstDate = static_cast<double>(kFirstOleDay - 1);
constexpr double kAfterLastDate = static_cast<double>(kLastOleDay + 1);

[[noreturn]] void Fail(const Value& v, const std::string& message) { throw json::Error(v.at, message); }

std::string Named(std::string_view field) {
    std::string name(1, '"');
    name.append(field);
    name += '"';
    return name;
}

std::int32_t Int32(const Value& v, std::string_view field) {
    // The range is tested before the cast, so 2147483648 is refused instead of wrapping to
    // -2147483648.
    if (v.kind != Kind::Number || !v.isInteger || v.integer < std::numeric_limits<std::int32_t>::min() ||
        v.integer > std::numeric_limits<std::int32_t>::max())
        Fail(v, Named(field) + " must be an integer from -2147483648 to 2147483647");
    return static_cast<std::int32_t>(v.integer);
}

std::uint32_t UInt32(const Value& v, std::string_view field) {
    if (v.kind != Kind::Number || !v.isInteger || v.integer < 0 || v.integer > std::numeric_limits<std::uint32_t>::max())
        Fail(v, Named(field) + " must be an integer from 0 to 4294967295");
    return static_cast<std::uint32_t>(v.integer);
}

float Real(const Value& v, std::string_view field) {
    if (v.kind != Kind::Number)
        Fail(v, Named(field) + " must be a number, not " + json::KindName(v.kind));
    // Tested as a double, because converting a value beyond float's range is undefined. A value
    // with more digits than a float holds is rounded without an error.
    if (std::fabs(v.number) > FLT_MAX)
        Fail(v, Named(field) + " is too large for a single-precision value");
    return static_cast<float>(v.number);
}

std::string Text(const Value& v, std::string_view field) {
    if (v.kind != Kind::String)
        Fail(v, Named(field) + " must be a string, not " + json::KindName(v.kind));
    return v.text;
}

double Date(const Value& v, std::string_view field) {
    if (v.kind == Kind::String) {
        if (auto d = OleDateFromText(v.text))
            return *d;
        Fail(v, Named(field) + " must be a valid local date and time \"YYYY-MM-DD HH:MM:SS\", not " + json::Excerpt(v.text));
    }
    if (v.kind == Kind::Number) {
        // A number is kept unrounded, so it can hold a time between two seconds, which the text
        // form cannot. The bounds are exclusive: -657435 and 2958466 are refused.
        if (v.number <= kBeforeFirstDate || v.number >= kAfterLastDate)
            Fail(v, Named(field) + " lies outside the dates of years 100 to 9999");
        return v.number;
    }
    Fail(v, Named(field) + " must be a date text \"YYYY-MM-DD HH:MM:SS\" or an OLE automation date, not " +
                json::KindName(v.kind));
}

const Value& Array(const Value& v, std::string_view field) {
    if (v.kind != Kind::Array)
        Fail(v, Named(field) + " must be an array, not " + json::KindName(v.kind));
    return v;
}

const Value& Object(const Value& v, std::string_view field) {
    if (v.kind != Kind::Object)
        Fail(v, Named(field) + " must be an object, not " + json::KindName(v.kind));
    return v;
}

// A property id written as an object key: decimal digits, no sign or leading zero.
std::uint32_t PropertyId(const json::Member& m, std::string_view field) {
    const std::string& k = m.key;
    // Ten digits are at most 9999999999, which the 64-bit id holds, so the range test below sees
    // the true value; a longer key may wrap but is already refused. "0" passes and "007" does not,
    // which leaves an id a single spelling.
    bool ok = !k.empty() && k.size() <= 10 && (k.size() == 1 || k[0] != '0');
    std::uint64_t id = 0;
    for (char c : k) {
        if (c < '0' || c > '9') {
            ok = false;
            break;
        }
        id = id * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (!ok || id > std::numeric_limits<std::uint32_t>::max())
        throw json::Error(m.at, "the keys of " + Named(field) + " must be property ids from 0 to 4294967295, not " +
                                    json::Excerpt(k));
    return static_cast<std::uint32_t>(id);
}

// Builds one session's properties, refusing a property that two fields give.
class SessionBuilder {
public:
    // field names the member that gives the property, a key of the field table: it
    // outlives the builder.
    void Add(msf::Property p, const Value& from, std::string_view field) {
        // try_emplace leaves an earlier entry as it is, so on a clash the iterator still tells
        // which field gave the property first and where. Giving "client_id" and also SMP_CLIENT_ID
        // at index 0 through "int_props" ends here.
        auto [it, added] = m_origin.try_emplace({p.id, p.index}, Origin{field, from.at});
        if (!added)
            Fail(from, "property " + std::to_string(p.id) + " index " + std::to_string(p.index) + " is given twice: by " +
                           Named(field) + " and by " + Named(it->second.field) + " at " + std::to_string(it->second.at.line) +
                           ":" + std::to_string(it->second.at.column));
        m_session.properties.push_back(std::move(p));
    }

    void Read(const Value& object) {
        if (object.kind != Kind::Object)
            Fail(object, std::string("a session must be an object, not ") + json::KindName(object.kind));
        bool phaseCountGiven = false;
        for (const json::Member& m : object.members) {
            if (m.key == "phase_count")
                phaseCountGiven = true;  // null too: then no count is recorded, whatever "phases" holds
            // The null test precedes the lookup, so a null is skipped whatever its key.
            if (m.value.kind == Kind::Null)
                continue;  // not recorded
            const Field* field = FieldOf(m.key);
            if (!field)
                throw json::Error(m.at, "unknown session field " + json::Excerpt(m.key));
            (this->*field->read)(m.value, *field);
        }
        // Has to wait for the end of the loop, as "phase_count" may follow "phases". Null entries
        // count too: [{"kind": 3}, null] with no "phase_count" gives a count of 2. If "int_props"
        // already gave SMP_PHASE_COUNT at index 0, Add refuses this one as a duplicate.
        if (m_phases && !phaseCountGiven) {
            if (m_phases->items.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
                Fail(*m_phases, "too many phases");
            Add(msf::Property::Int(SMP_PHASE_COUNT, 0, static_cast<std::int32_t>(m_phases->items.size())), *m_phases,
                "phases");
        }
    }

    msf::NewSession Take() { return std::move(m_session); }

private:
    struct Origin {
        std::string_view field;
        json::Position at;
    };

    // A session field: its key, how it is read and, for a field of values, which
    // property they are and of what type.
    struct Field {
        std::string_view key;
        void (SessionBuilder::*read)(const Value& v, const Field& field);
        // 0 in the rows whose reader finds the ids itself or, as for "end_block", sets no
        // property.
        std::uint32_t id;
        msf::ValueType type;
    };

    static const Field* FieldOf(std::string_view key) {
        using B = SessionBuilder;
        using T = msf::ValueType;
        // Static storage keeps the returned pointer, and the keys that m_origin views, valid after
        // the call.
        static constexpr Field kFields[] = {
            {"device_type", &B::ReadValue, msf::PROP_DEVICE_TYPE, T::Int},
            {"serial", &B::ReadValue, msf::PROP_DEVICE_SERIAL, T::Text},
            {"start", &B::ReadValue, msf::PROP_START_DATE, T::Date},
            {"duration_s", &B::ReadValue, msf::PROP_DURATION, T::Real},
            {"channel_mask", &B::ReadValue, msf::PROP_CHANNEL_MASK, T::Int},
            {"end_block", &B::ReadEndBlock, 0, T::Int},
            {"client_id", &B::ReadValue, SMP_CLIENT_ID, T::Int},
            {"initials", &B::ReadValue, SMP_CLIENT_INITIALS, T::Text},
            {"session_type", &B::ReadValue, SMP_SESSION_TYPE, T::Int},
            {"phase_count", &B::ReadValue, SMP_PHASE_COUNT, T::Int},
            {"phases", &B::ReadPhases, 0, T::Int},
            {"period_durations_ms", &B::ReadList, SMP_PERIOD_DURATION, T::Int},
            {"stat_records", &B::ReadStatRecords, 0, T::Real},
            {"open_session_graph", &B::ReadValue, SMP_OPEN_SESSION_GRAPH, T::Int},
            {"script_name", &B::ReadValue, SMP_SCRIPT_NAME, T::Text},
            {"int_props", &B::ReadById, 0, T::Int},
            {"real_props", &B::ReadById, 0, T::Real},
            {"text_props", &B::ReadById, 0, T::Text},
            {"date_props", &B::ReadById, 0, T::Date},
        };
        for (const Field& f : kFields)
            if (f.key == key)
                return &f;
        return nullptr;
    }

    // Array positions become indexes; the input's size bounds them far below 2^32.
    static std::uint32_t Index(std::size_t k) { return static_cast<std::uint32_t>(k); }

    // A value of that type; name is the field's, for the messages.
    static msf::Property PropertyOf(msf::ValueType type, std::uint32_t id, std::uint32_t index, const Value& v,
                                    std::string_view name) {
        if (type == msf::ValueType::Int)
            return msf::Property::Int(id, index, Int32(v, name));
        if (type == msf::ValueType::Real)
            return msf::Property::Real(id, index, Real(v, name));
        if (type == msf::ValueType::Text)
            return msf::Property::Text(id, index, Text(v, name));
        return msf::Property::Date(id, index, Date(v, name));
    }

    // One value, at index 0.
    void ReadValue(const Value& v, const Field& field) {
        Add(PropertyOf(field.type, field.id, 0, v, field.key), v, field.key);
    }

    // The end block is a member of the session, not a property, so it bypasses Add and its
    // duplicate test.
    void ReadEndBlock(const Value& v, const Field& field) { m_session.endBlock = UInt32(v, field.key); }

    // Values by index, null leaving one out.
    void ReadList(const Value& v, const Field& field) {
        const Value& list = Array(v, field.key);
        // A null uses up its index: [300, null, 500] gives indexes 0 and 2.
        for (std::size_t k = 0; k < list.items.size(); ++k)
            if (list.items[k].kind != Kind::Null)
                Add(PropertyOf(field.type, field.id, Index(k), list.items[k], field.key), list.items[k], field.key);
    }

    void ReadPhases(const Value& v, const Field& field) {
        const Value& list = Array(v, field.key);
        // Set for an empty array too, so that Read then records a count of 0 unless "phase_count"
        // is given.
        m_phases = &list;
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            const Value& phase = list.items[i];
            if (phase.kind == Kind::Null)
                continue;
            if (phase.kind != Kind::Object)
                Fail(phase, std::string("each of \"phases\" must be an object such as {\"kind\": 3, \"sets\": 10}, not ") +
                                json::KindName(phase.kind));
            // Kind and sets of a phase share the index i under different ids, so a phase may give
            // one without the other.
            for (const json::Member& m : phase.members) {
                if (m.value.kind == Kind::Null)
                    continue;
                if (m.key == "kind")
                    Add(msf::Property::Int(SMP_PHASE_KIND, Index(i), Int32(m.value, "kind")), m.value, "phases");
                else if (m.key == "sets")
                    Add(msf::Property::Int(SMP_PHASE_SETS, Index(i), Int32(m.value, "sets")), m.value, "phases");
                else
                    throw json::Error(m.at, "unknown phase field " + json::Excerpt(m.key));
            }
        }
    }

    void ReadStatRecords(const Value& v, const Field& field) {
        // The position j in a record picks from both arrays, so their order must match that of
        // [min, max, mean, sdev]. The size test below keeps j under 4.
        static constexpr std::uint32_t kIds[4] = {SMP_STAT_MIN, SMP_STAT_MAX, SMP_STAT_MEAN, SMP_STAT_SDEV};
        static constexpr const char* kNames[4] = {"min", "max", "mean", "sdev"};
        const Value& list = Array(v, field.key);
        for (std::size_t k = 0; k < list.items.size(); ++k) {
            const Value& record = list.items[k];
            if (record.kind == Kind::Null)
                continue;
            if (record.kind != Kind::Array || record.items.size() < 3 || record.items.size() > 4)
                Fail(record, "each of \"stat_records\" must be an array [min, max, mean] or [min, max, mean, sdev]");
            // As the second record, [1, null, 2] sets SMP_STAT_MIN and SMP_STAT_MEAN at index 1
            // and nothing else.
            for (std::size_t j = 0; j < record.items.size(); ++j) {
                const Value& x = record.items[j];
                if (x.kind != Kind::Null)
                    Add(msf::Property::Real(kIds[j], Index(k), Real(x, std::string("stat_records ") + kNames[j])), x,
                        field.key);
            }
        }
    }

    // Any property by id: {"4131": [values by index]}.
    void ReadById(const Value& v, const Field& field) {
        for (const json::Member& m : Object(v, field.key).members) {
            const std::uint32_t id = PropertyId(m, field.key);
            // Unlike a session field or an array element, an id may not be null: {"4131": null} is
            // refused here.
            if (m.value.kind != Kind::Array)
                throw json::Error(m.value.at, Named(field.key) + " gives each id an array of values by index, such as \"" +
                                                  m.key + "\": [" + (field.type == msf::ValueType::Text ? "\"a\"" : "1") +
                                                  "]");
            // For messages only. Add gets field.key instead, since m_origin keeps its view longer
            // than this local string lives.
            const std::string name = std::string(field.key) + " " + m.key;
            for (std::size_t i = 0; i < m.value.items.size(); ++i) {
                const Value& x = m.value.items[i];
                if (x.kind != Kind::Null)
                    Add(PropertyOf(field.type, id, Index(i), x, name), x, field.key);
            }
        }
    }

    msf::NewSession m_session;
    const Value* m_phases = nullptr;  // when given, the count's default
    std::map<std::pair<std::uint32_t, std::uint32_t>, Origin> m_origin;
};

// The caller must make sure that s reaches to at + n. On false, out holds only the digits before
// the bad one.
bool Digits(std::string_view s, std::size_t at, std::size_t n, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

}  // namespace

msf::NewSession SessionFromJson(const json::Value& object) {
    // A fresh builder each time, so the same property in two sessions is no duplicate.
    SessionBuilder b;
    b.Read(object);
    return b.Take();
}

msf::NewSession ReadSession(std::string_view text) { return SessionFromJson(json::Parse(text)); }

Card ReadCard(std::string_view text) {
    const Value doc = json::Parse(text);
    if (doc.kind != Kind::Object)
        Fail(doc, std::string("a card must be an object, not ") + json::KindName(doc.kind));
    Card card;
    // A null leaves the Card's own default in place. An unknown key is refused here even when its
    // value is null, unlike in a session.
    for (const json::Member& m : doc.members) {
        const Value& v = m.value;
        if (m.key == "capacity_blocks") {
            if (v.kind != Kind::Null)
                card.capacityBlocks = UInt32(v, m.key);
        } else if (m.key == "created") {
            if (v.kind != Kind::Null)
                card.created = Date(v, m.key);
        } else if (m.key == "sessions") {
            if (v.kind == Kind::Null)
                continue;
            const Value& list = Array(v, m.key);
            card.sessions.reserve(list.items.size());
            for (std::size_t i = 0; i < list.items.size(); ++i) {
                try {
                    card.sessions.push_back({SessionFromJson(list.items[i]), list.items[i].at});
                } catch (const json::Error& e) {
                    // Keeps the inner position and adds a number counted from 1, so the error of
                    // list.items[1] starts with "session 2: ".
                    throw json::Error(e.position(), "session " + std::to_string(i + 1) + ": " + e.reason());
                }
            }
        } else {
            throw json::Error(m.at, "unknown card field " + json::Excerpt(m.key));
        }
    }
    return card;
}

std::optional<double> OleDateFromText(std::string_view s) {
    // The length is tested first, which makes the fixed positions here and in the Digits calls
    // valid.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, sec;
    if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
        !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, sec))
        return std::nullopt;
    const msf::LocalTime t{y, mo, d, h, mi, sec};
    // Digits alone would let month 13 through, so the calendar is left to IsValidTime. Years 0 to
    // 99 lie before the first OLE date.
    if (y < 100 || !msf::IsValidTime(t))
        return std::nullopt;
    return msf::OleDateOf(t);
}

std::optional<std::string> OleDateToText(double date) {
    // NaN compares false with both bounds, so isfinite has to catch it.
    if (!std::isfinite(date) || date <= kBeforeFirstDate || date >= kAfterLastDate)
        return std::nullopt;
    // Truncating toward zero and taking the fraction's size follows the OLE rule for negative
    // dates: -1.25 gives day -1 and 21600 seconds, 06:00, where rounding down would give day -2.
    const double whole = std::trunc(date);
    long long seconds = std::llround(std::fabs(date - whole) * 86400.0);
    long long dayNumber = static_cast<long long>(whole);
    // Rounding to whole seconds can reach midnight: 1.999999 gives 86399.9 seconds, rounded to
    // 86400, and so 00:00:00 of day 2.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++dayNumber;
    }
    // The carry can leave the range: 2958465.999999 passes the first test but becomes day 2958466.
    if (dayNumber < kFirstOleDay || dayNumber > kLastOleDay)
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{sys_days{days{dayNumber - msf::kOleEpochFromUnix}}};
    char text[32];
    const int parts[6] = {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                          static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(seconds / 3600),
                          static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
    static const int widths[6] = {4, 2, 2, 2, 2, 2};
    // The last separator is the terminator, so the loop leaves a finished C string of 19
    // characters.
    static const char seps[6] = {'-', '-', ' ', ':', ':', '\0'};
    std::size_t at = 0;
    for (int i = 0; i < 6; ++i) {
        int v = parts[i];
        // Fills in each number from its last digit backwards, which pads it with zeros: 7 with
        // width 2 becomes "07", year 100 becomes "0100".
        for (int w = widths[i] - 1; w >= 0; --w, v /= 10)
            text[at + static_cast<std::size_t>(w)] = static_cast<char>('0' + v % 10);
        at += static_cast<std::size_t>(widths[i]);
        text[at++] = seps[i];
    }
    return std::string(text);
}

}  // namespace card
