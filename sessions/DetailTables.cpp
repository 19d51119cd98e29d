#include "sessions/DetailTables.h"

#include "sessions/DetailFormats.h"
#include "shell/TextFormat.h"
#include "store/SessionProperties.h"

#include <cstddef>

namespace details {

namespace {

using report::Layout;
constexpr Layout kLayouts[] = {Layout::Text, Layout::Csv, Layout::Html};

// The texts of one phase's script row.
struct PhaseTexts {
    std::string name, sets, duration;
};

// The four statistic texts of one record: min, max, mean, standard deviation.
using StatisticTexts = std::array<std::string, 4>;

// The name of a phase kind known here, else none.
const std::string* PhaseName(std::int32_t nKind, const DetailTexts& t) {
    switch (nKind) {
    case PHASE_PRE_BASELINE: return &t.preBaseline;
    case PHASE_FAST_FLICKS: return &t.fastFlicks;
    case PHASE_WORK_REST: return &t.workRest;
    case PHASE_ENDURANCE: return &t.endurance;
    case PHASE_POST_BASELINE: return &t.postBaseline;
    default: return nullptr;
    }
}

// The sets text of a phase done once.
const std::string kOneSet = "1";

std::string SetsText(std::int32_t nSets) { return FormatText("%d", static_cast<int>(nSets)); }

// Every text starts as the error text and takes what the reads it depends on gave: a
// work/rest phase's duration both its periods, a once-done phase's sets ("1") its period.
PhaseTexts TextsOf(const PhaseReads& p, const DetailTexts& t) {
    PhaseTexts texts{t.error, t.error, t.error};
    if (!p.kind)
        return texts;
    const std::string* name = PhaseName(*p.kind, t);
    if (name)
        texts.name = *name;
    if (*p.kind == PHASE_WORK_REST) {
        if (p.period && p.restPeriod)
            texts.duration = FormatWorkRest(*p.period, *p.restPeriod);
        if (p.sets)
            texts.sets = SetsText(*p.sets);
    } else if (name && p.period) {
        texts.duration = FormatPeriod(*p.period);
        if (*p.kind != PHASE_FAST_FLICKS)
            texts.sets = kOneSet;
        else if (p.sets)
            texts.sets = SetsText(*p.sets);
    }
    return texts;
}

// A script phase's statistics: each value formatted, 0.0 for one that was not read.
StatisticTexts ScriptStatistics(const StatisticsReads& record) {
    StatisticTexts texts;
    for (std::size_t k = 0; k < record.size(); ++k)
        texts[k] = record[k] ? FormatStatistic(*record[k]) : "0.0";
    return texts;
}

// The channel fragments of a recorded channel start with its caption and headings.
void AddChannelHeaders(DetailTables& tables, const ChannelsShown& channels, const DetailTexts& t,
                       bool bScriptSession) {
    const std::string* captions[CHANNELS] = {&t.report.channelA, &t.report.channelB};
    for (std::size_t ch = 0; ch < CHANNELS; ++ch) {
        if (!channels[ch])
            continue;
        for (Layout layout : kLayouts)
            tables.channelFragments[ch][LayoutIndex(layout)] =
                report::ChannelHeader(layout, t.report, *captions[ch], bScriptSession);
    }
}

// A channel's rows and fragment pieces of one phase.
void AddPhaseToChannel(DetailTables& tables, std::size_t ch, const std::string& number, const PhaseReads& phase,
                       const PhaseTexts& phaseTexts, const DetailTexts& t) {
    std::vector<Row>& rows = tables.channels[ch];
    std::array<std::string, 3>& fragments = tables.channelFragments[ch];
    const std::string& name = phaseTexts.name;
    if (phase.kind == PHASE_WORK_REST) {
        const std::string* labels[2] = {&t.report.work, &t.report.rest};
        for (std::size_t k = 0; k < 2; ++k) {
            const StatisticTexts r = ScriptStatistics(phase.records[ch][k]);
            rows.push_back({number, *labels[k], r[0], r[1], r[2], r[3]});
            for (Layout layout : kLayouts)
                fragments[LayoutIndex(layout)] += report::WorkRestRow(layout, *labels[k], r[0], r[1], r[2], r[3]);
        }
    } else if (name == t.preBaseline || name == t.postBaseline) {
        // Compared by name, as the view always has: a baseline shows no statistics.
        rows.push_back({number, name, "--", "--", "--", "--"});
    } else {
        const StatisticTexts r = ScriptStatistics(phase.records[ch][0]);
        rows.push_back({number, name, r[0], r[1], r[2], r[3]});
        for (Layout layout : kLayouts)
            fragments[LayoutIndex(layout)] += report::StatisticsRow(layout, name, r[0], r[1], r[2], r[3]);
    }
}

}  // namespace

DetailTables ScriptSessionTables(const std::vector<PhaseReads>& phases, const ChannelsShown& channels,
                                 const DetailTexts& texts) {
    DetailTables tables;
    for (Layout layout : kLayouts)
        tables.sequence[LayoutIndex(layout)] = report::SequenceHeading(layout, texts.report);
    AddChannelHeaders(tables, channels, texts, true);
    int n = 0;
    for (const PhaseReads& phase : phases) {
        ++n;
        const PhaseTexts phaseTexts = TextsOf(phase, texts);
        const std::string number = FormatText("%d", n);
        tables.script.push_back({number, phaseTexts.name, phaseTexts.sets, phaseTexts.duration});
        for (Layout layout : kLayouts)
            tables.sequence[LayoutIndex(layout)] +=
                report::PhaseLine(layout, n, phaseTexts.name, phaseTexts.sets, phaseTexts.duration);
        for (std::size_t ch = 0; ch < CHANNELS; ++ch) {
            if (channels[ch])
                AddPhaseToChannel(tables, ch, number, phase, phaseTexts, texts);
        }
    }
    return tables;
}

DetailTables OpenSessionTables(const OpenSessionReads& reads, const ChannelsShown& channels,
                               const DetailTexts& texts) {
    DetailTables tables;
    AddChannelHeaders(tables, channels, texts, false);
    for (std::size_t ch = 0; ch < CHANNELS; ++ch) {
        if (!channels[ch])
            continue;
        std::string r[3];
        for (std::size_t k = 0; k < 3; ++k) {
            if (const std::optional<float>& value = reads.records[ch][k])
                r[k] = ch == CHANNEL_A && k == 0 ? FormatStatisticOneDecimal(*value) : FormatStatistic(*value);
        }
        tables.channels[ch].push_back({"", texts.openSession, r[0], r[1], r[2]});
        for (Layout layout : kLayouts)
            tables.channelFragments[ch][LayoutIndex(layout)] += report::OpenSessionRow(layout, r[0], r[1], r[2]);
    }
    return tables;
}

}  // namespace details
