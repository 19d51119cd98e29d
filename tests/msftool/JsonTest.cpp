// The JSON reader: what it accepts exactly, and where it points when it refuses.
#include "tools/msftool/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Refusal {
    const char* name;
    // A std::string, because the nesting row is built at run time.
    std::string text;
    // Line and column count from 1 and point at the character the reader blames, which is not
    // always where it stopped.
    int line;
    int column;
    const char* reason;  // part of the message
};

// Builds arrays one inside the other with an empty one at the core: a depth of 3 gives [[[]]].
std::string Nested(int depth) {
    const std::size_t n = static_cast<std::size_t>(depth);
    return std::string(n, '[') + std::string(n, ']');
}

TEST(MsftoolJson, RefusesWithLineColumnAndReason) {
    // What gets blamed depends on the error. A trailing comma is reported at the comma, an
    // unterminated string at its opening quote, a bad escape at its backslash but a bad
    // hexadecimal digit at the digit, and a number out of range at its first character. In the
    // duplicate key row the inner "a" is no clash; the second outer one, at 3:2, is. In the last
    // row é and € count as one column each, which puts x at 8; counted in bytes it would be 11.
    const Refusal refusals[] = {
        {"TrailingCommaInArray", "[1, 2,]", 1, 6, "trailing comma"},
        {"TrailingCommaInObject", "{\n  \"a\": 1,\n}", 2, 9, "trailing comma"},
        {"MissingComma", "[1 2]", 1, 4, "expected ',' or ']'"},
        {"BadEscape", "[\"ab\\qc\"]", 1, 5, "invalid escape"},
        {"BadUnicodeEscape", "\"\\u12x4\"", 1, 6, "hexadecimal"},
        {"UnterminatedString", "{\"a\": \"abc", 1, 7, "unterminated string"},
        {"LineBreakInString", "[\"ab\ncd\"]", 1, 2, "unterminated string"},
        {"ControlCharacterInString", "\"a\tb\"", 1, 3, "control character"},
        {"LoneHighSurrogate", "\"x\\ud83dy\"", 1, 3, "low surrogate"},
        {"LoneLowSurrogate", "\"\\ude00\"", 1, 2, "unpaired low surrogate"},
        {"HighSurrogateThenNonSurrogate", "\"\\ud83d\\u0041\"", 1, 2, "low surrogate"},
        {"InvalidUtf8", "\"\xC3\x28\"", 1, 2, "invalid UTF-8"},
        {"OverlongUtf8", "\"\xC0\xAF\"", 1, 2, "invalid UTF-8"},
        {"EncodedSurrogate", "\"\xED\xA0\x80\"", 1, 2, "invalid UTF-8"},
        {"TooDeep", Nested(json::kMaxDepth + 1), 1, json::kMaxDepth + 1, "nesting deeper"},
        {"NumberTooLarge", "{\"x\": 1e400}", 1, 7, "out of range"},
        {"NegativeNumberTooLarge", "[0, -1.5e309]", 1, 5, "out of range"},
        {"NumberTooSmall", "[1e-400]", 1, 2, "out of range"},
        {"LeadingZero", "[012]", 1, 3, "begin with 0"},
        {"NoDigitAfterPoint", "[1.]", 1, 4, "decimal point"},
        {"NoExponentDigits", "[1e+]", 1, 5, "exponent"},
        {"PlusSign", "[+1]", 1, 2, "expected a value"},
        {"NotANumber", "[NaN]", 1, 2, "expected a value"},
        {"MisspelledLiteral", "[tru]", 1, 2, "expected a value"},
        {"DuplicateKey", "{\"a\": 1,\n \"b\": {\"a\": 2},\n \"a\": 3}", 3, 2, "duplicate key \"a\""},
        {"UnquotedKey", "{a: 1}", 1, 2, "member name"},
        {"Comment", "[1] // done", 1, 5, "after the value"},
        {"SecondValue", "{} {}", 1, 4, "after the value"},
        {"Empty", "  ", 1, 3, "end of the input"},
        {"ColumnsCountCharacters", "[\"\xC3\xA9\xE2\x82\xAC\", x]", 1, 8, "expected a value"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        try {
            json::Parse(r.text);
            ADD_FAILURE() << "accepted: " << r.text;
        } catch (const json::Error& e) {
            EXPECT_EQ(e.position().line, r.line) << e.what();
            EXPECT_EQ(e.position().column, r.column) << e.what();
            EXPECT_NE(e.reason().find(r.reason), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this checks
            // that the message begins with "line:column: ".
            EXPECT_EQ(std::string(e.what()).rfind(std::to_string(r.line) + ":" + std::to_string(r.column) + ": ", 0), 0u)
                << e.what();
        }
    }
}

TEST(MsftoolJson, DecodesEveryEscapeToUtf8) {
    // A raw string, so the backslashes reach the reader undecoded by C++.
    const json::Value v = json::Parse(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC", "\ud83d\ude00", "\u0000x", "é€😀"])");
    ASSERT_EQ(v.items.size(), 5u);
    EXPECT_EQ(v.items[0].text, "\"\\/\b\f\n\r\t");
    EXPECT_EQ(v.items[1].text, "\xC3\xA9\xE2\x82\xAC");
    // The two surrogates join into one character: 0x10000 + (0x3D << 10) + 0x200 is U+1F600, four
    // bytes in UTF-8 and not two groups of three.
    EXPECT_EQ(v.items[2].text, "\xF0\x9F\x98\x80");
    // The length is given because the text starts with a NUL, at which a plain C string would end.
    EXPECT_EQ(v.items[3].text, std::string("\0x", 2));
    // Characters written directly must give the same bytes as their escapes, which holds only
    // while this source is stored as UTF-8.
    EXPECT_EQ(v.items[4].text, v.items[1].text + v.items[2].text);
}

TEST(MsftoolJson, NumbersKeepTheirValueAndIntegerForm) {
    // Whether a number counts as an integer depends on how it is written and on whether it fits in
    // 64 bits, not on its value.
    const json::Value v = json::Parse("[-0, 3725.9, 1.5e3, 9007199254740993, -2147483649, 9223372036854775808, 2E-3]");
    ASSERT_EQ(v.items.size(), 7u);
    EXPECT_TRUE(v.items[0].isInteger);
    EXPECT_EQ(v.items[0].integer, 0);
    EXPECT_FALSE(v.items[1].isInteger);
    EXPECT_EQ(v.items[1].number, 3725.9);
    EXPECT_FALSE(v.items[2].isInteger);  // 1500 in value, but written as a real
    EXPECT_EQ(v.items[2].number, 1500.0);
    EXPECT_TRUE(v.items[3].isInteger);
    // This is 2^53 + 1. Read by way of a double it would become 9007199254740992, so the integer
    // has to be parsed from the digits.
    EXPECT_EQ(v.items[3].integer, 9007199254740993);  // beyond a double's exact integers
    // One below the 32-bit minimum and still accepted: the narrower range is enforced by the card
    // reader, not here.
    EXPECT_EQ(v.items[4].integer, -2147483649);
    EXPECT_FALSE(v.items[5].isInteger);  // past int64: only the double remains
    EXPECT_EQ(v.items[5].number, 9223372036854775808.0);
    EXPECT_EQ(v.items[6].number, 0.002);
}

TEST(MsftoolJson, ObjectsKeepOrderAndPositions) {
    // Starts with a UTF-8 byte order mark, which the reader has to skip before the first brace.
    const json::Value v = json::Parse("\xEF\xBB\xBF{\"z\": true,\n  \"a\": [null, false],\n\t\"m\": {}}");
    ASSERT_EQ(v.kind, json::Kind::Object);
    ASSERT_EQ(v.members.size(), 3u);
    EXPECT_EQ(v.members[0].key, "z");
    EXPECT_EQ(v.members[1].key, "a");
    EXPECT_EQ(v.members[2].key, "m");
    EXPECT_TRUE(v.members[0].value.boolean);
    EXPECT_EQ(v.members[1].value.items[0].kind, json::Kind::Null);
    EXPECT_EQ(v.members[1].value.items[1].kind, json::Kind::Bool);
    EXPECT_EQ(v.members[1].at.line, 2);
    EXPECT_EQ(v.members[1].at.column, 3);
    // On the second line the key takes columns 3 to 5, the bracket 8 and null 9 to 12, so false
    // begins at 15.
    EXPECT_EQ(v.members[1].value.items[1].at.column, 15);
    EXPECT_EQ(v.members[2].at.line, 3);
    EXPECT_EQ(v.members[2].at.column, 2);  // a tab is one column; the byte order mark none
    EXPECT_EQ(v.Find("m")->kind, json::Kind::Object);
    EXPECT_EQ(v.Find("q"), nullptr);
}

TEST(MsftoolJson, AcceptsNestingUpToTheLimit) {
    json::Value v = json::Parse(Nested(json::kMaxDepth));
    for (int i = 1; i < json::kMaxDepth; ++i) {
        ASSERT_EQ(v.items.size(), 1u);
        // The element is copied before the assignment because it lives inside v: assigning it
        // directly would read from a list that the assignment is replacing.
        v = json::Value(v.items[0]);
    }
    // After kMaxDepth - 1 steps inward, what is left is the innermost array, which is empty.
    EXPECT_TRUE(v.items.empty());
    // Same keys at different levels are no duplicates.
    EXPECT_NO_THROW(json::Parse(R"({"a": {"a": {"a": 1}}, "b": [{"a": 1}, {"a": 2}]})"));
}

// The cap counts bytes: an input of that many is read, however many values it holds, and
// one byte more is refused unread, with a message that names the cap and no position.
TEST(MsftoolJson, ReadsUpToItsByteCapAndRefusesBeyond) {
    // The blanks and the digit together make exactly kMaxInputBytes, the longest input accepted.
    EXPECT_EQ(json::Parse(std::string(json::kMaxInputBytes - 1, ' ') + "0").integer, 0);

    // 600,000 values take just over 1.2 million bytes, so a limit on the number of values would
    // show here long before the byte cap.
    std::string values = "[0";
    for (std::size_t i = 1; i < 600000; ++i)
        values += ",0";
    EXPECT_EQ(json::Parse(values + "]").items.size(), 600000u);

    try {
        // One blank more than in the accepted case above, so the digit falls just past the cap.
        json::Parse(std::string(json::kMaxInputBytes, ' ') + "0");
        ADD_FAILURE() << "one byte past the cap accepted";
    } catch (const json::InputTooLarge& e) {
        // The whole message is compared, so a position put in front of it would fail the test.
        EXPECT_EQ(std::string(e.what()), "the input is larger than " + std::to_string(json::kMaxInputBytes) +
                                             " bytes, more than any card's description takes");
    }
}

// A message that quotes the input quotes only the start of a long value, so that an 8 MB
// key or number does not become an 8 MB message.
TEST(MsftoolJson, ErrorsQuoteOnlyTheStartOfALongValue) {
    // The key is written twice, and the 16 bytes taken off each half make room for the 14
    // characters of JSON around them. The input thus stays under the cap and is refused for the
    // duplicate, not for its size.
    const std::string half(json::kMaxInputBytes / 2 - 16, 'k');
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"DuplicateKey", "{\"" + half + "\": 1, \"" + half + "\": 2}", "duplicate key \"kkkkkkkk"},
        {"NumberOutOfRange", "[1" + std::string(json::kMaxInputBytes - 8, '0') + "]", "number 10000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            json::Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const json::Error& e) {
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
            // The limit of 200 includes the position in front of the reason.
            EXPECT_LE(std::string(e.what()).size(), 200u) << std::string(e.what()).substr(0, 300);
        }
    }
}

}  // namespace
