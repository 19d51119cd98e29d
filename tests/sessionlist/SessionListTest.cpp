// The session list filled from real session files through the registered store, and
// from a scripted store where a read has to fail that a file cannot make fail.
#include "shell/CFUtilityApp.h"
#include "tests/sessionlist/SessionListFixture.h"

#include <commctrl.h>

#include <algorithm>

namespace {
constexpr const char kNotSupported[] = "Session type not supported";
// The language number that OpenWindow and ModuleText take.
constexpr int kGerman = 5;

// A session of this device with a script, as SessionSpec describes it by default.
const Cells kScriptRow = {"1", "2007 Apr 06 14:05:09", "01:02:05", "JD", "05", "EMG Biofeedback", "Pelvic floor", "OX-20417"};

// The row is taken by value, so kScriptRow itself stays unchanged. Columns count from 0 and are
// not checked: {4, "123"} replaces the client ID, the fifth of the eight cells.
Cells With(Cells row, std::initializer_list<std::pair<int, const char*>> changes) {
    for (const auto& [column, text] : changes)
        row[static_cast<size_t>(column)] = text;
    return row;
}

// Another device's session: no client, the device's name and no session type.
Cells OtherDevice(const char* name, const char* serial = "OX-20417") {
    // The first cell is the session's number, so a test that lists such a session further down
    // replaces cell 0 as well.
    return {"1", "2007 Apr 06 14:05:09", "01:02:05", "??", "??", name, kNotSupported, serial};
}

// Selects one row (none for -1) as a user's click would, which notifies the window.
void SelectRow(CListCtrl& list, int nRow) {
    LVITEMA item{};
    // The mask names the bits to change. Sent to item -1 with state 0, the message clears them on
    // all rows, so at most one row is selected afterwards.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    if (nRow >= 0) {
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&item));
    }
}

// A click on the list as the list view reports it to the window.
void Click(CCFUtilityDlg& dlg) {
    // The notification goes straight to the dialog and moves no selection, so the handler has to
    // ask the list which row is selected.
    NMHDR header{dlg.m_lcSessions.m_hWnd, IDC_SESSION_LIST, static_cast<UINT>(NM_CLICK)};
    ::SendMessageA(dlg.m_hWnd, WM_NOTIFY, IDC_SESSION_LIST, reinterpret_cast<LPARAM>(&header));
}

class SessionListTest : public SessionWindowTest {};
}  // namespace

TEST_F(SessionListTest, EachSessionShowsItsCellsAndOnlyThisDevicesAreCounted) {
    OpenWindow(0);
    // A session counts once its device type has been read as 7, even if later reads fail. Date,
    // duration and device type are read in that order and a failure there ends the session, so one
    // without a date is not counted although its device is 7. A date that is read but out of
    // range, such as 3e6, gives a placeholder and the session goes on. For device type 6 the name
    // depends on whether the serial starts with CB, in capitals.
    const struct {
        const char* name;
        SessionSpec session;
        Cells row;
        bool counted;
    } cases[] = {
        {"a script session", {}, kScriptRow, true},
        {"a duration with a fraction of a second", {.duration = 59.99f}, With(kScriptRow, {{2, "00:00:59"}}), true},
        {"a duration of 100 hours", {.duration = 360000.0f}, With(kScriptRow, {{2, "100:00:00"}}), true},
        {"a client ID of three digits", {.clientId = 123}, With(kScriptRow, {{4, "123"}}), true},
        {"empty initials", {.initials = ""}, With(kScriptRow, {{3, ""}}), true},
        {"an empty script name", {.script = ""}, With(kScriptRow, {{6, ""}}), true},
        {"an empty serial number", {.serial = ""}, With(kScriptRow, {{7, ""}}), true},
        {"a date before 1900", {.date = -1.25}, With(kScriptRow, {{1, "1899 Dec 29 06:00:00"}}), true},
        {"a date after the year 9999", {.date = 3e6}, With(kScriptRow, {{1, "????????????"}}), true},
        // Open sessions: the graph names the kind; the script name, although recorded, is not read.
        {"a line graph open session", {.phases = 0, .graph = 1}, With(kScriptRow, {{6, "Line graph open session"}}), true},
        {"a bar graph open session", {.phases = 0, .graph = 2}, With(kScriptRow, {{6, "Bar graph open session"}}), true},
        {"a digital graph open session", {.phases = 0, .graph = 3}, With(kScriptRow, {{6, "Digital graph open session"}}), true},
        {"an open session of graph 0", {.phases = 0, .graph = 0}, With(kScriptRow, {{6, "Open session"}}), true},
        {"an open session of graph 4", {.phases = 0, .graph = 4}, With(kScriptRow, {{6, "Open session"}}), true},
        {"a stimulation session", {.sessionType = 1}, With(kScriptRow, {{5, "Stimulation"}, {6, kNotSupported}}), true},
        {"a stimulation session of phase count 0",
         {.sessionType = 1, .phases = 0},
         With(kScriptRow, {{5, "Stimulation"}, {6, kNotSupported}}),
         true},
        {"an unknown session type", {.sessionType = 3}, With(kScriptRow, {{5, "?????????"}, {6, kNotSupported}}), true},
        // Other devices.
        {"device type 5", {.device = 5}, OtherDevice("Kestrin Orvexa"), false},
        {"device type 6 of serial CB0123", {.device = 6, .serial = "CB0123"}, OtherDevice("Kestrin5 Orvexa", "CB0123"), false},
        {"device type 6 of serial CB", {.device = 6, .serial = "CB"}, OtherDevice("Kestrin5 Orvexa", "CB"), false},
        {"device type 6 of serial cb0123", {.device = 6, .serial = "cb0123"}, OtherDevice("Varlow Orvexa", "cb0123"), false},
        {"device type 6 of serial DA0001", {.device = 6, .serial = "DA0001"}, OtherDevice("Varlow Orvexa", "DA0001"), false},
        {"device type 6 of an empty serial", {.device = 6, .serial = ""}, OtherDevice("Varlow Orvexa", ""), false},
        {"device type 6 without a serial", {.device = 6, .serial = std::nullopt}, OtherDevice("Varlow Orvexa", "??????"), false},
        {"device type 8", {.device = 8}, OtherDevice("?????????"), false},
        {"device type 9", {.device = 9}, OtherDevice("Kestrin5 Orvexa"), false},
        // Reads that fail: a cell keeps its placeholder and the session goes on.
        {"no client ID", {.clientId = std::nullopt}, With(kScriptRow, {{4, "??"}}), true},
        {"no initials", {.initials = std::nullopt}, With(kScriptRow, {{3, "??"}}), true},
        {"no session type", {.sessionType = std::nullopt}, With(kScriptRow, {{5, "??????"}, {6, kNotSupported}}), true},
        {"no phase count", {.phases = std::nullopt}, With(kScriptRow, {{5, "??????"}, {6, kNotSupported}}), true},
        {"an open session without its graph", {.phases = 0}, With(kScriptRow, {{6, kNotSupported}}), true},
        {"no script name", {.script = std::nullopt}, With(kScriptRow, {{6, kNotSupported}}), true},
        {"no serial number", {.serial = std::nullopt}, With(kScriptRow, {{7, "??????"}}), true},
        // Reads that end the session: the rest keep their placeholders, the serial included.
        {"no date",
         {.date = std::nullopt},
         {"1", "????????????", "????????", "??", "??", "??????", "????????", "??????"},
         false},
        {"no duration",
         {.duration = std::nullopt},
         {"1", "2007 Apr 06 14:05:09", "????????", "??", "??", "??????", "????????", "??????"},
         false},
        {"no device type",
         {.device = std::nullopt},
         {"1", "2007 Apr 06 14:05:09", "01:02:05", "??", "??", "??????", "????????", "??????"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a file with this one session, so row 0 and the count belong to that case
        // alone.
        OpenFile({c.session});
        Refill();
        // Reading the cells makes sense only if the row exists, so a wrong number of rows ends the
        // test.
        ASSERT_EQ(Rows(), 1);
        EXPECT_EQ(Row(0), c.row);
        EXPECT_EQ(Count(), c.counted ? "1" : "0");
    }
}

// The first cell follows the session's place in the file, so the sessions after the undated one
// are still numbered 3 and 4. The count is 2, from the first and the last: the second session ends
// before its device is read, and the third is another device's.
TEST_F(SessionListTest, SessionsAfterAFailedDateAreListedNormally) {
    OpenWindow(0);
    OpenFile({{.script = "First"}, {.date = std::nullopt}, {.device = 9, .serial = "K5-7"}, {.clientId = 42}});
    Refill();
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(Row(0), With(kScriptRow, {{6, "First"}}));
    EXPECT_EQ(Row(1), (Cells{"2", "????????????", "????????", "??", "??", "??????", "????????", "??????"}));
    EXPECT_EQ(Row(2), With(OtherDevice("Kestrin5 Orvexa", "K5-7"), {{0, "3"}}));
    EXPECT_EQ(Row(3), With(kScriptRow, {{0, "4"}, {4, "42"}}));
    EXPECT_EQ(Count(), "2");
    // The first session's details, with no row highlighted.
    EXPECT_EQ(DetailsTitle(), "Session #1: First ");
    EXPECT_EQ(dlg().m_lcSessions.GetNextItem(-1, LVNI_SELECTED), -1);
}

TEST_F(SessionListTest, AFailedSelectionLeavesEveryPlaceholderAndTheNextSessionFollows) {
    OpenWindow(0);
    ScriptedSessions store({{}, {.clientId = 7}, {.clientId = 8}});
    // Indexes count from 0, so this is the second session, shown as number 2. Its client ID of 7
    // would appear as 07 if the refill read on after the failure.
    store.failingSelects = {1};
    store.Install();
    // The scripted store bypasses OpenFile, which otherwise sets this flag.
    dlg().m_bFileOpen = true;
    Refill();
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(Row(0), kScriptRow);
    EXPECT_EQ(Row(1), (Cells{"2", "????????????", "????????", "??", "??", "??????", "????????", "??????"}));
    EXPECT_EQ(Row(2), With(kScriptRow, {{0, "3"}, {4, "08"}}));
    EXPECT_EQ(Count(), "2");
    // Nothing else of the session that could not be selected is read.
    const auto failed = std::find_if(store.calls.begin(), store.calls.end(),
                                     [](const FakeCall& call) { return call.slot == SLOT_SELECT_SESSION && call.a == 1; });
    ASSERT_NE(failed, store.calls.end());
    // The call after the failed selection is looked at below, so it has to exist. It must be the
    // selection of index 2, with no read in between.
    ASSERT_NE(failed + 1, store.calls.end());
    EXPECT_EQ(failed[1].slot, SLOT_SELECT_SESSION);
    EXPECT_EQ(failed[1].a, 2);
}

TEST_F(SessionListTest, AFileWithoutSessionsShowsNoRowsACountOf0AndNoDetails) {
    OpenWindow(0);
    OpenFile({});
    // A stale count and a visible title are set up first, so the 0 and the hidden title checked
    // below must come from the refill.
    dlg().m_stSessionCount.SetWindowText("9");
    dlg().ShowSessionDetails(0);
    dlg().m_stSessionTitle.ShowWindow(SW_SHOW);
    Refill();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Count(), "0");
    EXPECT_EQ(DetailsTitle(), std::nullopt);
    // The gauge ran: the store places an empty file's end where the first session would start.
    EXPECT_EQ(MemoryText(), "Memory: 0.01% used (1.4 hours left)");
    // A share of 0.01% would be cut to 0, but a use above zero moves the bar to at least 1.
    EXPECT_EQ(MemoryBar(), 1);
}

// The first session's details are shown even though its device is not counted. The title takes its
// text from the same wording as the list's script column.
TEST_F(SessionListTest, AFileOfOtherDevicesOnlyCountsNoneAndShowsTheFirstSession) {
    OpenWindow(0);
    OpenFile({{.device = 5}, {.device = 6, .serial = "CB0123"}});
    Refill();
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(Row(0), OtherDevice("Kestrin Orvexa"));
    EXPECT_EQ(Row(1), With(OtherDevice("Kestrin5 Orvexa", "CB0123"), {{0, "2"}}));
    EXPECT_EQ(Count(), "0");
    EXPECT_EQ(DetailsTitle(), "Session #1: Session type not supported ");
}

TEST_F(SessionListTest, WithNoFileOpenNothingChanges) {
    OpenWindow(0);
    // The store has two sessions to offer, so a refill that ignored the closed file would add
    // rows.
    ScriptedSessions store({{}, {}});
    store.Install();
    dlg().m_bFileOpen = false;
    dlg().m_stSessionCount.SetWindowText("7");
    dlg().m_stMemoryText.SetWindowText("Memory: as before");
    dlg().m_pcMemoryBar.SetPos(42);
    dlg().m_stSessionTitle.SetWindowText("Session #2: as before");
    dlg().m_stSessionTitle.ShowWindow(SW_SHOW);
    // FillSessionList is called directly because Refill would set up the columns too, and this
    // test is about the fill alone.
    dlg().FillSessionList();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Count(), "7");
    EXPECT_EQ(MemoryText(), "Memory: as before");
    EXPECT_EQ(MemoryBar(), 42);
    EXPECT_EQ(DetailsTitle(), "Session #2: as before");
    // Even the session count must not be asked for while no file is open.
    EXPECT_TRUE(store.calls.empty());
}

// The count has to be read before the window is changed. If it fails, the exception reaches the
// caller with the store's code and description, while the old count, gauge and title stay as they
// were.
TEST_F(SessionListTest, AFailedSessionCountIsPassedOnAndChangesNothing) {
    OpenWindow(0);
    ScriptedSessions store({{}, {}});
    store.Fail(SLOT_GET_SESSION_COUNT, SS_E_NO_FILE, L"No session file is open.");
    store.Install();
    dlg().m_bFileOpen = true;
    dlg().m_stSessionCount.SetWindowText("7");
    dlg().m_stMemoryText.SetWindowText("Memory: as before");
    dlg().m_pcMemoryBar.SetPos(42);
    dlg().m_stSessionTitle.SetWindowText("Session #2: as before");
    dlg().m_stSessionTitle.ShowWindow(SW_SHOW);
    // The columns are set up outside the try block, so the exception caught below can come only
    // from the fill.
    dlg().SetupSessionListColumns();
    try {
        dlg().FillSessionList();
        // Reached only if nothing was thrown, which would otherwise let the test pass without
        // checking the error.
        ADD_FAILURE() << "the refill went on";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), SS_E_NO_FILE);
        EXPECT_EQ(e.Description(), "No session file is open.");
    }
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Count(), "7");
    EXPECT_EQ(MemoryText(), "Memory: as before");
    EXPECT_EQ(MemoryBar(), 42);
    EXPECT_EQ(DetailsTitle(), "Session #2: as before");
    // Neither a selection nor a gauge read may follow the failed count.
    EXPECT_TRUE(std::all_of(store.calls.begin(), store.calls.end(),
                            [](const FakeCall& call) { return call.slot == SLOT_GET_SESSION_COUNT; }));
}

TEST_F(SessionListTest, RowsAreAppendedToWhatTheListHolds) {
    OpenWindow(0);
    OpenFile({{.script = "First"}, {.script = "Second"}});
    Refill();
    // The second fill runs without emptying the list, so both sessions appear twice. Numbering
    // starts again, so row 2 shows session 1, and the count is 2 rather than 4 because it covers a
    // single fill.
    dlg().FillSessionList();
    ASSERT_EQ(Rows(), 4);
    EXPECT_EQ(Row(2), With(kScriptRow, {{6, "First"}}));
    EXPECT_EQ(Row(3), With(kScriptRow, {{0, "2"}, {6, "Second"}}));
    EXPECT_EQ(Count(), "2");
}

TEST_F(SessionListTest, TheDetailsFollowTheSelectedRow) {
    OpenWindow(0);
    OpenFile({{.script = "First"}, {.script = "Second"}, {.script = "Third"}});
    Refill();
    CListCtrl& list = dlg().m_lcSessions;

    // Row 2 is the third session, as rows count from 0 and the title from 1.
    SelectRow(list, 2);
    EXPECT_EQ(DetailsTitle(), "Session #3: Third ");
    SelectRow(list, -1);
    EXPECT_EQ(DetailsTitle(), std::nullopt);

    // A click shows the selected row's details, and hides them when none is selected.
    SelectRow(list, 1);
    // Selecting the row has already shown its details, so another session's are put up first;
    // otherwise the click could do nothing and the check would still pass.
    dlg().ShowSessionDetails(0);
    Click(dlg());
    EXPECT_EQ(DetailsTitle(), "Session #2: Second ");
    SelectRow(list, -1);
    // Clearing the selection has hidden the details, so they are shown again to prove that the
    // click hides them.
    dlg().ShowSessionDetails(1);
    Click(dlg());
    EXPECT_EQ(DetailsTitle(), std::nullopt);
}

TEST_F(SessionListTest, TheHandlerAlwaysAnswers0) {
    OpenWindow(0);
    OpenFile({{}, {}});
    Refill();
    NMHDR header{dlg().m_lcSessions.m_hWnd, IDC_SESSION_LIST, static_cast<UINT>(NM_CLICK)};
    // The two rows take the handler through both outcomes, with no row selected and with one.
    for (int row : {-1, 1}) {
        SelectRow(dlg().m_lcSessions, row);
        // Starting from 99 shows that the handler wrote the 0 itself.
        LRESULT result = 99;
        dlg().OnSessionListChanged(&header, &result);
        EXPECT_EQ(result, 0) << row;
    }
}

TEST_F(SessionListTest, TextsComeFromTheLanguageModuleAndDatesStayEnglish) {
    OpenWindow(kGerman);
    // The last end, 3,000 of 100,000 blocks, is what the gauge reads: 3.00% used and 97,000 blocks
    // free, or 4,850 seconds, shown as 1.3 hours.
    OpenFile({{.endBlock = 1000}, {.sessionType = 1, .endBlock = 2000}, {.phases = 0, .graph = 2, .endBlock = 3000}});
    Refill();
    ASSERT_EQ(Rows(), 3);
    const std::string emg = ModuleText(kGerman, IDS_EMG_BIOFEEDBACK);
    // If the module's text equalled the English one, the row below would match even without the
    // module in use.
    ASSERT_NE(emg, "EMG Biofeedback");
    // The whole row is compared with just the session type replaced, so the date, script name and
    // serial must appear exactly as in English.
    EXPECT_EQ(Row(0), With(kScriptRow, {{5, emg.c_str()}}));
    EXPECT_EQ(Row(1)[5], ModuleText(kGerman, IDS_STIMULATION));
    EXPECT_EQ(Row(1)[6], ModuleText(kGerman, IDS_TYPE_NOT_SUPPORTED));
    EXPECT_EQ(Row(2)[6], ModuleText(kGerman, IDS_BAR_GRAPH));
    EXPECT_EQ(MemoryText(), "Speicher: 3.00% belegt (noch 1.3 Stunden frei)");
}
