/*
 * Builds the CSV text in two functions whose columns must agree. Heading row and data rows both
 * start with SessionColumns, then add phase, activity, channel and two groups of statistics, so a
 * change of order in one needs the same in the other. One document needs the same style and client
 * name choice throughout.
 */
#include "sessions/PhaseTable.h"

#include "sessions/DetailFormats.h"

#include <vector>

namespace phases {
namespace {

using summary::Column;
using summary::ColumnKind;

// The summary's cells a row starts with: date, client, script.
std::vector<Column> SessionColumns(summary::ClientNameColumn clientName) {
    std::vector<Column> columns = {{ColumnKind::ListCell, summary::DATE},
                                   {ColumnKind::ListCell, summary::INITIALS},
                                   {ColumnKind::ListCell, summary::CLIENT_ID}};
    // The name goes in before the script and moves every later column by one: 15 headings without
    // it, 16 with it.
    if (clientName == summary::ClientNameColumn::With)
        columns.push_back({ColumnKind::ClientName});
    columns.push_back({ColumnKind::ListCell, summary::SCRIPT});
    return columns;
}

std::string Statistic(const std::optional<float>& v, const csv::Style& style) {
    return csv::NumberCell(v ? FormatStatisticOneDecimal(*v) : std::string(), style);
}

}  // namespace

std::string PhaseCsvStart(const summary::SummaryTexts& t, const csv::Style& style, summary::ClientNameColumn clientName) {
    std::vector<std::string> cells;
    for (const Column& c : SessionColumns(clientName))
        cells.push_back(csv::TextCell(summary::Heading(c, t), style));
    for (const std::string* heading : {&t.phase, &t.report.activity, &t.channel})
        cells.push_back(csv::TextCell(*heading, style));
    // The empty prefix gives the first four headings, the rest text the next four: Min (uV), then
    // Rest Min (uV), if those are the texts.
    for (const std::string& prefix : {std::string(), t.rest + " "})
        for (const std::string* statistic : {&t.report.min, &t.report.max, &t.report.mean, &t.report.sdev})
            cells.push_back(csv::TextCell(prefix + *statistic + " (uV)", style));
    return std::string(csv::kByteOrderMark) + csv::Line(cells, style);
}

std::string PhaseCsvRows(const summary::SummarySession& s, const summary::SummaryTexts& t, const csv::Style& style,
                         summary::ClientNameColumn clientName) {
    if (!s.phases)
        return std::string();
    std::vector<std::string> session;
    for (const Column& c : SessionColumns(clientName))
        session.push_back(summary::CsvCell(summary::CellOf(s, c), style));
    std::string rows;
    for (std::size_t p = 0; p < s.phases->size(); ++p) {
        const details::PhaseReads& phase = (*s.phases)[p];
        for (std::size_t ch = 0; ch < details::CHANNELS; ++ch) {
            // Two phases give four rows with both channels recorded, two rows with one.
            if (!s.channels[ch])
                continue;
            std::vector<std::string> cells = session;
            cells.push_back(csv::NumberCell(std::to_string(p + 1), style));
            // The activities can be fewer than the phases; a phase past their end gets an empty
            // text.
            cells.push_back(csv::TextCell(p < s.activities.size() ? s.activities[p] : std::string(), style));
            cells.push_back(csv::TextCell(summary::ChannelCaption(ch, t), style));
            const bool withRest = phase.kind == PHASE_WORK_REST;
            // Record 1 counts for work/rest phases alone; for other kinds empty cells keep the row
            // as long as the heading.
            for (std::size_t record = 0; record < 2; ++record)
                for (const std::optional<float>& v : phase.records[ch][record])
                    cells.push_back(record == 0 || withRest ? Statistic(v, style) : std::string());
            rows += csv::Line(cells, style);
        }
    }
    return rows;
}

}  // namespace phases
