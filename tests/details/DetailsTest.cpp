/*
 * Shows sessions in the details view of the main window and checks the controls, list rows, report
 * strings and store reads that result. Each test fills the fake store through the fixture, calls
 * ShowSessionDetails with a session number counted from 1, and then inspects the window. The first
 * tests cover sessions that end early, with nothing shown or the title alone; the later ones cover
 * open sessions and scripts. Periods and records are read through running cursors, so what one
 * phase takes decides what the next one gets, and the last tests check this for phases that fail.
 */
#include "tests/details/DetailsFixture.h"

TEST_F(DetailsTest, SessionZeroHidesEverythingAndReadsNothing) {
    BaselineWorkRestScript(1);
    // A session is shown first so that there is something to hide; clearing the calls afterwards
    // leaves only those of session 0 to be checked.
    dlg().ShowSessionDetails(1);
    store.calls.clear();
    dlg().ShowSessionDetails(0);
    EXPECT_TRUE(NothingShown());
    EXPECT_TRUE(store.calls.empty());
}

TEST_F(DetailsTest, ANumberPastTheCountStopsAfterTheCount) {
    BaselineWorkRestScript(1);
    dlg().ShowSessionDetails(2);
    EXPECT_TRUE(NothingShown());
    // The three calls are the selection, the channel mask and the session count. No property is
    // read once the number proves too large.
    ASSERT_EQ(store.calls.size(), 3u);
    EXPECT_EQ(store.calls[2].slot, SLOT_GET_SESSION_COUNT);
}

TEST_F(DetailsTest, AStimulationSessionShowsItsTitleOnly) {
    // The title takes its text from the list's script column, cell 6, and not from the store.
    dlg().m_lcSessions.SetItemText(0, 6, "Session type not supported");
    store.Answer(SLOT_GET_CHANNEL_MASK, 1);
    Int(SMP_SESSION_TYPE, 0, 1);
    dlg().ShowSessionDetails(1);
    EXPECT_TRUE(Shown(IDC_SESSION_TITLE));
    EXPECT_EQ(WindowText(dlg().m_stSessionTitle), "Session #1: Session type not supported ");
    EXPECT_FALSE(Shown(IDC_SCRIPT_LIST));
    EXPECT_FALSE(Shown(IDC_CHANNEL_A_LIST));
    EXPECT_FALSE(window->Enabled(IDC_EXPORT_BUTTON));
    // The report's date and session number are filled from the list row even though the session
    // has no details and can't be exported.
    EXPECT_STREQ(dlg().m_strRptDateTime, "2026 Mar 02 09:15:00");
    EXPECT_STREQ(dlg().m_strRptSessionNumber, "1");
}

TEST_F(DetailsTest, ASessionTypeThatCannotBeReadLeavesTheTitleOnly) {
    store.Answer(SLOT_GET_CHANNEL_MASK, 3);
    // The session type was never set, so its read fails. The result is the same as for a type
    // without details: the title stays and nothing below it appears.
    dlg().ShowSessionDetails(1);  // no session type recorded
    EXPECT_TRUE(Shown(IDC_SESSION_TITLE));
    EXPECT_EQ(WindowText(dlg().m_stSessionTitle), "Session #1: Pelvic floor A ");
    EXPECT_FALSE(Shown(IDC_SCRIPT_LIST));
    EXPECT_FALSE(window->Enabled(IDC_EXPORT_BUTTON));
}

TEST_F(DetailsTest, AnOpenSessionOnBothChannelsReadsChannelBFromRecordOne) {
    Session(3, 0);
    // An open session has one record per channel, A at index 0 and B at index 1. The S.Dev is left
    // unset because it must not be asked for.
    Real(SMP_STAT_MIN, 0, 150.0), Real(SMP_STAT_MAX, 0, 42.5), Real(SMP_STAT_MEAN, 0, 12.26);
    Real(SMP_STAT_MIN, 1, 150.0), Real(SMP_STAT_MAX, 1, 101.0), Real(SMP_STAT_MEAN, 1, 99.96);
    dlg().ShowSessionDetails(1);
    EXPECT_FALSE(Shown(IDC_SCRIPT_LIST));
    EXPECT_FALSE(Shown(IDC_SCRIPT_LABEL));
    EXPECT_TRUE(Shown(IDC_CHANNEL_A_LIST) && Shown(IDC_CHANNEL_B_LIST));
    // One column fewer than the six of a script, as an open session shows no S.Dev.
    EXPECT_EQ(Columns(dlg().m_lcChannelA), 5);  // item column and four
    EXPECT_EQ(Rows(dlg().m_lcChannelA, 5), (Table{{"", "Open session", "150.0", "42.5", "12.3"}}));
    EXPECT_EQ(Rows(dlg().m_lcChannelB, 5), (Table{{"", "Open session", "150", "101", "100.0"}}));
    EXPECT_EQ(RecordsRead(SMP_STAT_SDEV), std::vector<long>{});
    EXPECT_TRUE(dlg().m_strRptSequenceText.IsEmpty() && dlg().m_strRptSequenceHtml.IsEmpty());
    EXPECT_STREQ(dlg().m_strRptChannelAText, "Channel A:\r\nActivity (uV)\tMin.\tMax.\tMean\r\n\t150.0\t42.5\t12.3\r\n");
    EXPECT_TRUE(window->Enabled(IDC_EXPORT_BUTTON));
}

TEST_F(DetailsTest, AScriptOnChannelAShowsPhasesAndWorkRestRows) {
    BaselineWorkRestScript(1);
    dlg().ShowSessionDetails(1);
    EXPECT_TRUE(Shown(IDC_SCRIPT_LIST) && Shown(IDC_CHANNEL_A_LIST) && Shown(IDC_INSTRUCTIONS_TEXT));
    EXPECT_FALSE(Shown(IDC_CHANNEL_B_LIST) || Shown(IDC_CHANNEL_B_LABEL));
    EXPECT_EQ(Rows(dlg().m_lcScript, 4), (Table{{"1", "Pre-baseline", "1", "60s"},
                                              {"2", "Work/Rest", "3", "10s/20s"},
                                              {"3", "Post-baseline", "1", "45s"}}));
    // With channel A alone each record belongs to A: the pre-baseline takes record 0, work record
    // 1 and rest record 2. Hence the work minimum of 1 + 1 = 2.0.
    EXPECT_EQ(Rows(dlg().m_lcChannelA, 6), (Table{{"1", "Pre-baseline", "--", "--", "--", "--"},
                                                {"2", "Work", "2.0", "21.0", "11.0", "3.0"},
                                                {"2", "Rest", "3.0", "22.0", "12.0", "4.0"},
                                                {"3", "Post-baseline", "--", "--", "--", "--"}}));
    EXPECT_EQ(Columns(dlg().m_lcChannelA), 6);
    EXPECT_STREQ(dlg().m_strRptChannelAText, "Channel A:\r\nActivity (uV)\tMin.\tMax.\tMean\tS.Dev\r\n"
                                             "Work\t\t2.0\t21.0\t11.0\t3.0\r\nRest\t\t3.0\t22.0\t12.0\t4.0\r\n");
    // The report strings reach the dialog as the table functions build them, with CR LF at the end
    // of each line.
    EXPECT_STREQ(dlg().m_strRptSequenceCsv, "Sequence:\r\n1. Pre-baseline,60s\r\n2. Work/Rest,3 x 10s/20s\r\n"
                                            "3. Post-baseline,45s\r\n");
    EXPECT_TRUE(dlg().m_strRptChannelBText.IsEmpty() && dlg().m_strRptChannelBHtml.IsEmpty());
    EXPECT_TRUE(window->Enabled(IDC_EXPORT_BUTTON));
}

TEST_F(DetailsTest, BothChannelsReadRecordsAndDurationsInStoreOrder) {
    BaselineWorkRestScript(3);
    dlg().ShowSessionDetails(1);
    // Every record is read once and in rising order, the baselines' included, although their
    // statistics are not shown.
    EXPECT_EQ(RecordsRead(SMP_STAT_MIN), (std::vector<long>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(DurationsRead(), (std::vector<long>{0, 1, 2, 3}));
    // With both channels recorded, Work/Rest reads A work, A rest, B work and B rest from records
    // 2 to 5. Channel B's work is therefore record 4, with a minimum of 1 + 4 = 5.0, and its rest
    // record 5.
    EXPECT_EQ(Rows(dlg().m_lcChannelB, 6)[1], (std::vector<std::string>{"2", "Work", "5.0", "24.0", "14.0", "6.0"}));
    EXPECT_EQ(Rows(dlg().m_lcChannelB, 6)[2], (std::vector<std::string>{"2", "Rest", "6.0", "25.0", "15.0", "7.0"}));
}

TEST_F(DetailsTest, AnUnknownPhaseKindShowsErrorAndLeavesTheCursors) {
    Session(1, 2);
    // Kind 7 is unknown, so the first phase takes no period and no record. Endurance then finds
    // period 0 and record 0 still waiting, which is why a single period and a single record are
    // enough here.
    Int(SMP_PHASE_KIND, 0, 7), Int(SMP_PHASE_KIND, 1, 4);
    Int(SMP_PERIOD_DURATION, 0, 30000);
    Record(0, 5.5, 30.27, 18.0, 4.0);
    dlg().ShowSessionDetails(1);
    EXPECT_EQ(Rows(dlg().m_lcScript, 4), (Table{{"1", "Error", "Error", "Error"}, {"2", "Endurance", "1", "30s"}}));
    EXPECT_EQ(Rows(dlg().m_lcChannelA, 6), (Table{{"1", "Error", "0.0", "0.0", "0.0", "0.0"},
                                                {"2", "Endurance", "5.5", "30.3", "18.0", "4.0"}}));
    EXPECT_STREQ(dlg().m_strRptSequenceText, "Sequence:\r\n1. Error: Error x Error\r\n2. Endurance: 30s\r\n");
}

TEST_F(DetailsTest, AFailedReadInAPhaseKeepsWhatWasReadAndGoesOn) {
    Session(1, 2);
    Int(SMP_PHASE_KIND, 0, 2), Int(SMP_PHASE_KIND, 1, 4);  // fast flicks without its sets
    // The two periods differ so that the cursor can be seen: Endurance shows 2s from period 0, and
    // would show 20s if the failed phase had moved it on.
    Int(SMP_PERIOD_DURATION, 0, 2000), Int(SMP_PERIOD_DURATION, 1, 20000);
    Record(0, 1.0, 2.0, 3.0, 4.0);
    dlg().ShowSessionDetails(1);
    // The sets read failed before the cursor moved: Endurance reads duration 0 and record 0.
    EXPECT_EQ(Rows(dlg().m_lcScript, 4), (Table{{"1", "Fast Flicks", "Error", "2s"}, {"2", "Endurance", "1", "2s"}}));
    EXPECT_EQ(Rows(dlg().m_lcChannelA, 6)[1], (std::vector<std::string>{"2", "Endurance", "1.0", "2.0", "3.0", "4.0"}));
    EXPECT_TRUE(window->Enabled(IDC_EXPORT_BUTTON));
}
