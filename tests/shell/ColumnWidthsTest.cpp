/*
 * Checks how the lists divide their width among columns, using plain functions and no window. The
 * client width first yields a shared width, and the session, script and channel lists each split
 * that by their own proportions. The number column stays at 20 pixels throughout, even when the
 * shared width is zero or negative.
 */
#include "shell/SessionListColumns.h"

#include <gtest/gtest.h>

TEST(SessionListColumns, SharesTheWidthAsTheTableSays) {
    using W = std::array<std::int32_t, SESSION_LIST_COLUMNS>;
    // Each share is cut to whole pixels separately, so the columns may not use up the width: for
    // 736 the seven shares add up to 731.
    const struct { std::int32_t client; std::int32_t shared; W widths; } cases[] = {
        {800, 736, W{20, 151, 75, 47, 37, 142, 189, 90}},
        {22, 0, W{20, 0, 0, 0, 0, 0, 0, 0}},
        {21, -0, W{20, 0, 0, 0, 0, 0, 0, 0}},   // -0.149... truncates to 0
        {10, -10, W{20, -2, -1, 0, 0, -1, -2, -1}},
        {0, -20, W{20, -4, -2, -1, -1, -3, -5, -2}},
        {1000, 925, W{20, 190, 95, 59, 47, 179, 238, 113}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SessionListSharedWidth(c.client), c.shared) << c.client;
        EXPECT_EQ(SessionListColumnWidths(c.client), c.widths) << c.client;
    }
}

// Widths are returned by position, so the column constants must run from 0 without gaps.
TEST(SessionListColumns, TheColumnsAreNumberedLeftToRight) {
    const SessionListColumn columns[] = {COL_NUMBER, COL_DATE,  COL_DURATION, COL_INITIALS,
                                         COL_CLIENT_ID, COL_TYPE, COL_SCRIPT, COL_SERIAL};
    for (std::int32_t i = 0; i < SESSION_LIST_COLUMNS; ++i)
        EXPECT_EQ(columns[i], i);
    EXPECT_EQ(SESSION_LIST_COLUMNS, 8);
}

// The details view's lists share out the session list's shared width of the script list:
// script 120/80/80 of 280, channels 110/44/44/44/46 of 288, after the 20-pixel number column.
TEST(DetailsListColumns, ShareTheSharedWidth) {
    using S = std::array<std::int32_t, SCRIPT_LIST_COLUMNS>;
    using C = std::array<std::int32_t, CHANNEL_LIST_COLUMNS>;
    // Shares truncate toward zero: 736 * 120 / 280 is 315.4 and gives 315, while -20 * 120 / 280
    // is -8.57 and gives -8, not -9.
    const struct { std::int32_t shared; S script; C channel; } cases[] = {
        {736, S{20, 315, 210, 210}, C{20, 281, 112, 112, 112, 117}},
        {280, S{20, 120, 80, 80}, C{20, 106, 42, 42, 42, 44}},
        {0, S{20, 0, 0, 0}, C{20, 0, 0, 0, 0, 0}},
        {-20, S{20, -8, -5, -5}, C{20, -7, -3, -3, -3, -3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptListColumnWidths(c.shared), c.script) << c.shared;
        EXPECT_EQ(ChannelListColumnWidths(c.shared), c.channel) << c.shared;
    }
}
