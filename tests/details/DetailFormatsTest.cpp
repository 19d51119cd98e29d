// The number texts of the details view.
#include "sessions/DetailFormats.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DetailFormats, StatisticsTakeOneDecimalBelowAHundred) {
    // The number of decimals is chosen before rounding: 99.96 is below a hundred, so it keeps one
    // decimal and becomes "100.0", while 100.0 itself becomes "100".
    const struct { float value; const char* text; } cases[] = {
        {99.96f, "100.0"}, {100.0f, "100"}, {250.4f, "250"}, {-12.34f, "-12.3"}, {0.0f, "0.0"}, {5.04f, "5.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatStatistic(c.value), c.text) << c.value;
    EXPECT_EQ(FormatStatisticOneDecimal(150.0f), "150.0");
    EXPECT_EQ(FormatStatisticOneDecimal(5.04f), "5.0");
}

TEST(DetailFormats, PeriodsAreWholeSecondsOfUnsignedMilliseconds) {
    EXPECT_EQ(FormatPeriod(59999), "59s");
    EXPECT_EQ(FormatPeriod(0), "0s");
    // As unsigned, -1 is 4294967295 ms; the division by 1000 drops the rest and leaves 4294967 s.
    EXPECT_EQ(FormatPeriod(-1), "4294967s");  // the store's milliseconds are unsigned
    EXPECT_EQ(FormatPeriod(std::numeric_limits<std::int32_t>::min()), "2147483s");
    EXPECT_EQ(FormatWorkRest(10000, 20500), "10s/20s");
    EXPECT_EQ(FormatWorkRest(-1000, 999), "4294966s/0s");
}
