// The summary's columns, order and figures from plain session records.
#include "sessions/SummaryTable.h"

#include "tests/support/ReportFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace summary;
using details::PhaseReads;
using details::StatisticsReads;

namespace {

// The seven list headings stand in the order of the list's columns, so their indexes are also the
// first seven indexes of the summary's columns. The client name heading is left unset here; the
// test that asks for that column sets it itself.
SummaryTexts Texts() {
    SummaryTexts t;
    t.listHeadings = {"Date and Time", "Duration", "Initials", "ID", "Type", "Script / Open Session", "Device S/N"};
    t.work = "Work";
    t.rest = "Rest";
    t.report = report_test::EnglishTexts();
    return t;
}

// The start is a day number whose fraction is the time of day: the CSV test writes 46000.5 as noon
// on 2025-12-09. The initials double as a label by which a test can recognise the session after
// sorting.
SummarySession WithStart(std::optional<double> start, const char* initials) {
    SummarySession s;
    s.start = start;
    s.cells[INITIALS] = initials;
    return s;
}

// Fills channel A only, with the work record at index 0 and the rest record at index 1. Without a
// rest argument the rest record holds no reads, as for a phase that has no rest.
PhaseReads Phase(std::int32_t kind, StatisticsReads work, StatisticsReads rest = {}) {
    PhaseReads p;
    p.kind = kind;
    p.records[details::CHANNEL_A][0] = work;
    p.records[details::CHANNEL_A][1] = rest;
    return p;
}

std::string Cell(const SummarySession& s, ColumnKind kind, std::size_t phase = 0, std::size_t channel = 0) {
    return CellOf(s, {kind, phase, channel}).value;
}

// Sessions of equal start must keep the order they came in: "c" stays before "c again" (both
// 46100) and "a" before "d" (both 46000). A sort that isn't stable could swap them.
TEST(SummaryTable, NewestFirstThoseWithoutAStartLast) {
    const std::vector<SummarySession> sessions = {WithStart(46000, "a"), WithStart(std::nullopt, "b"),
                                                  WithStart(46100, "c"), WithStart(46000, "d"),
                                                  WithStart(46100, "c again")};
    std::vector<std::string> order;
    for (const SummarySession& s : NewestFirst(sessions))
        order.push_back(s.cells[INITIALS]);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "c again", "a", "d", "b"}));
}

TEST(SummaryTable, TheColumnsAndTheirHeadings) {
    const std::vector<Column> columns = Columns();
    // Seven list columns are followed by three figures (work mean, work maximum, rest mean) for
    // each of two channels.
    ASSERT_EQ(columns.size(), 7u + 6u);  // the phases' statistics are the phase table's
    const SummaryTexts t = Texts();
    // A figure's index is 7 plus 3 per channel plus its place among the three, so channel B's rest
    // mean is 7 + 3 + 2 = 12.
    const std::pair<std::size_t, const char*> headings[] = {
        {0, "Date and Time"}, {6, "Device S/N"}, {7, "Channel A Work Mean (uV)"}, {8, "Channel A Work Max. (uV)"},
        {9, "Channel A Rest Mean (uV)"}, {12, "Channel B Rest Mean (uV)"}};
    for (const auto& [index, heading] : headings)
        EXPECT_EQ(Heading(columns[index], t), heading) << index;
    // The chart's legend names the figures so, without the unit.
    EXPECT_EQ(FigureName(columns[8], t), "Channel A Work Max.");
    EXPECT_EQ(FigureName(columns[12], t), "Channel B Rest Mean");
}

TEST(SummaryTable, WorkFiguresTakeTheWorkRecordsAndRestTheWorkRestPhasesRestRecords) {
    SummarySession s = WithStart(46000, "a");
    s.channels = {true, false};
    // The work mean averages the work means that were read outside the baseline: (20 + 11) / 2 =
    // 15.5. With the baseline's 50 it would be 27.0. The work maximum is the largest of 40, 45.5
    // and 30, so a phase without a mean still counts there. The rest mean comes from the Work/Rest
    // phase alone.
    s.phases = std::vector<PhaseReads>{
        Phase(PHASE_PRE_BASELINE, {1.0f, 99.0f, 50.0f, 1.0f}),  // no work: its maximum is not the work's
        Phase(PHASE_WORK_REST, {1.0f, 40.0f, 20.0f, 2.0f}, {0.5f, 6.0f, 3.0f, 1.0f}),
        Phase(PHASE_FAST_FLICKS, {1.0f, 45.5f, 11.0f, 2.0f}),
        Phase(PHASE_ENDURANCE, {1.0f, 30.0f, std::nullopt, std::nullopt}),  // no mean read: not in the mean
        PhaseReads{}};
    EXPECT_EQ(Cell(s, ColumnKind::WorkMean), "15.5");
    EXPECT_EQ(Cell(s, ColumnKind::WorkMax), "45.5");
    EXPECT_EQ(Cell(s, ColumnKind::RestMean), "3.0");
    EXPECT_EQ(Cell(s, ColumnKind::WorkMean, 0, details::CHANNEL_B), "");  // not recorded
    // The flag tells figures from texts. For a ListCell column the second member is the index of
    // the list's cell, not a phase.
    EXPECT_TRUE(CellOf(s, {ColumnKind::WorkMax}).number);
    EXPECT_FALSE(CellOf(s, {ColumnKind::ListCell, INITIALS}).number);

    SummarySession open = WithStart(46000, "o");
    open.channels = {true, false};
    // An open session has a single record per channel, whose mean and maximum become the work
    // figures unchanged. It has no rest record, so the rest mean stays empty rather than 0.0.
    open.open = details::OpenSessionReads{{StatisticsReads{1.0f, 32.9f, 7.5f, std::nullopt}}};
    EXPECT_EQ(Cell(open, ColumnKind::WorkMean), "7.5");
    EXPECT_EQ(Cell(open, ColumnKind::WorkMax), "32.9");
    EXPECT_EQ(Cell(open, ColumnKind::RestMean), "");
}

// The document in a style, one row after its start.
std::string SummaryCsv(const SummarySession& s, const SummaryTexts& t, const csv::Style& style = {},
                       ClientNameColumn clientName = ClientNameColumn::Without) {
    // Both calls must get the same style and the same choice of client name column, or the row's
    // cells would no longer stand under their headings.
    return SummaryCsvStart(t, style, clientName) + SummaryCsvRow(s, style, clientName);
}

TEST(SummaryTable, TheCsvDocumentMarksFormulasQuotesSeparatorsAndEndsLinesWithCrLf) {
    SummarySession s = WithStart(46000.5, "=1+2");
    // The fraction of a second is dropped, not rounded: 870.9 s is written as 0:14:30.
    s.duration = 870.9f;
    s.cells[SCRIPT] = "Knee, \"left\"";
    s.channels = {true, false};
    s.open = details::OpenSessionReads{{StatisticsReads{-1.0f, 2.0f, -0.5f, std::nullopt}}};
    const std::string doc = SummaryCsv(s, Texts());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The literal is split after the byte order mark because the D and a of "Date" are hex digits
    // and would be taken into the escape.
    ASSERT_EQ(doc.rfind("\xEF\xBB\xBF" "Date and Time,Duration,", 0), 0u);
    // The text after the first line end is the session's row. The initials get an apostrophe
    // because they begin with an equals sign, while the negative mean -0.5 is a number and gets
    // none. The empty cells at the end are channel A's rest mean and channel B's three figures.
    EXPECT_EQ(doc.substr(doc.find("\r\n") + 2),
              "2025-12-09 12:00:00,0:14:30,'=1+2,,,\"Knee, \"\"left\"\"\",,-0.5,2.0,,,,\r\n");
    // In a French user's style: semicolons, decimal commas, the comma no longer quoted.
    const std::string french = SummaryCsv(s, Texts(), csv::Style{";", ","});
    // The script's name stays quoted in this style too, since it contains quotation marks, which
    // are doubled inside the quotes.
    ASSERT_EQ(french.rfind("\xEF\xBB\xBF" "Date and Time;Duration;", 0), 0u);
    EXPECT_EQ(french.substr(french.find("\r\n") + 2),
              "2025-12-09 12:00:00;0:14:30;'=1+2;;;\"Knee, \"\"left\"\"\";;-0,5;2,0;;;;\r\n");
    // No start or duration: empty cells, not the list's placeholders.
    SummarySession none = WithStart(std::nullopt, "AM");
    none.cells[DATE] = "????????????";
    none.cells[DURATION] = "????????";
    const std::string row = SummaryCsvRow(none, {});
    EXPECT_EQ(row.rfind(",,AM,", 0), 0u) << row;
}

// The initials and the ID hold the same "-5" in the first case, yet only the initials get the
// apostrophe: the column decides, not the characters. The ID is written as the list has it, so
// "07" keeps its zero.
TEST(SummaryTable, AClientIdTheListWroteIsANumberCellWhileATextOfTheSameLooksKeepsItsMark) {
    const struct {
        const char* id;
        const char* row;
    } cases[] = {
        {"-5", ",,'-5,-5,,,,,,,,,\r\n"},
        {"07", ",,'-5,07,,,,,,,,,\r\n"},
        {"??", ",,'-5,??,,,,,,,,,\r\n"},  // the placeholder of an ID not read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SummarySession s = WithStart(std::nullopt, "-5");
        s.cells[CLIENT_ID] = c.id;
        EXPECT_EQ(SummaryCsvRow(s, {}), c.row);
    }
}

TEST(SummaryTable, TheClientNameColumnFollowsTheClientIdOnlyWhenAskedFor) {
    SummarySession s = WithStart(std::nullopt, "AM");
    s.cells[CLIENT_ID] = "12";
    s.cells[TYPE] = "EMG Biofeedback";
    s.clientName = "=Berg, Anna";
    SummaryTexts t = Texts();
    t.clientName = "Client name";
    const std::string with = SummaryCsv(s, t, {}, ClientNameColumn::With);
    // The name gets both treatments: the apostrophe against a formula goes inside the quotes that
    // its comma calls for. The column makes fourteen cells, so eight empty ones follow the type:
    // script, device and six figures.
    EXPECT_EQ(with, "\xEF\xBB\xBF" "Date and Time,Duration,Initials,ID,Client name,Type,Script / Open Session,"
                    "Device S/N,Channel A Work Mean (uV),Channel A Work Max. (uV),Channel A Rest Mean (uV),"
                    "Channel B Work Mean (uV),Channel B Work Max. (uV),Channel B Rest Mean (uV)\r\n"
                    ",,AM,12,\"'=Berg, Anna\",EMG Biofeedback,,,,,,,,\r\n");
    const std::string without = SummaryCsv(s, t);
    EXPECT_EQ(without.find("Client name"), std::string::npos);
    // The leading line end ties the match to the start of the row, which shows that the type
    // directly follows the ID.
    EXPECT_NE(without.find("\r\n,,AM,12,EMG Biofeedback,"), std::string::npos);
}

}  // namespace
