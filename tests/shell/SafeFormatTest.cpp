#include "shell/SafeFormat.h"

#include <gtest/gtest.h>

TEST(SafeFormat, AcceptsOnlyConversionsThatFitTheArguments) {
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

TEST(SafeFormat, FormatsAFittingFormatAndEmptiesOneThatDoesNot) {
    EXPECT_STREQ(FormatChecked("Session #%d: %s ", "ds", 3, "x"), "Session #3: x ");
    EXPECT_STREQ(FormatChecked("%s%n", "s", "x"), "");
}
