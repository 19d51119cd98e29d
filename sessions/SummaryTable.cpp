#include "sessions/SummaryTable.h"

#include "report/ReportLayout.h"
#include "sessions/DetailFormats.h"

#include <algorithm>

namespace summary {
namespace {

using details::CHANNELS;
using details::PhaseReads;
using details::StatisticsReads;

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
RecordFigures RecordFiguresOf(const std::vector<PhaseReads>& phases, std::size_t ch, bool rest) {
    double sum = 0;
    std::size_t means = 0;
    std::optional<float> max;
    for (const PhaseReads& p : phases) {
        if (!(rest ? p.kind == PHASE_WORK_REST : IsWorkPhase(p)))
            continue;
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

std::optional<float> PhaseStatistic(const SummarySession& s, const Column& c) {
    if (!s.channels[c.channel] || !s.phases || c.index >= s.phases->size())
        return std::nullopt;
    const PhaseReads& p = (*s.phases)[c.index];
    const auto k = static_cast<std::size_t>(c.kind) - static_cast<std::size_t>(ColumnKind::PhaseMin);
    const bool rest = k >= 4;
    if (rest && p.kind != PHASE_WORK_REST)
        return std::nullopt;
    return p.records[c.channel][rest ? 1 : 0][k % 4];
}

// The client ID cell: a number as the list formats it ("-5", "07"), or its placeholder.
bool IsWholeNumber(const std::string& text) {
    const std::size_t digits = text.starts_with('-') ? 1 : 0;
    return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

Cell Number(const std::optional<float>& v) { return {v ? FormatStatisticOneDecimal(*v) : std::string(), true}; }

std::string ChannelCaption(std::size_t ch, const SummaryTexts& t) {
    return ch == details::CHANNEL_A ? t.report.channelA : t.report.channelB;
}

}  // namespace

bool NewerStart(const std::optional<double>& a, const std::optional<double>& b) { return a && (!b || *a > *b); }

WorkFigures WorkFiguresOf(const details::ChannelsShown& channels, const std::vector<PhaseReads>* phases,
                          const details::OpenSessionReads* open, std::size_t channel) {
    if (!channels[channel])
        return {};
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
    for (const details::Row& row : details::ScriptSessionTables(phases, channels, texts).script)
        activities.push_back(row[1]);
    return activities;
}

std::vector<Column> Columns(std::size_t nPhases, ClientNameColumn clientName) {
    std::vector<Column> columns;
    for (std::size_t i = 0; i < LIST_CELLS; ++i) {
        columns.push_back({ColumnKind::ListCell, i});
        if (i == CLIENT_ID && clientName == ClientNameColumn::With)
            columns.push_back({ColumnKind::ClientName});
    }
    for (std::size_t ch = 0; ch < CHANNELS; ++ch)
        for (ColumnKind kind : {ColumnKind::WorkMean, ColumnKind::WorkMax, ColumnKind::RestMean})
            columns.push_back({kind, 0, ch});
    for (std::size_t p = 0; p < nPhases; ++p) {
        columns.push_back({ColumnKind::PhaseActivity, p});
        for (std::size_t ch = 0; ch < CHANNELS; ++ch)
            for (auto k = static_cast<int>(ColumnKind::PhaseMin); k <= static_cast<int>(ColumnKind::PhaseRestSdev); ++k)
                columns.push_back({static_cast<ColumnKind>(k), p, ch});
    }
    return columns;
}

std::string Heading(const Column& c, const SummaryTexts& t) {
    const report::ReportTexts& r = t.report;
    const std::string phase = std::to_string(c.index + 1) + ". ";
    const std::string channel = ChannelCaption(c.channel, t) + " ";
    const std::string unit = " (uV)";
    const std::string statistics[] = {r.min, r.max, r.mean, r.sdev};
    switch (c.kind) {
    case ColumnKind::ListCell: return t.listHeadings[c.index];
    case ColumnKind::ClientName: return t.clientName;
    case ColumnKind::WorkMean:
    case ColumnKind::WorkMax:
    case ColumnKind::RestMean: return FigureName(c, t) + unit;
    case ColumnKind::PhaseActivity: return phase + r.activity;
    default: break;
    }
    const auto k = static_cast<std::size_t>(c.kind) - static_cast<std::size_t>(ColumnKind::PhaseMin);
    return phase + channel + (k >= 4 ? t.rest + " " : std::string()) + statistics[k % 4] + unit;
}

std::string FigureName(const Column& c, const SummaryTexts& t) {
    const std::string& phase = c.kind == ColumnKind::RestMean ? t.rest : t.work;
    const std::string& measure = c.kind == ColumnKind::WorkMax ? t.report.max : t.report.mean;
    return ChannelCaption(c.channel, t) + " " + phase + " " + measure;
}

Cell CellOf(const SummarySession& s, const Column& c) {
    switch (c.kind) {
    case ColumnKind::ListCell: return {s.cells[c.index], c.index == CLIENT_ID && IsWholeNumber(s.cells[c.index])};
    case ColumnKind::ClientName: return {s.clientName, false};
    case ColumnKind::WorkMean: return Number(WorkFiguresOf(s, c.channel).workMean);
    case ColumnKind::WorkMax: return Number(WorkFiguresOf(s, c.channel).workMax);
    case ColumnKind::RestMean: return Number(WorkFiguresOf(s, c.channel).restMean);
    case ColumnKind::PhaseActivity: return {c.index < s.activities.size() ? s.activities[c.index] : std::string(), false};
    default: return Number(PhaseStatistic(s, c));
    }
}

std::string SummaryCsv(const std::vector<SummarySession>& sessions, const SummaryTexts& texts,
                       ClientNameColumn clientName) {
    std::size_t nPhases = 0;
    for (const SummarySession& s : sessions)
        nPhases = std::max(nPhases, s.activities.size());
    const std::vector<Column> columns = Columns(nPhases, clientName);
    std::string doc = "\xEF\xBB\xBF";
    auto line = [&](auto cellText) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i != 0)
                doc += ',';
            doc += cellText(columns[i]);
        }
        doc += "\r\n";
    };
    line([&](const Column& c) { return report::CsvTextCell(Heading(c, texts)); });
    for (const SummarySession& s : sessions) {
        line([&](const Column& c) {
            const Cell cell = CellOf(s, c);
            return cell.number ? report::CsvNumberCell(cell.value) : report::CsvTextCell(cell.value);
        });
    }
    return doc;
}

}  // namespace summary
