// The details view's store calls, every one in order (the fake store records them), for
// sessions of every kind: the sequences written down from the view as it was before its
// reads were split from its rows.
#include "tests/details/DetailsFixture.h"

#include <string>

namespace {
class DetailsStoreCallsTest : public DetailsTest {
protected:
    // The calls as "slot(a,b)" one after the other.
    std::string Calls() const {
        std::string text;
        for (const FakeCall& c : store.calls)
            text += std::to_string(c.slot) + "(" + std::to_string(c.a) + "," + std::to_string(c.b) + ") ";
        return text;
    }
    std::string CallsOf(int nSession) {
        store.calls.clear();
        dlg().ShowSessionDetails(nSession);
        return Calls();
    }
};
}  // namespace

TEST_F(DetailsStoreCallsTest, AScriptOnBothChannels) {
    BaselineWorkRestScript(3);
    EXPECT_EQ(CallsOf(1),
              // selection, channels, count, selection; type, phase count, property count
              "9(0,0) 35(0,0) 16(0,0) 9(0,0) 37(4129,0) 37(4131,0) 49(0,0) "
              // pre-baseline: kind, period 0, record 0 (A) and 1 (B)
              "37(4132,0) 37(4145,0) 38(4135,0) 38(4136,0) 38(4137,0) 38(4138,0) "
              "38(4135,1) 38(4136,1) 38(4137,1) 38(4138,1) "
              // work/rest: kind, periods 1 and 2, sets, records 2 to 5 (A work, A rest, B work, B rest)
              "37(4132,1) 37(4145,1) 37(4145,2) 37(4133,1) 38(4135,2) 38(4136,2) 38(4137,2) 38(4138,2) "
              "38(4135,3) 38(4136,3) 38(4137,3) 38(4138,3) 38(4135,4) 38(4136,4) 38(4137,4) 38(4138,4) "
              "38(4135,5) 38(4136,5) 38(4137,5) 38(4138,5) "
              // post-baseline: kind, period 3, records 6 and 7
              "37(4132,2) 37(4145,3) 38(4135,6) 38(4136,6) 38(4137,6) 38(4138,6) "
              "38(4135,7) 38(4136,7) 38(4137,7) 38(4138,7) ");
}

TEST_F(DetailsStoreCallsTest, AFailedReadEndsItsPhase) {
    Session(3, 3);
    Int(SMP_PHASE_KIND, 0, 2), Int(SMP_PHASE_KIND, 1, 3), Int(SMP_PHASE_KIND, 2, 4);  // fast flicks without its sets
    Int(SMP_PERIOD_DURATION, 0, 2000), Int(SMP_PERIOD_DURATION, 1, 20000), Int(SMP_PERIOD_DURATION, 2, 20000);
    Int(SMP_PHASE_SETS, 1, 4);
    Record(0, 1.0, 2.0, 3.0, 4.0), Record(1, 1.0, 2.0, 3.0, 4.0);
    Real(SMP_STAT_MIN, 2, 1.0);  // the work/rest phase's third record breaks off after its minimum
    EXPECT_EQ(CallsOf(1),
              "9(0,0) 35(0,0) 16(0,0) 9(0,0) 37(4129,0) 37(4131,0) 49(0,0) "
              // fast flicks: kind, period 0, sets fail: no cursor moves
              "37(4132,0) 37(4145,0) 37(4133,0) "
              // work/rest at the same cursors: periods 0 and 1, sets, records 0, 1, then 2 breaks off
              "37(4132,1) 37(4145,0) 37(4145,1) 37(4133,1) 38(4135,0) 38(4136,0) 38(4137,0) 38(4138,0) "
              "38(4135,1) 38(4136,1) 38(4137,1) 38(4138,1) 38(4135,2) 38(4136,2) "
              // endurance, again at period 0 and record 2
              "37(4132,2) 37(4145,0) 38(4135,2) 38(4136,2) ");
}

TEST_F(DetailsStoreCallsTest, AnOpenSessionWhoseChannelARecordBreaksOff) {
    Session(3, 0);
    Real(SMP_STAT_MIN, 0, 150.0), Real(SMP_STAT_MAX, 0, 42.5);
    Real(SMP_STAT_MIN, 1, 150.0), Real(SMP_STAT_MAX, 1, 101.0), Real(SMP_STAT_MEAN, 1, 99.96);
    EXPECT_EQ(CallsOf(1),
              // channel A's record breaks off at its mean: channel B's is not read
              "9(0,0) 35(0,0) 16(0,0) 9(0,0) 37(4129,0) 37(4131,0) 38(4135,0) 38(4136,0) 38(4137,0) ");
}

TEST_F(DetailsStoreCallsTest, DamagedPhaseCounts) {
    Session(3, 1000000);
    store.sessionInfo.PropertyCount = 40;
    EXPECT_EQ(CallsOf(1), "9(0,0) 35(0,0) 16(0,0) 9(0,0) 37(4129,0) 37(4131,0) 49(0,0) ");
    // A negative count is damage before the property count is asked for.
    Session(3, -1);
    EXPECT_EQ(CallsOf(1), "9(0,0) 35(0,0) 16(0,0) 9(0,0) 37(4129,0) 37(4131,0) ");
}

TEST_F(DetailsStoreCallsTest, SessionsWithNothingBelowTheTitle) {
    store.Answer(SLOT_GET_CHANNEL_MASK, 1);
    Int(SMP_SESSION_TYPE, 0, 1);
    EXPECT_EQ(CallsOf(1), "9(0,0) 35(0,0) 16(0,0) 9(0,0) 37(4129,0) ");
    EXPECT_EQ(CallsOf(2), "9(1,0) 35(0,0) 16(0,0) ");
    EXPECT_EQ(CallsOf(0), "");
}
