/*
 * Turns sessions into the columns, cells and CSV lines of the summary. Columns fixes the sequence
 * once; the heading row and each session's row walk that same sequence, so cells stand under their
 * headings only if both are asked for with the same ClientNameColumn. CellOf works out a figure
 * from the session's reads whenever it is called, by way of WorkFiguresOf, and CsvCell then writes
 * it as a number or a text. No state is shared between calls.
 */
#include "sessions/SummaryTable.h"

#include "report/ReportLayout.h"
#include "sessions/DetailFormats.h"
#include "sessions/ListFormats.h"

#include <algorithm>

namespace summary {
namespace {

using details::CHANNELS;
using details::PhaseReads;
using details::StatisticsReads;

// Used directly as indexes into a StatisticsReads record, so the order has to stay that of the
// stored statistics.
enum Statistic : std::size_t { MIN, MAX, MEAN, SDEV };

// The records a phase's work figures take: its work record, or its only one.
bool IsWorkPhase(const PhaseReads& p) {
    return p.kind == PHASE_WORK_REST || p.kind == PHASE_FAST_FLICKS || p.kind == PHASE_ENDURANCE;
}

// The mean of the means of the channel's work records, or of its work/rest rest records,
// and the largest of their maxima (the first of equal ones); nothing where none was read.
struct RecordFigures {
    std::optional<float> mean, max;
};
// Two work records with means 4.0 and 6.0 and maxima 9.0 and 12.0 give a mean of 5.0 and a maximum
// of 12.0. Each record weighs the same, however long its phase lasted. A record without a mean is
// left out of both the sum and the divisor, but its maximum still counts.
RecordFigures RecordFiguresOf(const std::vector<PhaseReads>& phases, std::size_t ch, bool rest) {
    double sum = 0;
    std::size_t means = 0;
    std::optional<float> max;
    for (const PhaseReads& p : phases) {
        if (!(rest ? p.kind == PHASE_WORK_REST : IsWorkPhase(p)))
            continue;
        // Record 1 is the rest record, which is read for work/rest phases only; work figures read
        // record 0.
        const StatisticsReads& record = p.records[ch][rest ? 1 : 0];
        if (record[MEAN]) {
            sum += *record[MEAN];
            ++means;
        }
        if (record[MAX] && (!max || *max < *record[MAX]))
            max = record[MAX];
    }
    return {means != 0 ? std::optional(static_cast<float>(sum / static_cast<double>(means))) : std::nullopt, max};
}

// The client ID cell: a number as the list formats it ("-5", "07"), or its placeholder.
bool IsWholeNumber(const std::string& text) {
    // The text needs at least one digit after an optional minus sign, so "-" and the empty text
    // are not numbers.
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

// A missing figure is an empty value that is still marked as a number.
Cell Number(const std::optional<float>& v) { return {v ? FormatStatisticOneDecimal(*v) : std::string(), true}; }

// Date and duration are formatted here from the raw values, not taken from s.cells, whose texts
// are in the session list's own form. The index must be below LIST_CELLS.
Cell ListCellOf(const SummarySession& s, std::size_t index) {
    switch (index) {
    case DATE: return {s.start ? FormatIsoDateTime(*s.start) : std::string(), false};
    case DURATION: return {s.duration ? FormatHoursMinutesSeconds(*s.duration) : std::string(), false};
    case CLIENT_ID: return {s.cells[index], IsWholeNumber(s.cells[index])};
    default: return {s.cells[index], false};
    }
}

}  // namespace

const std::string& ChannelCaption(std::size_t ch, const SummaryTexts& t) {
    return ch == details::CHANNEL_A ? t.report.channelA : t.report.channelB;
}

// Two missing starts compare false both ways, so they count as equal, as a sort's ordering
// requires.
bool NewerStart(const std::optional<double>& a, const std::optional<double>& b) { return a && (!b || *a > *b); }

WorkFigures WorkFiguresOf(const details::ChannelsShown& channels, const std::vector<PhaseReads>* phases,
                          const details::OpenSessionReads* open, std::size_t channel) {
    if (!channels[channel])
        return {};
    // The open session's statistics win if phases are given too; they have no rest part, so
    // restMean stays empty.
    if (open) {
        const StatisticsReads& record = open->records[channel];
        return {record[MEAN], record[MAX], std::nullopt};
    }
    if (!phases)
        return {};
    const RecordFigures work = RecordFiguresOf(*phases, channel, false);
    return {work.mean, work.max, RecordFiguresOf(*phases, channel, true).mean};
}

WorkFigures WorkFiguresOf(const SummarySession& s, std::size_t channel) {
    // The pointers lead into s and are used only during the call.
    return WorkFiguresOf(s.channels, s.phases ? &*s.phases : nullptr, s.open ? &*s.open : nullptr, channel);
}

std::vector<SummarySession> NewestFirst(std::vector<SummarySession> sessions) {
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const SummarySession& a, const SummarySession& b) { return NewerStart(a.start, b.start); });
    return sessions;
}

std::vector<std::string> Activities(const std::vector<details::PhaseReads>& phases, const details::ChannelsShown& channels,
                                    const details::DetailTexts& texts) {
    std::vector<std::string> activities;
    // The second cell of a script row is the phase's activity.
    for (const details::Row& row : details::ScriptSessionTables(phases, channels, texts).script)
        activities.push_back(row[1]);
    return activities;
}

std::vector<Column> Columns(ClientNameColumn clientName) {
    // Seven list cells come first, then three figures per channel: 13 columns for two channels, or
    // 14 with the client's name.
    std::vector<Column> columns;
    for (std::size_t i = 0; i < LIST_CELLS; ++i) {
        columns.push_back({ColumnKind::ListCell, i});
        if (i == CLIENT_ID && clientName == ClientNameColumn::With)
            columns.push_back({ColumnKind::ClientName});
    }
    for (std::size_t ch = 0; ch < CHANNELS; ++ch)
        for (ColumnKind kind : {ColumnKind::WorkMean, ColumnKind::WorkMax, ColumnKind::RestMean})
            columns.push_back({kind, 0, ch});
    return columns;
}

std::string Heading(const Column& c, const SummaryTexts& t) {
    switch (c.kind) {
    case ColumnKind::ListCell: return t.listHeadings[c.index];
    case ColumnKind::ClientName: return t.clientName;
    default: return FigureName(c, t) + " (uV)";
    }
}

// Meant for the three figure kinds: any kind but RestMean is named as work, and any kind but
// WorkMax as a mean.
std::string FigureName(const Column& c, const SummaryTexts& t) {
    const std::string& phase = c.kind == ColumnKind::RestMean ? t.rest : t.work;
    const std::string& measure = c.kind == ColumnKind::WorkMax ? t.report.max : t.report.mean;
    return ChannelCaption(c.channel, t) + " " + phase + " " + measure;
}

Cell CellOf(const SummarySession& s, const Column& c) {
    switch (c.kind) {
    case ColumnKind::ListCell: return ListCellOf(s, c.index);
    case ColumnKind::ClientName: return {s.clientName, false};
    case ColumnKind::WorkMean: return Number(WorkFiguresOf(s, c.channel).workMean);
    case ColumnKind::WorkMax: return Number(WorkFiguresOf(s, c.channel).workMax);
    case ColumnKind::RestMean: return Number(WorkFiguresOf(s, c.channel).restMean);
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::string CsvCell(const Cell& cell, const csv::Style& style) {
    return cell.number ? csv::NumberCell(cell.value, style) : csv::TextCell(cell.value, style);
}

std::string SummaryCsvStart(const SummaryTexts& texts, const csv::Style& style, ClientNameColumn clientName) {
    std::vector<std::string> cells;
    for (const Column& c : Columns(clientName))
        cells.push_back(csv::TextCell(Heading(c, texts), style));
    // The byte-order mark is written here and not in SummaryCsvRow, so this piece has to come
    // first and once.
    return std::string(csv::kByteOrderMark) + csv::Line(cells, style);
}

std::string SummaryCsvRow(const SummarySession& session, const csv::Style& style, ClientNameColumn clientName) {
    std::vector<std::string> cells;
    for (const Column& c : Columns(clientName))
        cells.push_back(CsvCell(CellOf(session, c), style));
    return csv::Line(cells, style);
}

}  // namespace summary
