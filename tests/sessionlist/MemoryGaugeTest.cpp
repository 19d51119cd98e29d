// The memory gauge from a scripted store's records, and from real session files.
#include "tests/sessionlist/SessionListFixture.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace {
class MemoryGaugeTest : public SessionWindowTest {
protected:
    // The window is created first and the fake installed afterwards, so the gauge updates that the
    // tests call read from the fake. Three sessions make index 2 the last one.
    void SetUp() override {
        SessionWindowTest::SetUp();
        OpenWindow(0);
        store.Answer(SLOT_GET_SESSION_COUNT, 3);
        store.Install();
    }
    // Leaves a display that the update has to replace.
    void ShowStale() {
        // No case expects 77 or this text, so an update that leaves either control alone fails the
        // comparison.
        dlg().m_pcMemoryBar.SetPos(77);
        dlg().m_stMemoryText.SetWindowText("Memory: as before");
    }

    FakeSessionMgr store;
};

// Bar and text are compared as one value, and the stream operator prints both when they differ.
struct Display {
    int bar;
    std::string text;
    friend bool operator==(const Display&, const Display&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Display& d) {
        return os << "bar " << d.bar << ", \"" << d.text << "\"";
    }
};
}  // namespace

TEST_F(MemoryGaugeTest, ShowsTheShareUsedAndTheTimeLeft) {
    // The figures follow from 20 blocks a second: 25,000 of 100,000 leaves 75,000 blocks, or 3,750
    // seconds, shown as 1.0 hours. The text rounds the share while the bar cuts it, so 27,999
    // blocks give 28% beside a bar at 27. Below 5% the text has two decimals, which is why 4,999
    // blocks read 5.00% and 5,000 read 5%.
    const struct {
        std::uint32_t capacity;
        std::uint32_t end;
        Display display;
    } cases[] = {
        {100000, 25000, {25, "Memory: 25% used (1.0 hours left)"}},
        {100000, 3000, {3, "Memory: 3.00% used (1.3 hours left)"}},
        {100000, 500, {1, "Memory: 0.50% used (1.4 hours left)"}},
        {100000, 1, {1, "Memory: 0.00% used (1.4 hours left)"}},  // any use shows on the bar
        {100000, 0, {0, "Memory: 0.00% used (1.4 hours left)"}},
        {100000, 4999, {4, "Memory: 5.00% used (1.3 hours left)"}},
        {100000, 5000, {5, "Memory:  5% used (1.3 hours left)"}},
        {100000, 27999, {27, "Memory: 28% used (1.0 hours left)"}},
        {100000, 28000, {28, "Memory: 28% used (1.0 hours left)"}},  // exactly one hour left
        {100000, 28001, {28, "Memory: 28% used (60 minutes left)"}},
        {100000, 40000, {40, "Memory: 40% used (50 minutes left)"}},
        {100000, 99990, {99, "Memory: 100% used (0 minutes left)"}},
        {100000, 100000, {100, "Memory: 100% used (0 minutes left)"}},
        {3906250, 1000000, {25, "Memory: 26% used (40.4 hours left)"}},
        // Beyond 2^31 blocks the capacity counts as negative and the free bytes wrap:
        // the share is held at 100.
        {0x90000000u, 0x10000000u, {100, "Memory: 100% used (0 minutes left)"}},
    };
    for (const auto& c : cases) {
        store.fileInfo.CapacityBlocks = c.capacity;
        store.sessionInfo.EndBlock = c.end;
        ShowStale();
        dlg().UpdateMemoryGauge();
        EXPECT_EQ((Display{MemoryBar(), MemoryText()}), c.display) << c.end << " of " << c.capacity << " blocks";
    }
}

// An end beyond the capacity or a capacity of 0 counts as damage. 0 of 0 needs its own check
// because the end does not exceed the capacity, and 0xFFFFFFFF would pass as -1 in a signed
// comparison.
TEST_F(MemoryGaugeTest, ADamagedFileShowsNothing) {
    const struct {
        std::uint32_t capacity;
        std::uint32_t end;
    } cases[] = {{100000, 100001}, {100000, 0xFFFFFFFFu}, {0, 0}, {0, 5}};
    for (const auto& c : cases) {
        store.fileInfo.CapacityBlocks = c.capacity;
        store.sessionInfo.EndBlock = c.end;
        ShowStale();
        dlg().UpdateMemoryGauge();
        EXPECT_EQ((Display{MemoryBar(), MemoryText()}), (Display{0, ""})) << c.end << " of " << c.capacity << " blocks";
    }
}

TEST_F(MemoryGaugeTest, AFailedReadShowsNothing) {
    // These records alone would show 25%, so an empty display can come only from the failed read.
    store.fileInfo.CapacityBlocks = 100000;
    store.sessionInfo.EndBlock = 25000;
    for (int slot : {SLOT_GET_FILE_INFO, SLOT_GET_SESSION_COUNT, SLOT_SELECT_SESSION, SLOT_GET_SESSION_INFO}) {
        // Clearing removes the failure set for the previous slot, but also the session count,
        // which is therefore answered again. The new failure is set last so that it stands when
        // the slot is the count itself.
        store.answers.clear();
        store.Answer(SLOT_GET_SESSION_COUNT, 3);
        store.Fail(slot, SS_E_NO_FILE);
        ShowStale();
        // The gauge handles a failed read itself, whereas FillSessionList passes a failed session
        // count on to its caller.
        EXPECT_NO_THROW(dlg().UpdateMemoryGauge()) << slot;
        EXPECT_EQ((Display{MemoryBar(), MemoryText()}), (Display{0, ""})) << "slot " << slot;
    }
}

TEST_F(MemoryGaugeTest, TheLastSessionIsTheOneRead) {
    store.Answer(SLOT_GET_SESSION_COUNT, 3);
    dlg().UpdateMemoryGauge();
    ASSERT_FALSE(store.calls.empty());
    // The search runs backwards to find the last selection made, whose index counts from 0: 2 for
    // three sessions.
    const auto select = std::find_if(store.calls.rbegin(), store.calls.rend(),
                                     [](const FakeCall& call) { return call.slot == SLOT_SELECT_SESSION; });
    ASSERT_NE(select, store.calls.rend());
    EXPECT_EQ(select->a, 2);
    EXPECT_EQ(store.calls.back().slot, SLOT_GET_SESSION_INFO);
}

// Real files: the store reports the end of the last session, and an empty file's.
class MemoryGaugeFileTest : public SessionWindowTest {};

// The three ends would give 5%, 12% and 25%, so the text tells which session was read.
TEST_F(MemoryGaugeFileTest, TheLastSessionsEndIsTheUse) {
    OpenWindow(0);
    OpenFile({{.endBlock = 5000}, {.endBlock = 12000}, {.endBlock = 25000}}, 100000);
    Refill();
    EXPECT_EQ(MemoryText(), "Memory: 25% used (1.0 hours left)");
    EXPECT_EQ(MemoryBar(), 25);
}

// The share is 25.6%, which the text rounds to 26 and the bar cuts to 25.
TEST_F(MemoryGaugeFileTest, ATwoGigabyteFileWithAMillionBlocksUsed) {
    OpenWindow(0);
    OpenFile({{.endBlock = 400000}, {.endBlock = 1000000}}, 3906250);
    Refill();
    EXPECT_EQ(MemoryText(), "Memory: 26% used (40.4 hours left)");
    EXPECT_EQ(MemoryBar(), 25);
}
