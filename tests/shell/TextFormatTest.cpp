// Formatting into std::string, and the check of formats that come from a language module.
#include "shell/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextFormat, AcceptsOnlyConversionsThatFitTheArguments) {
    // The args string has one letter for each argument: d for an integer, s for a text, f for a
    // floating-point number. Conversions are matched to the letters in order, and %% uses none.
    const struct { const char* format; const char* args; bool fits; } cases[] = {
        {"Welcome to %s.\n\"%s\"", "sss", true},      // fewer conversions than arguments
        {"%s %s %s", "sss", true},
        {"%s %s %s %s", "sss", false},                // more than given
        {"Memory: %2.2f%% used (%1.1f hours left)", "ff", true},
        {"Session #%d: %s ", "ds", true},
        {"Session #%s: %d ", "ds", false},            // kinds swapped
        {"100%% done", "", true},
        {"%n", "s", false},
        {"%*d", "dd", false},
        {"%1$s", "s", false},
        {"%ls", "s", false},
        {"%p", "s", false},
        {"cut off %", "s", false},
        {"%-08.3f", "f", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFitsArguments(c.format, c.args), c.fits) << c.format;
}

TEST(TextFormat, FormatsAFittingFormatAndEmptiesOneThatDoesNot) {
    EXPECT_EQ(FormatTextChecked("Session #%d: %s ", "ds", 3, "x"), "Session #3: x ");
    // 0.5 gets two decimals and becomes 0.50, 1.38 is rounded to 1.4, and %% comes out as one
    // percent sign.
    EXPECT_EQ(FormatTextChecked("Memory: %2.2f%% used (%1.1f hours left)", "ff", 0.5, 1.38), "Memory: 0.50% used (1.4 hours left)");
    EXPECT_EQ(FormatTextChecked("%s%n", "s", "x"), "");
    // The args string decides, not what is passed: two numbers are given, but only one is
    // described.
    EXPECT_EQ(FormatTextChecked("%d %d", "d", 1, 2), "");
}

// As the framework's CString::Format: at most 1023 characters.
TEST(TextFormat, ALongTextIsCutAt1023Characters) {
    const std::string long2000(2000, 'x');
    EXPECT_EQ(FormatText("%s", long2000.c_str()), std::string(1023, 'x'));
    // The opening bracket takes one of the 1023 characters, so 1022 x follow and the closing
    // bracket is cut off.
    EXPECT_EQ(FormatTextChecked("<%s>", "s", long2000.c_str()), "<" + std::string(1022, 'x'));
    EXPECT_EQ(FormatText("%04d|%-3s|%5.1f", 7, "a", 2.26), "0007|a  |  2.3");
}
