#include "sessions/ListFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kSecond = 1.0 / 86400.0;
}  // namespace

TEST(SessionListDate, FormatsTheRoundedDateWithEnglishMonths) {
    const struct {
        double date;
        const char* text;
    } cases[] = {
        {39178.58691, "2007 Apr 06 14:05:09"},  // 14:05:09.024
        {39178.0, "2007 Apr 06 00:00:00"},
        {0.0, "1899 Dec 30 00:00:00"},
        {1.5, "1899 Dec 31 12:00:00"},
        {60.0, "1900 Feb 28 00:00:00"},  // no 29 February 1900
        {61.0, "1900 Mar 01 00:00:00"},
        {36585.75, "2000 Feb 29 18:00:00"},
        {45657.0 + 86399 * kSecond, "2024 Dec 31 23:59:59"},
        // Rounding to the nearest second, carrying into the next minute, hour, day and year.
        {39178.0 + 9.4 * kSecond, "2007 Apr 06 00:00:09"},
        {39178.0 + 9.6 * kSecond, "2007 Apr 06 00:00:10"},
        {39178.0 + 59.6 * kSecond, "2007 Apr 06 00:01:00"},
        {45657.0 + 86399.6 * kSecond, "2025 Jan 01 00:00:00"},
        // Before 30 December 1899 the fraction still counts forward from midnight.
        {-1.25, "1899 Dec 29 06:00:00"},
        {-0.5, "1899 Dec 30 12:00:00"},
        {-1.0 - 86399.7 * kSecond, "1899 Dec 30 00:00:00"},
        {-36522.0, "1800 Jan 01 00:00:00"},
        {-109511.0, "1600 Mar 01 00:00:00"},
        // The ends of the range, the year always in four digits.
        {-657434.0, "0100 Jan 01 00:00:00"},
        {-657434.99, "0100 Jan 01 23:45:36"},
        {2958465.0 + 86399 * kSecond, "9999 Dec 31 23:59:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSessionDate(c.date), c.text) << std::to_string(c.date);
}

TEST(SessionListDate, EveryMonthHasItsEnglishAbbreviation) {
    // The first day of each month of 2007, counted from 30 December 1899.
    const struct {
        double date;
        const char* text;
    } cases[] = {
        {39083, "2007 Jan 01"}, {39114, "2007 Feb 01"}, {39142, "2007 Mar 01"}, {39173, "2007 Apr 01"},
        {39203, "2007 May 01"}, {39234, "2007 Jun 01"}, {39264, "2007 Jul 01"}, {39295, "2007 Aug 01"},
        {39326, "2007 Sep 01"}, {39356, "2007 Oct 01"}, {39387, "2007 Nov 01"}, {39417, "2007 Dec 01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSessionDate(c.date), std::string(c.text) + " 00:00:00") << c.date;
}

TEST(SessionListDate, AnUnrepresentableDateGivesThePlaceholder) {
    const double cases[] = {kNaN,
                            kInfinity,
                            -kInfinity,
                            1e300,
                            -1e300,
                            -657435.0,                       // 31 December 99
                            2958466.0,                       // 1 January 10000
                            2958465.0 + 86399.6 * kSecond};  // rounds into year 10000
    for (double date : cases)
        EXPECT_EQ(FormatSessionDate(date), "????????????") << std::to_string(date);
}

TEST(SessionListDuration, CutsEachPartTowardZero) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {3725.9f, "01:02:05"},
        {59.99f, "00:00:59"},
        {360000.0f, "100:00:00"},
        {0.0f, "00:00:00"},
        {0.999f, "00:00:00"},
        {3599.999f, "00:59:59"},
        {86399.0f, "23:59:59"},
        {2147483520.0f, "596523:12:00"},  // the largest float below 2^31
        {-5.5f, "00:00:-5"},
        {-3725.0f, "-1:-2:-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSessionDuration(c.seconds), c.text) << c.seconds;
}

TEST(SessionListDuration, ANumberBeyondTheWholeSecondsGivesThePlaceholder) {
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), 2147483648.0f, -2147483904.0f, 1e30f};
    for (float seconds : cases)
        EXPECT_EQ(FormatSessionDuration(seconds), "????????") << seconds;
}

TEST(SessionListClientId, HasAtLeastTwoDigits) {
    const struct {
        std::int32_t id;
        const char* text;
    } cases[] = {{5, "05"}, {123, "123"}, {0, "00"}, {99, "99"}, {-1, "-1"}, {2147483647, "2147483647"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatClientId(c.id), c.text) << c.id;
}

// What the export dialog's profile sections are named after, and nothing that only looks
// like it: the program's own sections, or the profile's key itself (an empty name).
TEST(SessionListClientId, IsClientIdTextTakesTheCellsTextsAlone) {
    const struct {
        const char* text;
        bool isId;
    } cases[] = {
        {"05", true},     {"123", true},     {"-5", true},     {"-2147483648", true}, {"??", true},
        {"7", true},      {"007", true},     {"", false},      {"-", false},          {"--5", false},
        {"5-", false},    {"1-2", false},    {"+5", false},    {" 07", false},        {"07 ", false},
        {"7a", false},    {"0x1F", false},   {"?", false},     {"???", false},        {"-??", false},
        {"Export", false}, {"Language", false}, {"Archive", false}, {"Clinic", false}, {"0\xb2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsClientIdText(c.text), c.isId) << '"' << c.text << '"';
    // Every ID the cell can show, the extremes too.
    for (const std::int32_t id : {0, 9, 10, -1, -10, 2147483647, std::numeric_limits<std::int32_t>::min()})
        EXPECT_TRUE(IsClientIdText(FormatClientId(id))) << id;
}

// The spreadsheet's forms of the same values: the date the list shows, in ISO 8601; the
// whole seconds as h:mm:ss; nothing where the list shows a placeholder.
TEST(SpreadsheetDateAndDuration, AreTheListsValuesInTheFormsASpreadsheetReads) {
    const struct {
        double date;
        const char* text;
    } dates[] = {
        {39178.58691, "2007-04-06 14:05:09"},
        {45657.0 + 86399.6 * kSecond, "2025-01-01 00:00:00"},  // rounded as the list rounds
        {-1.25, "1899-12-29 06:00:00"},
        {-657434.0, "0100-01-01 00:00:00"},
        {2958466.0, ""},
        {kNaN, ""},
    };
    for (const auto& c : dates)
        EXPECT_EQ(FormatIsoDateTime(c.date), c.text) << std::to_string(c.date);
    const struct {
        float seconds;
        const char* text;
    } durations[] = {
        {870.9f, "0:14:30"}, {0.0f, "0:00:00"}, {3600.0f, "1:00:00"}, {450000.0f, "125:00:00"},
        {-5.5f, "-0:00:05"}, {-3725.0f, "-1:02:05"}, {std::numeric_limits<float>::quiet_NaN(), ""}, {3e9f, ""},
    };
    for (const auto& c : durations)
        EXPECT_EQ(FormatHoursMinutesSeconds(c.seconds), c.text) << c.seconds;
}
