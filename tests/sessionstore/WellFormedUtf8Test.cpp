// A card's text made well-formed for a UTF-8 document: well-formed text of every length of
// sequence kept byte for byte, each ill-formed piece one U+FFFD, the rest kept.
#include "sessionstore/msf/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#define FFFD "\xEF\xBF\xBD"

TEST(WellFormedUtf8, KeepsWellFormedTextAndReplacesEachIllFormedPiece) {
    const struct {
        const char* what;
        std::string bytes;
        std::string wellFormed;
    } cases[] = {
        {"empty", "", ""},
        {"ASCII and a NUL", std::string("AM\0z", 4), std::string("AM\0z", 4)},
        {"every length, at the bounds",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"a replacement character read", FFFD, FFFD},
        {"lead byte before a character that cannot follow", "\xC3\x28", FFFD "("},
        {"continuation byte alone", "a\x80z", "a" FFFD "z"},
        {"continuation bytes alone", "\x80\xBF", FFFD FFFD},
        {"sequence cut by the end", "a\xE2\x82", "a" FFFD},
        {"sequence cut by another character", "\xF0\x9F\x98z", FFFD "z"},
        {"two-byte overlong form", "\xC0\xAF", FFFD FFFD},
        {"three-byte overlong form", "\xE0\x80\xAF", FFFD FFFD FFFD},
        {"four-byte overlong form", "\xF0\x8F\xBF\xBF", FFFD FFFD FFFD FFFD},
        {"encoded surrogate", "\xED\xA0\x80", FFFD FFFD FFFD},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
        {"lead bytes never used", "\xF5\xF8\xFE\xFF", FFFD FFFD FFFD FFFD},
        {"well-formed around the damage", "K\xC3\xA9" "e\xED\xA0\x80\xE2\x82\xAC", "K\xC3\xA9" "e" FFFD FFFD FFFD "\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(msf::WellFormedUtf8(c.bytes), c.wellFormed);
        // The UTF-16 conversion reads the text the same way.
        EXPECT_EQ(msf::Utf8FromWide(msf::WideFromUtf8(c.bytes)), c.wellFormed);
    }
}

}  // namespace
