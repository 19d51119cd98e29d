// A phase count read from the card drives the view's loops: one that the session's record
// cannot hold is damage and is shown as an unreadable phase, with nothing more read.
#include "tests/details/DetailsFixture.h"

namespace {
class PhaseCountBoundTest : public DetailsTest {
protected:
    // Reads of anything a phase holds: its kind and sets, period durations, statistics.
    size_t PhaseReads() {
        size_t n = 0;
        for (const FakeCall& c : store.calls)
            n += c.slot == SLOT_GET_REAL_VALUE ||
                 (c.slot == SLOT_GET_INT_VALUE && c.a != SMP_SESSION_TYPE && c.a != SMP_PHASE_COUNT);
        return n;
    }
};
}  // namespace

TEST_F(PhaseCountBoundTest, ACountBeyondTheRecordShowsOneUnreadablePhaseAndReadsNoFurther) {
    const struct { long phases; ULONG properties; const char* why; } cases[] = {
        {1000000, 40, "a million phases in a record of 40 properties"},
        {1000000, 0, "a million phases, the store reporting no property count"},
        {41, 40, "one phase more than the record's properties"},
        {1001, 0, "one phase past the ceiling, no property count"},
        {1001, 100000, "one phase past the ceiling, whatever the store's property count"},
        {-1, 40, "4294967295 phases, as the store's unsigned count reads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        store.calls.clear();
        Session(3, c.phases);
        store.sessionInfo.PropertyCount = c.properties;
        for (long i = 0; i < 4; ++i)  // phases the view must not read
            Int(SMP_PHASE_KIND, i, 4), Int(SMP_PERIOD_DURATION, i, 30000), Record(i, 1, 2, 3, 4);
        dlg().ShowSessionDetails(1);
        EXPECT_EQ(Rows(dlg().m_lcScript, 4), (Table{{"1", "Error", "Error", "Error"}}));
        for (CListCtrl* list : {&dlg().m_lcChannelA, &dlg().m_lcChannelB})
            EXPECT_EQ(Rows(*list, 6), (Table{{"1", "Error", "0.0", "0.0", "0.0", "0.0"}}));
        EXPECT_STREQ(dlg().m_strRptSequenceText, "Sequence:\r\n1. Error: Error x Error\r\n");
        EXPECT_EQ(PhaseReads(), 0u);
        EXPECT_LE(store.calls.size(), 10u);
        EXPECT_TRUE(window->Enabled(IDC_EXPORT_BUTTON));
    }
}

TEST_F(PhaseCountBoundTest, AsManyPhasesAsTheRecordHasPropertiesAreAllShown) {
    BaselineWorkRestScript(1);
    store.sessionInfo.PropertyCount = 3;
    dlg().ShowSessionDetails(1);
    EXPECT_EQ(Rows(dlg().m_lcScript, 4), (Table{{"1", "Pre-baseline", "1", "60s"},
                                              {"2", "Work/Rest", "3", "10s/20s"},
                                              {"3", "Post-baseline", "1", "45s"}}));
}

// The sets of a phase are shown, never counted through: a work/rest phase reads two
// periods and a work and a rest record per channel however many sets it claims.
TEST_F(PhaseCountBoundTest, AMillionSetsAreShownAndDriveNoReads) {
    BaselineWorkRestScript(3);
    Int(SMP_PHASE_SETS, 1, 1000000);
    dlg().ShowSessionDetails(1);
    EXPECT_EQ(Rows(dlg().m_lcScript, 4)[1], (std::vector<std::string>{"2", "Work/Rest", "1000000", "10s/20s"}));
    EXPECT_EQ(RecordsRead(SMP_STAT_MIN), (std::vector<long>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(DurationsRead(), (std::vector<long>{0, 1, 2, 3}));
}
