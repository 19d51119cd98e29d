// The memory gauge's arithmetic: the share used, the bar's position, which text shows
// them and the time left it shows (the gauge's texts are checked in MemoryGaugeTest.cpp).
#include "sessions/MemoryGauge.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(MemoryUse, TheShareUsedPicksTheTextAndTheTimeLeft) {
    const struct {
        std::uint32_t capacity, end;
        std::int32_t bar;
        MemoryText text;
        double percent, timeLeft;
    } cases[] = {
        {100000, 25000, 25, MemoryText::Hours, 25.0, 1.0416666269302368},
        {100000, 500, 1, MemoryText::HoursFine, 0.5, 1.3819444179534912},
        {100000, 1, 1, MemoryText::HoursFine, 0.0010000000474974513, 1.3888750076293945},  // any use shows on the bar
        {100000, 0, 0, MemoryText::HoursFine, 0.0, 1.3888889551162720},
        {100000, 28000, 28, MemoryText::Hours, 28.0, 1.0},  // exactly one hour left
        {100000, 28001, 28, MemoryText::Minutes, 28.000999450683594, 59.99916672706604},
        {100000, 100000, 100, MemoryText::Minutes, 100.0, 0.0},
        // Beyond 2^31 blocks the capacity counts as negative: the share is held at 100.
        {0x90000000u, 0x10000000u, 100, MemoryText::Minutes, 100.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.end << " of " << c.capacity << " blocks");
        const MemoryUse use = ComputeMemoryUse(c.capacity, c.end);
        EXPECT_TRUE(use.bValid);
        EXPECT_EQ(use.nBarPos, c.bar);
        EXPECT_EQ(use.text, c.text);
        EXPECT_DOUBLE_EQ(use.fPercentUsed, c.percent);
        EXPECT_DOUBLE_EQ(use.dTimeLeft, c.timeLeft);
    }
}

TEST(MemoryUse, ADamagedFileGivesAnInvalidUse) {
    const struct {
        std::uint32_t capacity, end;
    } cases[] = {{100000, 100001}, {100000, 0xFFFFFFFFu}, {0, 0}, {0, 5}};
    for (const auto& c : cases) {
        const MemoryUse use = ComputeMemoryUse(c.capacity, c.end);
        EXPECT_FALSE(use.bValid) << c.end << " of " << c.capacity;
        EXPECT_EQ(use.text, MemoryText::None);
        EXPECT_EQ(use.nBarPos, 0);
    }
}
