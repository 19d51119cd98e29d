// The server's text conversions: texts of every length of sequence both ways, and what a
// damaged text becomes.
#include "sessionstore/com/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sessionstore::Utf8FromWide;
using sessionstore::WideFromUtf8;

// The characters sit at the edges of each UTF-8 length: 7F and 80, 7FF and 800, FFFF and 10000, up
// to 10FFFF. D7FF and E000 enclose the surrogates. F0 9F 98 80 is 1F600; less 10000 that leaves
// F600, which splits into D83D and DE00.
TEST(ServerText, EveryCharacterRoundTripsThroughUtf16) {
    const std::string utf8 = "A\x7F\xC2\x80\xC3\xA9\xDF\xBF\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                             "\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";
    const std::wstring wide = L"A\x7F\x80\xE9\x7FF\x800\x20AC\xD7FF\xE000\xFFFF"
                              L"\xD800\xDC00\xD83D\xDE00\xDBFF\xDFFF";
    EXPECT_EQ(WideFromUtf8(utf8), wide);
    EXPECT_EQ(Utf8FromWide(wide), utf8);
    // The explicit lengths are needed because building either string from the bare literal would
    // stop at the null character.
    EXPECT_EQ(WideFromUtf8(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
    EXPECT_EQ(WideFromUtf8(""), L"");
    EXPECT_EQ(Utf8FromWide(L""), "");
}

// A valid beginning that is cut short counts as one piece: F0 9F 98 before z gives one FFFD, and
// the z is kept. In E0 80 AF the 80 may not follow E0, so each of the three bytes is replaced
// separately.
TEST(ServerText, EveryBrokenSequenceBecomesOneReplacementCharacterForEachPiece) {
    const struct {
        const char* name;
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"continuation byte alone", "a\x80z", L"a\xFFFDz"},
        {"lead byte never used", "\xF5\xFF", L"\xFFFD\xFFFD"},
        {"sequence cut by the end", "a\xE2\x82", L"a\xFFFD"},
        {"sequence cut by another character", "\xF0\x9F\x98z", L"\xFFFDz"},
        {"overlong form", "\xC0\xAF", L"\xFFFD\xFFFD"},
        {"overlong three-byte form", "\xE0\x80\xAF", L"\xFFFD\xFFFD\xFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide);
    }
}

// EF BF BD is U+FFFD in UTF-8. A high surrogate must not swallow the character after it, so the z
// survives.
TEST(ServerText, ASurrogateWithoutItsOtherHalfBecomesAReplacementCharacter) {
    const struct {
        const char* name;
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {"high surrogate at the end", L"a\xD83D", "a\xEF\xBF\xBD"},
        {"high surrogate before another character", L"\xD83Dz", "\xEF\xBF\xBDz"},
        {"low surrogate alone", L"\xDE00", "\xEF\xBF\xBD"},
        {"halves in the wrong order", L"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8);
    }
}

}  // namespace
