#include "shell/SessionListColumns.h"

#include <gtest/gtest.h>

TEST(SessionListColumns, SharesTheWidthAsTheTableSays) {
    using W = std::array<int, SESSION_LIST_COLUMNS>;
    const struct { int client; int shared; W widths; } cases[] = {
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
