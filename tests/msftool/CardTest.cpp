// The card description: where each field lands in the store, what a left-out field
// leaves, how dates convert, what is refused and where; and that the demo card builds.
#include "tools/msftool/Card.h"
#include "sessionstore/msf/SessionFile.h"
#include "tests/support/BuiltFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The array has no bound here, so its length is unknown to this file and the text has to end in a
// NUL for ReadCard to find its end.
extern const char kDemoCardJson[];  // DemoCard.cpp, made from demo/card.json

namespace {

using namespace card;

// A property as "id[index] type value", so that a whole session compares at once and a
// difference reads plainly.
std::string Describe(const msf::Property& p) {
    // The shortest round-trip text of a double takes at most 24 characters, so to_chars cannot run
    // out of room in 64 and its error code needs no check.
    char buf[64];
    std::string value;
    // There is no default case: a type outside these four would leave the value blank after the id
    // and index, and the comparison with the expected text would then fail.
    switch (p.type) {
    case msf::ValueType::Int: value = "int " + std::to_string(p.intValue); break;
    case msf::ValueType::Real: value = "real " + std::string(buf, std::to_chars(buf, buf + sizeof buf, p.realValue).ptr); break;
    case msf::ValueType::Date: value = "date " + std::string(buf, std::to_chars(buf, buf + sizeof buf, p.dateValue).ptr); break;
    case msf::ValueType::Text: value = "text " + p.text; break;
    }
    return std::to_string(p.id) + "[" + std::to_string(p.index) + "] " + value;
}

// Collects the descriptions in a set, so the order in which ReadSession records properties does
// not matter to a comparison. The insert check reports a property recorded twice with the same
// value, which a set would otherwise swallow. Two different values at one id and index both stay
// in the set and show up as a difference from what was expected.
std::set<std::string> Described(const msf::NewSession& s) {
    std::set<std::string> out;
    for (const msf::Property& p : s.properties)
        EXPECT_TRUE(out.insert(Describe(p)).second) << "recorded twice: " << Describe(p);
    return out;
}

// The cast to float comes before formatting because to_chars writes the shortest text that
// identifies a value of the type it is given. As a float, 3725.9 prints as 3725.9; the same float
// widened to double would print as 3725.89990234375 and not match.
std::string Real(double v) {
    char buf[64];
    return "real " + std::string(buf, std::to_chars(buf, buf + sizeof buf, static_cast<float>(v)).ptr);
}

// Dates are formatted as full doubles, without the cast to float that Real makes. A float near
// 39178 has steps of 1/256 day, more than five minutes, and would lose the time.
std::string DateOf(double v) {
    char buf[64];
    return "date " + std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Every field of the description once, with the properties it must give.
struct Field {
    // The member name exactly as SessionText writes it between quotes; leaving a field out goes by
    // this name.
    const char* key;
    // Raw JSON for the value, pasted in unchanged, so a text value carries its own quotes and
    // escapes.
    const char* json;
    // Texts in the form Describe gives. The list is empty for end_block, which lands in
    // NewSession::endBlock and is checked apart from the properties.
    std::vector<std::string> properties;
    std::vector<std::string> whenLeftOut;  // what a default records instead
};

// 14:05:09 is 50709 seconds. Days and time are first added up as whole seconds, which a double
// holds exactly, so the division by 86400 is the one step that rounds. The result, about
// 39178.58691, can therefore be compared for equality.
const double kStart = (39178.0 * 86400 + 14 * 3600 + 5 * 60 + 9) / 86400;

// A new row here is picked up both by the test that reads everything and by the one that leaves
// out one field at a time. No two rows may give the same property, since the second test removes a
// row's properties from the full set by their text. The count of 5 differs from the three phases
// given, so a given count can be told from the default. A null element leaves its index unused:
// the second stat record is null, so the third still lands at index 2, and having three values it
// gives no 4138.
const std::vector<Field>& AllFields() {
    static const std::vector<Field> fields = {
        {"device_type", "7", {"1[0] int 7"}},
        {"serial", "\"OX-00123 \\u00e9\"", {"2[0] text OX-00123 \xC3\xA9"}},
        {"start", "\"2007-04-06 14:05:09\"", {"3[0] " + DateOf(kStart)}},
        {"duration_s", "3725.9", {"4[0] " + Real(3725.9)}},
        {"channel_mask", "3", {"5[0] int 3"}},
        {"end_block", "25000", {}},
        {"client_id", "-7", {"4127[0] int -7"}},
        {"initials", "\"J\\u00c9\"", {"4128[0] text J\xC3\x89"}},
        {"session_type", "2", {"4129[0] int 2"}},
        {"phase_count", "5", {"4131[0] int 5"}, {"4131[0] int 3"}},  // 3: the phases given
        {"phases", "[{\"kind\": 1}, {\"kind\": 3, \"sets\": 3}, {\"sets\": 4, \"kind\": 5}]",
         {"4132[0] int 1", "4132[1] int 3", "4133[1] int 3", "4132[2] int 5", "4133[2] int 4"}},
        {"period_durations_ms", "[60000, 10000, null, 2147483647]",
         {"4145[0] int 60000", "4145[1] int 10000", "4145[3] int 2147483647"}},
        {"stat_records", "[[1.2, 15.3, 6.1, 2.2], null, [0.5, 40, 12.25]]",
         {"4135[0] " + Real(1.2), "4136[0] " + Real(15.3), "4137[0] " + Real(6.1), "4138[0] " + Real(2.2),
          "4135[2] " + Real(0.5), "4136[2] " + Real(40), "4137[2] " + Real(12.25)}},
        {"open_session_graph", "2", {"4143[0] int 2"}},
        {"script_name", "\"Pelvic floor A\"", {"4154[0] text Pelvic floor A"}},
        {"int_props", "{\"9000\": [5, null, -2147483648], \"0\": [1]}", {"9000[0] int 5", "9000[2] int -2147483648", "0[0] int 1"}},
        {"real_props", "{\"9001\": [null, 1e-3]}", {"9001[1] " + Real(0.001)}},
        {"text_props", "{\"9002\": [\"\", \"b\"], \"4155\": [null, null, \"c\"]}",
         {"9002[0] text ", "9002[1] text b", "4155[2] text c"}},
        {"date_props", "{\"9003\": [\"1899-12-30 00:00:00\", 46000.25]}", {"9003[0] " + DateOf(0), "9003[1] " + DateOf(46000.25)}},
    };
    return fields;
}

// Writes a session object from the table with one value to a line, leaving out the field whose key
// equals skip.
std::string SessionText(const std::string& skip = "") {
    std::string text = "{";
    for (const Field& f : AllFields()) {
        // Because skip is a std::string, this compares characters, not the addresses of two C
        // strings.
        if (f.key == skip)
            continue;
        // A size above 1 means a member already follows the brace. Testing the text and not the
        // loop position keeps the commas right when the first field is the one skipped.
        if (text.size() > 1)
            text += ",\n ";
        text += std::string("\"") + f.key + "\": " + f.json;
    }
    return text + "}";
}

TEST(MsftoolCard, EveryFieldLandsAtItsIdIndexAndType) {
    const msf::NewSession s = ReadSession(SessionText());
    // The expected set is gathered from the rows, so a property that ReadSession adds beyond them
    // fails the comparison just as a missing one does.
    std::set<std::string> expected;
    for (const Field& f : AllFields())
        expected.insert(f.properties.begin(), f.properties.end());
    EXPECT_EQ(Described(s), expected);
    // The end block is a member of the session and not a property, so the set comparison above
    // cannot see it.
    EXPECT_EQ(s.endBlock, 25000u);
}

TEST(MsftoolCard, AFieldLeftOutIsNotRecorded) {
    std::set<std::string> all;
    for (const Field& f : AllFields())
        all.insert(f.properties.begin(), f.properties.end());
    // The expected result is the full set, less this field's properties, plus what its default
    // records. Without phase_count, "4131[0] int 5" goes and "4131[0] int 3" takes its place,
    // while all other rows must stay as they were.
    for (const Field& f : AllFields()) {
        SCOPED_TRACE(f.key);
        std::set<std::string> expected = all;
        for (const std::string& p : f.properties)
            expected.erase(p);
        expected.insert(f.whenLeftOut.begin(), f.whenLeftOut.end());
        EXPECT_EQ(Described(ReadSession(SessionText(f.key))), expected);
    }
    EXPECT_EQ(ReadSession(SessionText("end_block")).endBlock, 0u);  // msf's default
    // An empty session gets no phase count either: that default depends on phases being present.
    EXPECT_TRUE(ReadSession("{}").properties.empty());
}

TEST(MsftoolCard, NullLeavesAFieldOut) {
    // A null phase still holds its place in the array. The second phase therefore records its sets
    // at index 1, and the default count is 2 although neither phase gives a kind.
    const msf::NewSession s =
        ReadSession(R"({"serial": null, "client_id": null, "phases": [null, {"kind": null, "sets": 2}], "end_block": null})");
    EXPECT_EQ(Described(s), (std::set<std::string>{"4133[1] int 2", "4131[0] int 2"}));
    EXPECT_EQ(s.endBlock, 0u);
}

TEST(MsftoolCard, ByIdAnyIdTakesAnyType) {
    // How a card with values the store cannot read as the utility expects is made.
    const msf::NewSession s = ReadSession(
        R"({"text_props": {"3": ["not a date"]}, "real_props": {"1": [7]}, "int_props": {"4154": [1]}, "date_props": {"4": [2]}})");
    EXPECT_EQ(Described(s), (std::set<std::string>{"3[0] text not a date", "1[0] " + Real(7), "4154[0] int 1",
                                                   "4[0] " + DateOf(2)}));
}

TEST(MsftoolCard, PhaseCountDefaultsToThePhasesGiven) {
    struct Case {
        const char* json;
        std::set<std::string> count;  // what SMP_PHASE_COUNT holds, if anything
    };
    // A given count wins over the number of phases, whether it stands before or after them and
    // even when it is 0. An explicit null is not the same as a missing phase_count: it turns the
    // default off, so no count is recorded. An empty phases array still gives a count of 0, but a
    // session without phases gives none.
    const Case cases[] = {
        {R"({"phases": [{"kind": 1}, {"kind": 5}]})", {"4131[0] int 2"}},
        {R"({"phases": []})", {"4131[0] int 0"}},
        {R"({"phases": [{"kind": 1}], "phase_count": 0})", {"4131[0] int 0"}},
        {R"({"phase_count": 4, "phases": [{"kind": 1}]})", {"4131[0] int 4"}},
        {R"({"phases": [{"kind": 1}], "phase_count": null})", {}},
        {R"({"script_name": "x"})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::set<std::string> counts;
        // The set that Described returns lives until the loop ends, and it holds copies, so the
        // session it was made from may be gone by then. The bracket in the prefix keeps out longer
        // ids such as 41310, and the phase kinds at 4132 do not match.
        for (const std::string& p : Described(ReadSession(c.json)))
            if (p.rfind("4131[", 0) == 0)
                counts.insert(p);
        EXPECT_EQ(counts, c.count);
    }
}

TEST(MsftoolCard, KeepsSessionsInOrderWithCapacityAndCreation) {
    const Card c = ReadCard(R"({"capacity_blocks": 4000, "created": "2026-01-05 08:30:00",
        "sessions": [{"client_id": 1}, {"client_id": 2},
                     {"client_id": 3}]})");
    EXPECT_EQ(c.capacityBlocks, 4000u);
    EXPECT_EQ(c.created, OleDateFromText("2026-01-05 08:30:00"));
    // An ASSERT, since the lines below index three sessions and must not run with fewer.
    ASSERT_EQ(c.sessions.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Described(c.sessions[static_cast<std::size_t>(i)].session),
                  std::set<std::string>{"4127[0] int " + std::to_string(i + 1)});
    // The raw string keeps the source's own indentation. The third session opens on the third line
    // of the text after 21 blanks, hence column 22, so reindenting the literal changes the column
    // to expect.
    EXPECT_EQ(c.sessions[2].at.line, 3);
    EXPECT_EQ(c.sessions[2].at.column, 22);

    // A missing capacity or creation date stays empty and does not become 0, which leaves the
    // choice of a default to the caller.
    const Card bare = ReadCard("{}");
    EXPECT_FALSE(bare.capacityBlocks);
    EXPECT_FALSE(bare.created);
    EXPECT_TRUE(bare.sessions.empty());
}

// --- Refusals ----------------------------------------------------------------------------

struct CardRefusal {
    // Shown in the trace, so that a failing row can be found among many.
    const char* name;
    const char* json;
    // Lines and columns count from 1. An unknown field or a bad property id is reported at its
    // key, a wrong value at the value.
    int line;
    int column;
    // A part of the message is enough; the rest of the wording may change without touching the
    // table.
    const char* reason;
};

TEST(MsftoolCard, RefusalsNameTheFieldAndWhere) {
    // To work out a column, count from the first character: in {"sessions": [{"client_id":
    // 2147483648}]} the session's brace is at 15, its key starts at 16 and the number at 29. For a
    // property given twice the error points at the later one, and the message names the earlier,
    // here the 0 of phase_count at 1:31. A default count that clashes is blamed on the phases
    // array that caused it. 2958466 is refused because 9999-12-31 is day 2958465.
    const CardRefusal refusals[] = {
        {"UnknownCardKey", "{\"capacity_blocks\": 9000,\n \"capacity_block\": 9000}", 2, 2,
                    "unknown card field \"capacity_block\""},
        {"UnknownSessionKey", "{\"sessions\": [{}, {\"client_id\": 1, \"seriall\": \"x\"}]}", 1, 36,
                    "session 2: unknown session field \"seriall\""},
        {"UnknownPhaseKey", "{\"sessions\": [{\"phases\": [{\"kind\": 1, \"set\": 3}]}]}", 1, 39,
                    "unknown phase field \"set\""},
        {"SyntaxError", "{\"sessions\": [{\"client_id\": 1,}]}", 1, 30, "trailing comma"},
        {"IntegerBeyondInt32", "{\"sessions\": [{\"client_id\": 2147483648}]}", 1, 29,
                    "\"client_id\" must be an integer from -2147483648 to 2147483647"},
        {"RealForInteger", "{\"sessions\": [{\"session_type\": 2.0}]}", 1, 32, "\"session_type\" must be an integer"},
        {"TextForInteger", "{\"sessions\": [{\"device_type\": \"7\"}]}", 1, 31, "\"device_type\" must be an integer"},
        {"NumberForText", "{\"sessions\": [{\"serial\": 123}]}", 1, 26, "\"serial\" must be a string"},
        {"TextForReal", "{\"sessions\": [{\"duration_s\": \"1:00\"}]}", 1, 30, "\"duration_s\" must be a number"},
        {"RealBeyondFloat", "{\"sessions\": [{\"duration_s\": 1e39}]}", 1, 30, "too large"},
        {"ImpossibleDate", "{\"sessions\": [{\"start\": \"2026-02-29 10:00:00\"}]}", 1, 25,
                    "\"start\" must be a valid local date and time"},
        {"DateOutOfRange", "{\"sessions\": [{\"start\": 2958466}]}", 1, 25, "years 100 to 9999"},
        {"BooleanForDate", "{\"sessions\": [{\"start\": true}]}", 1, 25, "a date text"},
        {"NegativeEndBlock", "{\"sessions\": [{\"end_block\": -1}]}", 1, 29, "from 0 to 4294967295"},
        {"CapacityBeyondUInt32", "{\"capacity_blocks\": 4294967296}", 1, 21, "from 0 to 4294967295"},
        {"SessionsNotArray", "{\"sessions\": {}}", 1, 14, "\"sessions\" must be an array"},
        {"SessionNotObject", "{\"sessions\": [[]]}", 1, 15, "a session must be an object"},
        {"CardNotObject", "[]", 1, 1, "a card must be an object"},
        {"PhaseNotObject", "{\"sessions\": [{\"phases\": [3]}]}", 1, 27, "must be an object"},
        {"ShortStatRecord", "{\"sessions\": [{\"stat_records\": [[1, 2]]}]}", 1, 33, "[min, max, mean]"},
        {"LongStatRecord", "{\"sessions\": [{\"stat_records\": [[1, 2, 3, 4, 5]]}]}", 1, 33, "[min, max, mean]"},
        {"TextInStatRecord", "{\"sessions\": [{\"stat_records\": [[1, 2, \"3\"]]}]}", 1, 40,
                    "\"stat_records mean\" must be a number"},
        {"PropertyIdWithLeadingZero", "{\"sessions\": [{\"int_props\": {\"04131\": [0]}}]}", 1, 30,
                    "property ids"},
        {"PropertyIdNotNumber", "{\"sessions\": [{\"text_props\": {\"name\": [\"x\"]}}]}", 1, 31,
                    "property ids"},
        {"PropertyIdBeyondUInt32", "{\"sessions\": [{\"int_props\": {\"4294967296\": [0]}}]}", 1, 30,
                    "property ids"},
        {"PropertyValuesNotArray", "{\"sessions\": [{\"int_props\": {\"4131\": 0}}]}", 1, 38,
                    "array of values by index"},
        {"WrongTypeById", "{\"sessions\": [{\"real_props\": {\"9\": [1, \"x\"]}}]}", 1, 40,
                    "\"real_props 9\" must be a number"},
        {"PropertyGivenTwice", "{\"sessions\": [{\"phase_count\": 0,\n  \"int_props\": {\"4131\": [0]}}]}", 2,
                    26, "property 4131 index 0 is given twice: by \"int_props\" and by \"phase_count\" at 1:31"},
        {"PhasesDefaultCountAndCountById", "{\"sessions\": [{\"int_props\": {\"4131\": [1]}, \"phases\": []}]}", 1,
                    54, "property 4131 index 0 is given twice"},
    };
    for (const CardRefusal& r : refusals) {
        SCOPED_TRACE(r.name);
        try {
            ReadCard(r.json);
            // Reached when ReadCard returns without throwing. ADD_FAILURE records that and goes
            // on, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << r.json;
        } catch (const json::Error& e) {
            // Position and reason are checked separately, with the full message printed on a
            // mismatch, so one run shows which of the three is off. An exception of another type
            // is not caught here and fails the test as a whole.
            EXPECT_EQ(e.position().line, r.line) << e.what();
            EXPECT_EQ(e.position().column, r.column) << e.what();
            EXPECT_NE(std::string(e.what()).find(r.reason), std::string::npos) << e.what();
        }
    }
}

// Every refusal that quotes what the description says quotes only the start of a long text.
TEST(MsftoolCard, RefusalsQuoteOnlyTheStartOfALongText) {
    // The 100 bytes held back leave room for the JSON around the text. Without them the input
    // would pass the byte cap and be refused for its size, before any message that quotes it could
    // be made.
    const std::string longText(json::kMaxInputBytes - 100, 'k');
    const struct {
        const char* name;
        // A std::string and not a C string, because the text is put together at run time around
        // the long one.
        std::string json;
        const char* reason;
    } refusals[] = {
        {"UnknownCardKey", "{\"" + longText + "\": 1}", "unknown card field \"kkkk"},
        {"UnknownSessionKey", "{\"sessions\": [{\"" + longText + "\": 1}]}", "unknown session field \"kkkk"},
        {"UnknownPhaseKey", "{\"sessions\": [{\"phases\": [{\"" + longText + "\": 1}]}]}", "unknown phase field \"kkkk"},
        {"PropertyIdNotNumber", "{\"sessions\": [{\"int_props\": {\"" + longText + "\": [0]}}]}", "not \"kkkk"},
        {"DateText", "{\"sessions\": [{\"start\": \"" + longText + "\"}]}", "date and time \"YYYY-MM-DD HH:MM:SS\", not \"kkkk"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        try {
            ReadCard(r.json);
            ADD_FAILURE() << "accepted";
        } catch (const json::Error& e) {
            EXPECT_NE(std::string(e.what()).find(r.reason), std::string::npos) << std::string(e.what()).substr(0, 300);
            // The limit covers the whole message, position included. The output is cut to 300
            // characters so that a failure does not itself print megabytes.
            EXPECT_LE(std::string(e.what()).size(), 200u) << std::string(e.what()).substr(0, 300);
        }
    }
}

// A description is bounded by its bytes, not by its values: 10,000 sessions with their
// per-phase values, more than a 2 GB card holds, are read whole, each where it begins.
TEST(MsftoolCard, ReadsTenThousandSessionsWithTheirPhaseValues) {
    const std::string session =
        "{\"device_type\": 7, \"serial\": \"OX-00123\", \"start\": \"2026-01-12 09:30:00\", \"duration_s\": 870, "
        "\"channel_mask\": 1, \"client_id\": 1012, \"initials\": \"AM\", \"session_type\": 2, "
        "\"phases\": [{\"kind\": 1}, {\"kind\": 3, \"sets\": 10}, {\"kind\": 4}, {\"kind\": 5}], "
        "\"period_durations_ms\": [60000, 10000, 10000, 20000, 30000, 60000], "
        "\"stat_records\": [[0.9, 4.1, 2.3, 0.6], [1.1, 5.2, 2.8, 0.7], [0.8, 3.9, 2.0, 0.5], [1.0, 4.4, 2.5, 0.6], "
        "[0.9, 4.0, 2.2, 0.6], [1.2, 4.8, 2.6, 0.8]], \"script_name\": \"Pelvic floor - strength\"}";
    constexpr std::size_t kSessions = 10000;
    std::string text = "{\"capacity_blocks\": 3900000, \"sessions\": [";
    // The first session follows a line break and the others a comma and a line break, so session
    // i, counted from 0, begins at column 1 of line i + 2. The position checks below rely on this
    // layout.
    for (std::size_t i = 0; i < kSessions; ++i)
        text += (i == 0 ? "\n" : ",\n") + session;
    text += "\n]}";

    const Card c = ReadCard(text);
    ASSERT_EQ(c.sessions.size(), kSessions);
    const std::vector<msf::Property>& first = c.sessions.front().session.properties;
    // The 45 are nine single values, four phase kinds, one set count, the default phase count, six
    // period durations and six stat records of four values: 9 + 4 + 1 + 1 + 6 + 24.
    EXPECT_EQ(first.size(), 45u);
    // Steps of 999 sample indexes 0, 999 and so on up to 9990, which reaches almost to the end
    // without describing all 450,000 properties.
    for (std::size_t i = 0; i < kSessions; i += 999) {
        SCOPED_TRACE("session " + std::to_string(i + 1));
        EXPECT_EQ(c.sessions[i].at.line, static_cast<int>(i) + 2);
        EXPECT_EQ(c.sessions[i].at.column, 1);
        const std::vector<msf::Property>& props = c.sessions[i].session.properties;
        // The sizes must agree before the loop, which uses one index for both lists. Unlike the
        // set comparisons above, this one also requires the same order.
        ASSERT_EQ(props.size(), first.size());
        for (std::size_t k = 0; k < props.size(); ++k)
            EXPECT_EQ(Describe(props[k]), Describe(first[k]));
    }
}

// --- Dates -------------------------------------------------------------------------------

TEST(MsftoolDates, TextConvertsToTheExactOleDate) {
    const auto d = OleDateFromText("2007-04-06 14:05:09");
    // Checked first because the lines below dereference the optional.
    ASSERT_TRUE(d);
    EXPECT_NEAR(*d, 39178.58691, 5e-6);
    // 50709 is 14:05:09 in seconds. Converting the time to a fraction of a day and then adding it
    // to 39178 would round twice and could miss this value by the last bit.
    EXPECT_EQ(*d, (39178.0 * 86400 + 50709) / 86400);  // the one rounding of the exact value
    EXPECT_EQ(OleDateToText(*d), "2007-04-06 14:05:09");

    struct Case {
        const char* text;
        double date;
    };
    // The whole part counts days from 1899-12-30 and the fraction is the time of day. Before that
    // date the fraction keeps its size but takes the day's sign: 06:00 on day -1 is -1.25, not
    // -0.75. 1900-03-01 is day 61, that is 2 days to 1 January plus 31 and 28, since 1900 has no
    // 29 February. The last two rows are the first and last days accepted.
    const Case cases[] = {
        {"1899-12-30 00:00:00", 0},       {"1899-12-30 12:00:00", 0.5},    {"1899-12-31 06:00:00", 1.25},
        {"1899-12-29 06:00:00", -1.25},   // before the epoch the time still counts up
        {"1900-03-01 00:00:00", 61},      {"2000-02-29 18:00:00", 36585.75}, {"2026-01-01 00:00:00", 46023},
        {"0100-01-01 00:00:00", -657434}, {"9999-12-31 00:00:00", 2958465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An empty result compares unequal to any number, so a refused text fails here without
        // being dereferenced.
        EXPECT_EQ(OleDateFromText(c.text), c.date);
        EXPECT_EQ(OleDateToText(c.date), c.text);
    }
}

TEST(MsftoolDates, EverySecondOfADayRoundTrips) {
    // On 2026-03-29 clocks go forward in much of Europe, so a conversion by way of local time
    // could skip or shift an hour there. 1899-12-29 has a negative date, where the time fraction
    // runs away from zero. On 9999-12-31 the last second must not round into a year that is
    // refused.
    for (const char* day : {"2026-03-29", "1899-12-29", "9999-12-31"}) {
        for (int s = 0; s < 86400; ++s) {
            char text[32];
            // Splits the second of the day: 50709 gives 50709 / 3600 = 14, then 845 % 60 = 5, then
            // 9. The text takes 19 characters and a NUL, well within the buffer.
            std::snprintf(text, sizeof text, "%s %02d:%02d:%02d", day, s / 3600, s / 60 % 60, s % 60);
            const auto d = OleDateFromText(text);
            // ASSERT stops at the first bad second; with EXPECT a general fault would print up to
            // 86,400 messages a day, and the next line would dereference an empty optional.
            ASSERT_TRUE(d) << text;
            ASSERT_EQ(OleDateToText(*d), text);
        }
    }
}

TEST(MsftoolDates, RefusesMalformedAndOutOfRangeText) {
    // The rows cover dates the calendar lacks, times past 23:59:59, the last second before year
    // 100, and texts that stray from the fixed layout by a missing digit, an extra blank or a T.
    // The "+1" hour matters because common number parsers accept a sign.
    for (const char* text : {"2026-02-29 10:00:00", "2026-13-01 10:00:00", "2026-00-10 10:00:00", "2026-04-31 10:00:00",
                             "2026-01-00 10:00:00", "2026-01-01 24:00:00", "2026-01-01 23:60:00", "2026-01-01 23:59:60",
                             "0099-12-31 23:59:59", "2026-01-01T10:00:00", "2026-01-01 10:00", "2026-1-01 10:00:00",
                             " 2026-01-01 10:00:00", "2026-01-01 10:00:00 ", "2026-01-01 +1:00:00", ""}) {
        EXPECT_FALSE(OleDateFromText(text)) << text;
    }
}

TEST(MsftoolDates, FormattingRoundsToTheSecondAndRefusesWhatNoCalendarHolds) {
    // 0.9999999 of a day is 86399.99 seconds, which rounds to 86400, so the carry has to reach the
    // date and give the next day at midnight, not 24:00:00.
    EXPECT_EQ(OleDateToText(0.9999999), "1899-12-31 00:00:00");
    // The nearest second is taken, not the one before: 0.4 s goes down to :00 and 0.6 s in the
    // next line goes up to :01.
    EXPECT_EQ(OleDateToText(46023.0 + 0.4 / 86400), "2026-01-01 00:00:00");
    EXPECT_EQ(OleDateToText(46023.0 + 0.6 / 86400), "2026-01-01 00:00:01");
    // 0.99999 of a day is 86399.1 seconds and still rounds to 23:59:59, so the last day is usable
    // up to its last second.
    EXPECT_EQ(OleDateToText(2958465.99999), "9999-12-31 23:59:59");
    EXPECT_FALSE(OleDateToText(2958465.999999999));  // rounds into year 10000
    EXPECT_FALSE(OleDateToText(2958466));
    EXPECT_FALSE(OleDateToText(-657435));
    // NaN compares false with any bound, so a check that merely rejects values below or above the
    // limits would let it through.
    EXPECT_FALSE(OleDateToText(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(OleDateToText(std::numeric_limits<double>::infinity()));
}

// --- The demo card -------------------------------------------------------------------------

const msf::Property* Get(const msf::NewSession& s, std::uint32_t id, std::uint32_t index = 0) {
    // A plain search that returns the first match. The pointer leads into the session's own list,
    // so it holds while that session exists and its properties are not changed.
    for (const msf::Property& p : s.properties)
        if (p.id == id && p.index == index)
            return &p;
    return nullptr;
}

TEST(MsftoolDemoCard, HoldsWhatTheUtilityShowsAndBuildsIntoASoundFile) {
    const Card c = ReadCard(kDemoCardJson);
    ASSERT_GE(c.sessions.size(), 15u);

    // Zero stands for 1899-12-30, so the first session passes the order check. The comparison is
    // strict, so two sessions may not share a start time.
    double previousStart = 0;
    // These sets gather what occurs over the whole card and are compared after the loop, so the
    // demo must show each variant somewhere but not in any particular session.
    std::set<std::int32_t> graphs, sessionTypes, deviceTypes, masks;
    std::set<std::string> clients, type6Serials;
    for (const CardSession& cs : c.sessions) {
        const msf::NewSession& s = cs.session;
        SCOPED_TRACE("session at line " + std::to_string(cs.at.line));
        const msf::Property* start = Get(s, msf::PROP_START_DATE);
        const msf::Property* duration = Get(s, msf::PROP_DURATION);
        // These properties are required of each session, and an ASSERT is used because the code
        // below dereferences them.
        ASSERT_TRUE(start && duration && Get(s, SMP_PHASE_COUNT) && Get(s, SMP_SESSION_TYPE) && Get(s, msf::PROP_DEVICE_TYPE));
        EXPECT_GT(start->dateValue, previousStart) << "sessions in time order";
        EXPECT_EQ(OleDateToText(start->dateValue)->substr(0, 4), "2026");
        previousStart = start->dateValue;
        EXPECT_GT(duration->realValue, 60.f);
        // Zero is the default of msf. The loop at the end of this test checks that the stored
        // block range then matches the duration.
        EXPECT_EQ(s.endBlock, 0u) << "data blocks follow from the duration";
        masks.insert(Get(s, msf::PROP_CHANNEL_MASK)->intValue);
        sessionTypes.insert(Get(s, SMP_SESSION_TYPE)->intValue);
        const std::int32_t device = Get(s, msf::PROP_DEVICE_TYPE)->intValue;
        deviceTypes.insert(device);
        if (device == 6)
            type6Serials.insert(Get(s, msf::PROP_DEVICE_SERIAL)->text);
        // A client is told apart by id and initials together, for example "1012AM", so one id with
        // two sets of initials would count as two.
        clients.insert(std::to_string(Get(s, SMP_CLIENT_ID)->intValue) + Get(s, SMP_CLIENT_INITIALS)->text);

        const std::int32_t phases = Get(s, SMP_PHASE_COUNT)->intValue;
        // A session without phases must say which graph it opens. One with phases needs a script
        // name, a kind at each index below its count, and at least the first period duration.
        if (phases == 0) {
            graphs.insert(Get(s, SMP_OPEN_SESSION_GRAPH)->intValue);
        } else {
            ASSERT_TRUE(Get(s, SMP_SCRIPT_NAME));
            for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(phases); ++i)
                EXPECT_TRUE(Get(s, SMP_PHASE_KIND, i)) << "phase " << i;
            EXPECT_TRUE(Get(s, SMP_PERIOD_DURATION, 0));
        }
        if (Get(s, SMP_SESSION_TYPE)->intValue == 2) {
            // Requiring record 0 also makes sure that the loop below runs at least once.
            ASSERT_TRUE(Get(s, SMP_STAT_MIN) && Get(s, SMP_STAT_MAX) && Get(s, SMP_STAT_MEAN));
            // Goes on until the first index without a minimum, so the records are expected to
            // follow one another without a gap.
            for (std::uint32_t k = 0; Get(s, SMP_STAT_MIN, k); ++k) {
                const float mn = Get(s, SMP_STAT_MIN, k)->realValue, mx = Get(s, SMP_STAT_MAX, k)->realValue,
                            mean = Get(s, SMP_STAT_MEAN, k)->realValue;
                EXPECT_TRUE(0 < mn && mn <= mean && mean <= mx && mx < 100) << "record " << k;
            }
        }
    }
    EXPECT_EQ(graphs, (std::set<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(sessionTypes, (std::set<std::int32_t>{1, 2}));
    EXPECT_EQ(masks, (std::set<std::int32_t>{1, 3}));
    EXPECT_TRUE(deviceTypes.count(5) && deviceTypes.count(6) && deviceTypes.count(7) && deviceTypes.count(9));
    // Both forms of serial must occur among the type 6 devices, those that begin with CB and, in
    // the next line, those that do not.
    EXPECT_TRUE(std::any_of(type6Serials.begin(), type6Serials.end(), [](const std::string& s) { return s.rfind("CB", 0) == 0; }));
    EXPECT_TRUE(std::any_of(type6Serials.begin(), type6Serials.end(), [](const std::string& s) { return s.rfind("CB", 0) != 0; }));
    EXPECT_GE(clients.size(), 4u);
    EXPECT_LE(clients.size(), 6u);

    // Built as msftool builds it: every session appended, the file opens sound.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("msftool_demo_" + std::to_string(std::random_device{}()) + ".msf")).string();
    // Removes the file however the test ends, since a failed ASSERT returns early. It is declared
    // before the file handle on purpose: locals are destroyed in reverse order, so the handle is
    // closed before the removal. After a full run the file is already gone and this second removal
    // has nothing left to do.
    struct RemovedAtEnd {
        std::string path;
        ~RemovedAtEnd() { msf::RemoveFile(path); }
    } removed{path};
    ASSERT_TRUE(c.capacityBlocks);
    msf::CreateSessionFile(path, *c.capacityBlocks, c.created.value_or(0));
    std::string reason;
    auto file = msf::OpenBlockFile(path, msf::Access::ReadWrite, &reason);
    ASSERT_TRUE(file) << reason;
    {
        // The handle moves into the writer, whose block ends before the file is opened again for
        // reading, so that the reopening sees a finished and closed file.
        msf::SessionFile writer = msf::SessionFile::Open(std::move(file));
        for (const CardSession& cs : c.sessions)
            writer.Append(cs.session);
    }
    file = msf::OpenBlockFile(path, msf::Access::Read, &reason);
    ASSERT_TRUE(file) << reason;
    {
        const msf::SessionFile sf = msf::SessionFile::Open(std::move(file));
        ASSERT_EQ(sf.SessionCount(), c.sessions.size());
        // The cast makes this a real division; between integers the share would come out as 0.
        const double used = static_cast<double>(sf.header().endBlock) / sf.header().capacityBlocks;
        EXPECT_GT(used, 0.2) << "the memory gauge shows a clear share";
        EXPECT_LT(used, 0.8);
        for (std::size_t i = 0; i < sf.SessionCount(); ++i) {
            const msf::Property* d = sf.session(i).Find(msf::PROP_DURATION, 0);
            // The expected rate is 20 blocks a second, so a session of 870 s should span 17400
            // blocks. The tolerance of 0.1 s below allows for a duration that is not a whole
            // number of blocks.
            const double seconds = (sf.session(i).endBlock - sf.session(i).startBlock) / 20.0;
            EXPECT_NEAR(seconds, d->realValue, 0.1) << "session " << i + 1;
        }
    }
    // Some platforms, Windows among them, refuse to delete a file opened without delete sharing,
    // so success here also shows that reader and writer have let go. The guard's own removal
    // discards its result and could not show this.
    EXPECT_TRUE(msf::RemoveFile(path)) << "every handle to the file is closed";
}

}  // namespace
