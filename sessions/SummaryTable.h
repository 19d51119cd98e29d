// The summary of many sessions, one row each: the session list's cells, each channel's
// work and rest figures, then every phase's statistics. Its columns are defined here
// once, for every view and document of the summary; the CSV document follows the report
// CSV's cell rules, its numbers (the figures, the client ID) never marked as texts.
// Portable: no Windows header; the texts of the language are passed in.
#pragma once

#include "sessions/DetailTables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace summary {

// The session list's cells the summary shows, in its order.
enum ListCell : std::size_t { DATE, DURATION, INITIALS, CLIENT_ID, TYPE, SCRIPT, SERIAL, LIST_CELLS };

// One session as the summary takes it: the list's cells as the session list shows them,
// and the details' reads (a script's phases, or an open session's statistics; neither for
// a session whose details are not shown).
struct SummarySession {
    std::optional<double> start;  // OLE automation date, which orders the summary
    std::array<std::string, LIST_CELLS> cells;
    details::ChannelsShown channels{};
    std::optional<std::vector<details::PhaseReads>> phases;
    std::optional<details::OpenSessionReads> open;
    std::vector<std::string> activities;  // each phase's, as the details' script list names it (Activities)
    std::string clientName;               // the ClientName column's; empty: none remembered
};

// The activity of each phase as the details' script list shows it.
std::vector<std::string> Activities(const std::vector<details::PhaseReads>& phases, const details::ChannelsShown& channels,
                                    const details::DetailTexts& texts);

// The sessions, the newest start first; sessions of the same start, and those without
// one (last), keep their order. (Which sessions are one is the caller's: the records'.)
std::vector<SummarySession> NewestFirst(std::vector<SummarySession> sessions);
// The order NewestFirst sorts by: whether start a comes before start b (the newer
// first, none last); a stable sort by it keeps equal starts in their order.
bool NewerStart(const std::optional<double>& a, const std::optional<double>& b);

// A channel's work figures (the WorkMean, WorkMax and RestMean columns' values, as the
// rules below take them); nothing where the session has none.
struct WorkFigures {
    std::optional<float> workMean, workMax, restMean;
};
// The figures of channel from the details' reads: a script's phases, or an open
// session's statistics (neither: none); nothing for a channel not recorded.
WorkFigures WorkFiguresOf(const details::ChannelsShown& channels, const std::vector<details::PhaseReads>* phases,
                          const details::OpenSessionReads* open, std::size_t channel);
WorkFigures WorkFiguresOf(const SummarySession& session, std::size_t channel);

// The kinds of column, left to right: the list's cells (the client's name after the ID
// when the summary has it); per channel (A, B) the work mean, the work maximum and the
// rest mean; then per phase its activity and per channel its statistics record (a
// work/rest phase's work record) and the rest record of a work/rest phase. The work
// figures take the work records: the work/rest phases' work records, the fast flicks' and
// the endurance phases'; the mean is the mean of their means, the maximum the largest
// maximum. An open session's own statistics are its work figures.
enum class ColumnKind {
    ListCell,
    ClientName,
    WorkMean, WorkMax, RestMean,
    PhaseActivity,
    PhaseMin, PhaseMax, PhaseMean, PhaseSdev,
    PhaseRestMin, PhaseRestMax, PhaseRestMean, PhaseRestSdev,
};
struct Column {
    ColumnKind kind;
    std::size_t index = 0;    // the ListCell's, or the phase's from 0
    std::size_t channel = 0;  // details::CHANNEL_A or CHANNEL_B
};
// Whether the summary has a column of the client's name (ColumnKind::ClientName, after
// the client ID): only the history's summary, whose clients have names.
enum class ClientNameColumn { Without, With };
// The columns of a summary whose longest script has nPhases phases.
std::vector<Column> Columns(std::size_t nPhases, ClientNameColumn clientName = ClientNameColumn::Without);

// The texts of the language the headings and the activities take.
struct SummaryTexts {
    std::array<std::string, LIST_CELLS> listHeadings;  // IDS_COL_DATE_TIME, _DURATION, _INITIALS, _ID, _TYPE, _SCRIPT, _DEVICE_SN
    std::string work, rest;                            // IDS_WORK, IDS_REST
    std::string clientName;                            // the ClientName column's heading
    report::ReportTexts report;                        // channels, statistics and activity
};

// "Channel A Work Mean (uV)", "2. Activity", "2. Channel B Rest S.Dev (uV)".
std::string Heading(const Column& column, const SummaryTexts& texts);
// A channel's work or rest figure (WorkMean, WorkMax, RestMean) named as its heading
// names it, without the unit: "Channel A Work Mean".
std::string FigureName(const Column& column, const SummaryTexts& texts);

// A cell: a text, or a number (a statistic with one decimal, a client ID the list wrote
// as a number); empty where the session has no such value.
struct Cell {
    std::string value;
    bool number = false;
};
Cell CellOf(const SummarySession& session, const Column& column);

// The CSV document: UTF-8 with a byte-order mark, a heading row, then one row per session
// in the order given, CRLF line ends (RFC 4180).
std::string SummaryCsv(const std::vector<SummarySession>& sessions, const SummaryTexts& texts,
                       ClientNameColumn clientName = ClientNameColumn::Without);

}  // namespace summary
