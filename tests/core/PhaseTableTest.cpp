// The phase statistics table: a row per session, phase and recorded channel.
#include "sessions/PhaseTable.h"

#include "tests/support/ReportFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using details::PhaseReads;
using details::StatisticsReads;
using report_test::EnglishSummaryTexts;
using summary::ClientNameColumn;
using summary::SummarySession;

// Record 0 of a channel is its main record and record 1 its rest record. Channel B never gets a
// rest record here, and without b its main record is empty too.
PhaseReads Phase(std::int32_t kind, StatisticsReads a, StatisticsReads aRest, StatisticsReads b = {}) {
    PhaseReads p;
    p.kind = kind;
    p.records[details::CHANNEL_A][0] = a;
    p.records[details::CHANNEL_A][1] = aRest;
    p.records[details::CHANNEL_B][0] = b;
    return p;
}

// A session of three phases on the channels given; the second a work/rest phase.
SummarySession Session(details::ChannelsShown channels) {
    SummarySession s;
    // Day 46000.5 is noon on 9 December 2025, the time that opens every expected row.
    s.start = 46000.5;
    s.cells[summary::INITIALS] = "AM";
    s.cells[summary::CLIENT_ID] = "12";
    // Holds both a semicolon and quotes, so the cell is quoted in the comma style and in the
    // semicolon style alike.
    s.cells[summary::SCRIPT] = "Knee; \"left\"";
    s.clientName = "Berg, Anna";
    s.channels = channels;
    // The nines are a rest record on a phase that is not work/rest, so they must not show up in
    // any row. 20.26 checks the rounding to 20.3, and the missing values must become empty cells,
    // not zeros.
    s.phases = std::vector<PhaseReads>{
        Phase(PHASE_PRE_BASELINE, {1.0f, 5.0f, 2.5f, 0.5f}, {9.0f, 9.0f, 9.0f, 9.0f}, {2.0f, 6.0f, 3.0f, 1.0f}),
        Phase(PHASE_WORK_REST, {1.0f, 40.0f, 20.26f, 2.0f}, {0.5f, 6.0f, 3.0f, std::nullopt}),
        Phase(PHASE_ENDURANCE, {std::nullopt, 30.0f, std::nullopt, std::nullopt}, {})};
    s.activities = {"Pre-Baseline", "Work/Rest 10 x", "Endurance"};
    return s;
}

// Expects every line to end in \r\n. For "a\r\nb\r\n" the starts are 0 and 3, and the next, 6, is
// the size, so the final break adds no empty line.
std::vector<std::string> Lines(const std::string& doc) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < doc.size();) {
        const std::size_t end = doc.find("\r\n", at);
        lines.push_back(doc.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(PhaseTable, ARowPerPhaseAndRecordedChannelItsRestRecordOnlyAWorkRestPhases) {
    // The heading starts with the UTF-8 byte order mark. It comes from a call of its own, so the
    // rows below are compared without it.
    const std::string heading = phases::PhaseCsvStart(EnglishSummaryTexts(), {}, ClientNameColumn::With);
    EXPECT_EQ(heading, "\xEF\xBB\xBF" "Date and Time,Initials,ID,Client Name,Script / Open Session,Phase,Activity,Channel,"
                       "Min. (uV),Max. (uV),Mean (uV),S.Dev (uV),Rest Min. (uV),Rest Max. (uV),Rest Mean (uV),"
                       "Rest S.Dev (uV)\r\n");
    EXPECT_EQ(Lines(phases::PhaseCsvRows(Session({true, false}), EnglishSummaryTexts(), {}, ClientNameColumn::With)),
              (std::vector<std::string>{
                  "2025-12-09 12:00:00,AM,12,\"Berg, Anna\",\"Knee; \"\"left\"\"\",1,Pre-Baseline,Channel A,1.0,5.0,2.5,0.5,,,,",
                  "2025-12-09 12:00:00,AM,12,\"Berg, Anna\",\"Knee; \"\"left\"\"\",2,Work/Rest 10 x,Channel A,1.0,40.0,20.3,2.0,"
                  "0.5,6.0,3.0,",
                  "2025-12-09 12:00:00,AM,12,\"Berg, Anna\",\"Knee; \"\"left\"\"\",3,Endurance,Channel A,,30.0,,,,,,",
              }));
    // Both channels, in a French user's style and without the client's name.
    const std::vector<std::string> rows =
        Lines(phases::PhaseCsvRows(Session({true, true}), EnglishSummaryTexts(), csv::Style{";", ","}));
    // Three phases on two channels give six rows, ordered by phase and then by channel: rows 2 and
    // 3 are the second phase on A and B.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], "2025-12-09 12:00:00;AM;12;\"Knee; \"\"left\"\"\";1;Pre-Baseline;Channel A;1,0;5,0;2,5;0,5;;;;");
    EXPECT_EQ(rows[1], "2025-12-09 12:00:00;AM;12;\"Knee; \"\"left\"\"\";1;Pre-Baseline;Channel B;2,0;6,0;3,0;1,0;;;;");
    // Channel B has no values in this phase but still gets its row, with eight empty cells. The
    // search for ;2; cannot stop at the client's ID, which reads ;12; in the row.
    EXPECT_EQ(rows[3].substr(rows[3].find(";2;")), ";2;Work/Rest 10 x;Channel B;;;;;;;;");
    // Channel B alone.
    EXPECT_EQ(Lines(phases::PhaseCsvRows(Session({false, true}), EnglishSummaryTexts(), {})).size(), 3u);
}

// Both cases expect an empty text, not a blank line or a row of empty cells.
TEST(PhaseTable, ASessionWithoutPhasesHasNoRow) {
    SummarySession open = Session({true, false});
    // The open session does have statistics, but without a list of phases they make no row in this
    // table.
    open.phases.reset();
    open.open = details::OpenSessionReads{{StatisticsReads{1.0f, 32.9f, 7.5f, std::nullopt}}};
    EXPECT_EQ(phases::PhaseCsvRows(open, EnglishSummaryTexts(), {}), "");
    SummarySession none = Session({false, false});  // no channel recorded
    EXPECT_EQ(phases::PhaseCsvRows(none, EnglishSummaryTexts(), {}), "");
}

}  // namespace
