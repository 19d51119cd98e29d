// The checked format as the window code takes it, a CString (TextFormatTest.cpp checks
// the formatting and the check itself).
#include "shell/SafeFormat.h"

#include <gtest/gtest.h>

TEST(SafeFormat, FormatsAFittingFormatAndEmptiesOneThatDoesNot) {
    EXPECT_STREQ(FormatChecked("Session #%d: %s ", "ds", 3, "x"), "Session #3: x ");
    EXPECT_STREQ(FormatChecked("%s%n", "s", "x"), "");
    EXPECT_STREQ(FormatChecked("%s", "s", std::string(2000, 'x').c_str()), std::string(1023, 'x').c_str());
}
