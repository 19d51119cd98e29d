/*
 * Checks CString's formatting and its loading of string resources, then the texts built into the
 * test program itself. The loading tests pass the running executable's module, so the string table
 * must be linked into it. The last test relies on a failed load leaving the string empty, which
 * the test before it establishes.
 */
#include "framework/CString.h"

#include "res/resource.h"

#include <gtest/gtest.h>

TEST(CStringFormat, FormatsPrintfStyle) {
    CString s;
    s.Format("Memory: %2.2f%% used (%1.1f hours left)", 12.345, 3.25);
    // 3.25 is an exact tie in binary and is expected to round to the even digit, 3.2.
    EXPECT_STREQ(s, "Memory: 12.35% used (3.2 hours left)");
}

TEST(CStringFormat, CutsALongResultAt1023Characters) {
    const std::string longText(3000, 'x');
    CString s;
    s.Format("%s!", longText.c_str());
    // The full result would be 3001 characters, so the final "!" is lost in the cut.
    EXPECT_EQ(s.GetLength(), 1023);
    EXPECT_EQ(s.str(), std::string(1023, 'x'));
}

TEST(CStringLoadString, ReadsTheGivenModuleAndLeavesAMissingIdEmpty) {
    CString s("previous");
    EXPECT_TRUE(s.LoadString(::GetModuleHandleA(nullptr), IDS_EXIT));
    EXPECT_STREQ(s, "EXIT");
    // s still holds "EXIT" here, so the failed load has to clear it.
    EXPECT_FALSE(s.LoadString(::GetModuleHandleA(nullptr), 9999));
    EXPECT_TRUE(s.IsEmpty());
}

// The English table's texts that the resource compiler could get wrong: quotes,
// line breaks, percent signs and trailing blanks.
TEST(EnglishStringTable, KeepsQuotesLineBreaksAndTrailingBlanks) {
    const struct { UINT id; const char* text; } cases[] = {
        {IDS_FIND_PROMPT, "If the filename above is wrong, please click here: "},
        {IDS_SESSION_TITLE, "Session #%d: %s "},
        {IDS_CLINIC_INFO, "Clinic Information: "},
        {IDS_MEMORY_HOURS_FINE, "Memory: %2.2f%% used (%1.1f hours left)"},
        {IDS_DELETE_CONFIRM, "This will delete ALL the sessions in the Compact Flash, not only the Tenvora Orvexa "
                             "sessions. \n\nAre you sure you want to do this?"},
        {IDS_WELCOME, "Welcome to %s.\n\nBefore starting recording into your Compact Flash, please prepare it, "
                      "clicking on \"%s\" and following the instructions."},
        {IDS_REPORT_SAVED, "Your report has been generated and saved to \"%s\"."},
    };
    for (const auto& c : cases) {
        CString s;
        // The result needs no check: a missing string leaves s empty, and the comparison then
        // fails with its id.
        s.LoadString(::GetModuleHandleA(nullptr), c.id);
        EXPECT_STREQ(s, c.text) << "string " << c.id;
    }
}
