// The summary of many sessions, one row each: the session list's cells and each
// channel's work and rest figures (the phases' statistics are the phase table's). Its
// columns are defined here once, for every view and document of the summary; the CSV
// document is in the style of the user's spreadsheet (csv::Style), its numbers (the
// figures, the client ID) never marked as texts, its date and duration as a spreadsheet
// reads them. Portable: no Windows header; the texts of the language are passed in.
#pragma once

#include "report/CsvCells.h"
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
    std::optional<double> start;     // OLE automation date, which orders the summary
    std::optional<float> duration;   // seconds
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
// rest mean. The work figures take the work records: the work/rest phases' work
// records, the fast flicks' and the endurance phases'; the mean is the mean of their
// means, the maximum the largest maximum. An open session's own statistics are its work
// figures.
enum class ColumnKind { ListCell, ClientName, WorkMean, WorkMax, RestMean };
struct Column {
    ColumnKind kind;
    std::size_t index = 0;    // the ListCell's
    std::size_t channel = 0;  // details::CHANNEL_A or CHANNEL_B
};
// Whether the summary has a column of the client's name (ColumnKind::ClientName, after
// the client ID): only the history's summary, whose clients have names.
enum class ClientNameColumn { Without, With };
std::vector<Column> Columns(ClientNameColumn clientName = ClientNameColumn::Without);

// The texts of the language the headings and the activities take.
struct SummaryTexts {
    std::array<std::string, LIST_CELLS> listHeadings;  // IDS_COL_DATE_TIME, _DURATION, _INITIALS, _ID, _TYPE, _SCRIPT, _DEVICE_SN
    std::string work, rest;                            // IDS_WORK, IDS_REST
    std::string clientName;                            // the ClientName column's heading
    std::string phase, channel;                        // the phase table's headings (IDS_COL_PHASE, IDS_COL_CHANNEL)
    report::ReportTexts report;                        // channels, statistics and activity
};

// "Date and Time", "Channel A Work Mean (uV)".
std::string Heading(const Column& column, const SummaryTexts& texts);
// A channel's work or rest figure (WorkMean, WorkMax, RestMean) named as its heading
// names it, without the unit: "Channel A Work Mean".
std::string FigureName(const Column& column, const SummaryTexts& texts);

// A cell: a text, or a number (a statistic with one decimal, a client ID the list wrote
// as a number); empty where the session has no such value. The date is ISO 8601
// ("2026-11-26 11:34:47") and the duration h:mm:ss, as a spreadsheet reads them.
struct Cell {
    std::string value;
    bool number = false;
};
Cell CellOf(const SummarySession& session, const Column& column);
// The cell as the CSV document of that style writes it.
std::string CsvCell(const Cell& cell, const csv::Style& style);
// "Channel A" or "Channel B".
const std::string& ChannelCaption(std::size_t channel, const SummaryTexts& texts);

// The CSV document, UTF-8, written piece by piece so that no more than a row is held:
// its start (the byte-order mark and the heading row), then one row per session.
std::string SummaryCsvStart(const SummaryTexts& texts, const csv::Style& style,
                            ClientNameColumn clientName = ClientNameColumn::Without);
std::string SummaryCsvRow(const SummarySession& session, const csv::Style& style,
                          ClientNameColumn clientName = ClientNameColumn::Without);

}  // namespace summary
