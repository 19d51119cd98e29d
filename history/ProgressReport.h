// The progress report: one HTML page of one client's sessions over a period, to hand
// out: the clinic, the client, the period and the report's date, the clinician's notes, a
// summary of each recorded channel, the progress chart in two panels as inline SVG (the
// work figures, the rest mean on an axis of its own) and the table of the sessions.
// Print-ready (A4), no script, every value escaped. Portable: no Windows header; texts,
// dates and numbers passed in as the interface language writes them.
#pragma once

#include "history/ProgressChart.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace history {

struct ProgressReportTexts {
    std::string title;           // "Progress report"
    std::string clientLabel;     // "Client"
    std::string idLabel;         // "ID"
    std::string initialsLabel;   // "Initials"
    std::string periodLabel;     // "Period"
    std::string reportDateLabel; // "Report date"
    std::string sessionsLabel;   // "Sessions"
    std::string notesLabel;      // "Notes"
    std::string summaryHeading;  // "Progress summary"
    std::string firstLabel, latestLabel, changeLabel, bestLabel;  // the summary's columns
    std::string bestNote;        // what "best" means
    std::string workPanel, restPanel;  // the chart's panels' titles
    std::array<std::string, 2> channels;  // "Channel A", "Channel B"
    std::array<std::string, 3> measures;  // by chart::Measure: "Work Mean", "Work Max", "Rest Mean"
};

// How a column of the sessions' table is shown.
enum class ColumnRule {
    Always,
    HeadingWhenConstant,  // one value in every row: said once above the table instead
    LeftOutWhenEmpty,     // no value in any row (a channel not recorded): left out
};
// How its cells are laid out: a text wraps between words, a date or a number never.
enum class CellKind { Text, NoWrap, Number };
struct ReportColumn {
    std::string heading;  // "Work Mean"
    std::string group;    // a heading over the columns of a group, "Channel A (uV)"; none when empty
    ColumnRule rule = ColumnRule::Always;
    CellKind kind = CellKind::Text;
};

struct ProgressReportContent {
    std::string lang;        // the interface language's tag, "fr"
    std::string clinic;      // the clinic's information, lines split by "\r\n" or "\n"
    std::string clientName;  // empty when none is known
    std::string clientId, initials;
    std::string period;      // "1 oct. 2026 - 18 déc. 2026"
    std::string reportDate;
    std::string notes;       // the clinician's, lines as the clinic's
    chart::ChartInput chart; // the client's series; the report splits them into its panels
    std::vector<ReportColumn> columns;
    // The sessions' table: how many rows, and the cells of one (a cell per column), asked
    // for again each time the page needs them, so that the rows are never held at once.
    std::size_t rowCount = 0;
    std::function<std::vector<std::string>(std::size_t row)> rowCells;
    // Called before each row of the table is written, to tell the writing's progress (it
    // may throw to stop the writing); none when empty.
    std::function<void(std::size_t row)> writingRow;
};

// Where the page goes, piece by piece.
using ReportSink = std::function<void(std::string_view)>;

void WriteProgressReport(const ProgressReportTexts& texts, const ProgressReportContent& content, const ReportSink& sink);

}  // namespace history
