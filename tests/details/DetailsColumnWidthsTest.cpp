// The columns of the script and channel lists take their widths from the script list's
// room as an empty list has it, whatever the session shown before left in the lists.
#include "shell/SessionListColumns.h"
#include "tests/details/DetailsFixture.h"

#include <array>

TEST_F(DetailsTest, ColumnWidthsAfterAManyPhaseSessionAreThoseOfTheFirstShow) {
    // Twelve endurance phases on both channels: more rows than the lists have room for.
    constexpr long kPhases = 12;
    Session(3, kPhases);
    for (long i = 0; i < kPhases; ++i)
        Int(SMP_PHASE_KIND, i, 4), Int(SMP_PERIOD_DURATION, i, 30000);
    for (long j = 0; j < 2 * kPhases; ++j)
        Record(j, 1, 2, 3, 4);
    CListCtrl* const lists[] = {&dlg().m_lcScript, &dlg().m_lcChannelA, &dlg().m_lcChannelB};
    std::array<std::vector<int>, 3> first, again;

    RECT rc;
    dlg().m_lcScript.GetClientRect(&rc);
    const int w = SessionListSharedWidth(rc.right);
    dlg().ShowSessionDetails(1);  // into the empty lists
    for (size_t l = 0; l < 3; ++l)
        first[l] = ColumnWidths(*lists[l]);
    EXPECT_EQ(first[0], (std::vector<int>{20, w * 120 / 280, w * 80 / 280, w * 80 / 280})) << "the empty list's room";
    ASSERT_EQ(dlg().m_lcScript.GetItemCount(), kPhases);
    ASSERT_TRUE(::GetWindowLongA(dlg().m_lcScript, GWL_STYLE) & WS_VSCROLL) << "the rows need a scroll bar";

    dlg().ShowSessionDetails(1);  // over the twelve rows shown
    for (size_t l = 0; l < 3; ++l)
        again[l] = ColumnWidths(*lists[l]);
    EXPECT_EQ(again, first);
}
