// The details view's rows and report fragments from the reads of a session, without the
// window or the store (DetailsTest.cpp shows them in the window, read from a store).
#include "sessions/DetailTables.h"

#include "store/SessionProperties.h"
#include "tests/support/ReportFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace details;
using report::Layout;

namespace {

using Rows = std::vector<Row>;

// A record with all four statistics read. Tests of partial reads write the braces out with nullopt
// instead.
StatisticsReads Stats(float mn, float mx, float mean, float sdev) { return {mn, mx, mean, sdev}; }

// Sets the two reads that nearly every phase needs. Sets, rest period and records stay unread
// until a test fills them, and an unread value that a row needs appears there as an error or a
// zero.
PhaseReads Phase(std::int32_t kind, std::int32_t period) {
    PhaseReads p;
    p.kind = kind;
    p.period = period;
    return p;
}

// Returns a reference into the caller's array, so the tables must outlive its use. The index comes
// from LayoutIndex, which keeps the tests free of the order in which the layouts are stored.
const std::string& Text(const std::array<std::string, 3>& fragments, Layout layout) {
    return fragments[LayoutIndex(layout)];
}

// The flags stand in channel order, A first.
constexpr ChannelsShown kChannelA = {true, false};
constexpr ChannelsShown kBoth = {true, true};

TEST(DetailTables, AScriptShowsPhasesWorkRestRowsAndBaselinesWithoutStatistics) {
    PhaseReads workRest = Phase(PHASE_WORK_REST, 10000);
    workRest.restPeriod = 20000;
    workRest.sets = 3;
    workRest.records[CHANNEL_A][0] = Stats(2, 21, 11, 3);
    workRest.records[CHANNEL_A][1] = Stats(3, 22, 12, 4);
    // 45999 ms is just short of 46 s and must show as 45s, since periods are cut to whole seconds.
    PhaseReads pre = Phase(PHASE_PRE_BASELINE, 60000), post = Phase(PHASE_POST_BASELINE, 45999);
    // The baseline gets a full record on purpose: its row must still show dashes, so the dashes
    // come from the kind of phase and not from missing reads.
    pre.records[CHANNEL_A][0] = Stats(1, 20, 10, 2);
    const DetailTables tables = ScriptSessionTables({pre, workRest, post}, kChannelA, report_test::EnglishDetailTexts());

    // Phases are numbered from 1. A baseline has no sets of its own and shows 1, and the Work/Rest
    // duration joins both periods.
    EXPECT_EQ(tables.script, (Rows{{"1", "Pre-baseline", "1", "60s"},
                                   {"2", "Work/Rest", "3", "10s/20s"},
                                   {"3", "Post-baseline", "1", "45s"}}));
    // The Work/Rest phase gives two rows, both under the phase's number 2, so this list has one
    // row more than the script.
    EXPECT_EQ(tables.channels[CHANNEL_A], (Rows{{"1", "Pre-baseline", "--", "--", "--", "--"},
                                                {"2", "Work", "2.0", "21.0", "11.0", "3.0"},
                                                {"2", "Rest", "3.0", "22.0", "12.0", "4.0"},
                                                {"3", "Post-baseline", "--", "--", "--", "--"}}));
    EXPECT_TRUE(tables.channels[CHANNEL_B].empty());
    // The report fragment leaves the baselines out, as they have no statistics to show. In the
    // text layout Work and Rest are followed by two tabs, so that their figures line up under a
    // heading that is wider than one tab stop; the CSV layout has a single separator there.
    EXPECT_EQ(Text(tables.channelFragments[CHANNEL_A], Layout::Text),
              "Channel A:\r\nActivity (uV)\tMin.\tMax.\tMean\tS.Dev\r\n"
              "Work\t\t2.0\t21.0\t11.0\t3.0\r\nRest\t\t3.0\t22.0\t12.0\t4.0\r\n");
    EXPECT_EQ(Text(tables.channelFragments[CHANNEL_A], Layout::Csv),
              "Channel A:\r\nActivity (uV),Min.,Max.,Mean,S.Dev\r\nWork,2.0,21.0,11.0,3.0\r\nRest,3.0,22.0,12.0,4.0\r\n");
    // Only the separator after the name differs between the two layouts, a comma here and a colon
    // with a space in the text. The count "3 x" is written for Work/Rest, while the baselines give
    // their time alone.
    EXPECT_EQ(Text(tables.sequence, Layout::Csv),
              "Sequence:\r\n1. Pre-baseline,60s\r\n2. Work/Rest,3 x 10s/20s\r\n3. Post-baseline,45s\r\n");
    EXPECT_EQ(Text(tables.sequence, Layout::Text),
              "Sequence:\r\n1. Pre-baseline: 60s\r\n2. Work/Rest: 3 x 10s/20s\r\n3. Post-baseline: 45s\r\n");
    for (Layout layout : {Layout::Text, Layout::Csv, Layout::Html})
        EXPECT_TRUE(Text(tables.channelFragments[CHANNEL_B], layout).empty());
}

TEST(DetailTables, EachChannelTakesItsOwnRecords) {
    PhaseReads endurance = Phase(PHASE_ENDURANCE, 30000);
    endurance.records[CHANNEL_A][0] = Stats(5.5f, 30.27f, 18, 4);
    // The values sit on both sides of the limit for decimals: 150 and 101 lose theirs, 99.96
    // rounds up to "100.0" and 0.04 down to "0.0". They also differ from channel A's, so a mix-up
    // of the channels would show.
    endurance.records[CHANNEL_B][0] = Stats(150, 101, 99.96f, 0.04f);
    const DetailTables tables = ScriptSessionTables({endurance}, kBoth, report_test::EnglishDetailTexts());
    EXPECT_EQ(tables.channels[CHANNEL_A], (Rows{{"1", "Endurance", "5.5", "30.3", "18.0", "4.0"}}));
    EXPECT_EQ(tables.channels[CHANNEL_B], (Rows{{"1", "Endurance", "150", "101", "100.0", "0.0"}}));
    EXPECT_EQ(Text(tables.channelFragments[CHANNEL_B], Layout::Text),
              "Channel B:\r\nActivity (uV)\tMin.\tMax.\tMean\tS.Dev\r\nEndurance\t150\t101\t100.0\t0.0\r\n");
}

// A phase keeps what was read: every text that depends on a read not made is the error
// text, every statistic not read is 0.0.
TEST(DetailTables, WhatWasNotReadShowsErrorAndZero) {
    // A kind that was read but is not known and a kind that was not read at all must give the same
    // rows.
    PhaseReads unknownKind;
    unknownKind.kind = 7;
    PhaseReads noKind;  // its kind could not be read
    PhaseReads flicksWithoutSets = Phase(PHASE_FAST_FLICKS, 2000);
    PhaseReads flicks = Phase(PHASE_FAST_FLICKS, 2000);
    flicks.sets = 5;
    PhaseReads preWithoutPeriod;
    preWithoutPeriod.kind = PHASE_PRE_BASELINE;
    // The work period was read, but without the rest period the whole duration becomes the error
    // text; a lone "10s" would look like a complete value.
    PhaseReads workWithoutRest = Phase(PHASE_WORK_REST, 10000);
    PhaseReads workWithoutSets = Phase(PHASE_WORK_REST, 10000);
    workWithoutSets.restPeriod = 20000;
    PhaseReads enduranceHalfRead = Phase(PHASE_ENDURANCE, 30000);
    // The record broke off after its maximum. The two statistics read are kept, and the other two
    // show as 0.0.
    enduranceHalfRead.records[CHANNEL_A][0] = {1.3f, 2.0f, std::nullopt, std::nullopt};
    const DetailTables tables =
        ScriptSessionTables({unknownKind, noKind, flicksWithoutSets, flicks, preWithoutPeriod, workWithoutRest,
                             workWithoutSets, enduranceHalfRead},
                            kChannelA, report_test::EnglishDetailTexts());
    // Where only the sets are missing, as in phases 3 and 7, the duration still shows. Endurance
    // shows 1 without any sets read, because its count is not taken from the reads.
    EXPECT_EQ(tables.script, (Rows{{"1", "Error", "Error", "Error"},
                                   {"2", "Error", "Error", "Error"},
                                   {"3", "Fast Flicks", "Error", "2s"},
                                   {"4", "Fast Flicks", "5", "2s"},
                                   {"5", "Pre-baseline", "Error", "Error"},
                                   {"6", "Work/Rest", "Error", "Error"},
                                   {"7", "Work/Rest", "Error", "10s/20s"},
                                   {"8", "Endurance", "1", "30s"}}));
    EXPECT_EQ(tables.channels[CHANNEL_A], (Rows{{"1", "Error", "0.0", "0.0", "0.0", "0.0"},
                                                {"2", "Error", "0.0", "0.0", "0.0", "0.0"},
                                                {"3", "Fast Flicks", "0.0", "0.0", "0.0", "0.0"},
                                                {"4", "Fast Flicks", "0.0", "0.0", "0.0", "0.0"},
                                                {"5", "Pre-baseline", "--", "--", "--", "--"},
                                                {"6", "Work", "0.0", "0.0", "0.0", "0.0"},
                                                {"6", "Rest", "0.0", "0.0", "0.0", "0.0"},
                                                {"7", "Work", "0.0", "0.0", "0.0", "0.0"},
                                                {"7", "Rest", "0.0", "0.0", "0.0", "0.0"},
                                                {"8", "Endurance", "1.3", "2.0", "0.0", "0.0"}}));
    // A baseline normally appears as its time alone, but without a period it takes the error form
    // "Error x Error", like an unknown kind. Endurance keeps the short form.
    EXPECT_EQ(Text(tables.sequence, Layout::Text),
              "Sequence:\r\n1. Error: Error x Error\r\n2. Error: Error x Error\r\n3. Fast Flicks: Error x 2s\r\n"
              "4. Fast Flicks: 5 x 2s\r\n5. Pre-baseline: Error x Error\r\n6. Work/Rest: Error x Error\r\n"
              "7. Work/Rest: Error x 10s/20s\r\n8. Endurance: 30s\r\n");
}

// An open session: one row per channel with no number and no S.Dev; channel A's minimum
// has one decimal whatever its size; what was not read is empty.
TEST(DetailTables, AnOpenSessionHasOneRowPerChannel) {
    OpenSessionReads reads;
    reads.records[CHANNEL_A] = {150.0f, 42.5f, 12.26f, std::nullopt};
    // Channel B has the same minimum as channel A, so the two rows show the difference in format
    // side by side: "150" here against "150.0" there.
    reads.records[CHANNEL_B] = {150.0f, std::nullopt, std::nullopt, std::nullopt};
    const DetailTables tables = OpenSessionTables(reads, kBoth, report_test::EnglishDetailTexts());
    EXPECT_TRUE(tables.script.empty());
    EXPECT_EQ(tables.channels[CHANNEL_A], (Rows{{"", "Open session", "150.0", "42.5", "12.3"}}));
    EXPECT_EQ(tables.channels[CHANNEL_B], (Rows{{"", "Open session", "150", "", ""}}));
    for (Layout layout : {Layout::Text, Layout::Csv, Layout::Html})
        EXPECT_TRUE(Text(tables.sequence, layout).empty());
    // The item cell is empty in the report, so the row starts with its separator and the figures
    // still stand under their headings.
    EXPECT_EQ(Text(tables.channelFragments[CHANNEL_A], Layout::Text),
              "Channel A:\r\nActivity (uV)\tMin.\tMax.\tMean\r\n\t150.0\t42.5\t12.3\r\n");
    // The unread maximum and mean leave empty fields but keep their separators, so the row has as
    // many fields as the heading line.
    EXPECT_EQ(Text(tables.channelFragments[CHANNEL_B], Layout::Csv), "Channel B:\r\nActivity (uV),Min.,Max.,Mean\r\n,150,,\r\n");
}

TEST(DetailTables, AChannelNotRecordedHasNoRowsAndNoFragments) {
    // Nothing is read for either channel. What separates them is the flag of the channels
    // recorded: A gives no row at all, B gives its row with empty figures.
    const OpenSessionReads reads;
    const DetailTables tables = OpenSessionTables(reads, {false, true}, report_test::EnglishDetailTexts());
    EXPECT_TRUE(tables.channels[CHANNEL_A].empty());
    for (Layout layout : {Layout::Text, Layout::Csv, Layout::Html})
        EXPECT_TRUE(Text(tables.channelFragments[CHANNEL_A], layout).empty());
    EXPECT_EQ(tables.channels[CHANNEL_B], (Rows{{"", "Open session", "", "", ""}}));
}

}  // namespace
