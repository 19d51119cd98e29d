#include "history/HistoryView.h"

#include "archive/ArchiveRun.h"
#include "res/resource.h"
#include "shell/CoreTexts.h"
#include "shell/Language.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {
using history::HistoryColumn;

struct SeriesKind {
    chart::Measure measure;
    float history::ChannelFigures::*figure;
    summary::ColumnKind column;
};
constexpr SeriesKind kSeries[] = {
    {chart::Measure::WorkMean, &history::ChannelFigures::workMean, summary::ColumnKind::WorkMean},
    {chart::Measure::WorkMax, &history::ChannelFigures::workMax, summary::ColumnKind::WorkMax},
    {chart::Measure::RestMean, &history::ChannelFigures::restMean, summary::ColumnKind::RestMean},
};
}  // namespace

std::string AnsiFileText(const std::string& utf8) { return AnsiText(utf8).str(); }

summary::SummaryTexts LoadSummaryTexts() { return core_texts::SummaryTextsOf(LangText); }

std::vector<std::string> HistoryHeadings() {
    const summary::SummaryTexts t = LoadSummaryTexts();
    std::vector<std::string> headings = {LangText(IDS_COL_DATE_TIME), LangText(IDS_COL_DURATION),
                                         LangText(IDS_COL_CLIENT),    LangText(IDS_COL_TYPE),
                                         LangText(IDS_COL_SCRIPT),    LangText(IDS_COL_DEVICE_SN)};
    // The figures' columns are the summary's, headed alike.
    for (std::size_t ch = 0; ch < details::CHANNELS; ++ch)
        for (const SeriesKind& kind : kSeries)
            headings.push_back(summary::Heading({kind.column, 0, ch}, t));
    return headings;
}

chart::ChartInput HistoryChart(const history::HistoryTable& table, const std::vector<std::uint32_t>& listed) {
    // By start, then by place in listed: the order of a stable sort by start, sorted as
    // pairs side by side, which is quicker than looking each row up.
    std::vector<std::pair<double, std::uint32_t>> dated;
    dated.reserve(listed.size());
    for (std::uint32_t i = 0; i < listed.size(); ++i)
        if (!std::isnan(table.rows[listed[i]].start))
            dated.emplace_back(table.rows[listed[i]].start, i);
    std::sort(dated.begin(), dated.end());

    const summary::SummaryTexts t = LoadSummaryTexts();
    chart::ChartInput input;
    input.valueAxis = "uV";
    input.noSessions = LangText(IDS_NO_SESSIONS);
    for (std::size_t ch = 0; ch < details::CHANNELS; ++ch)
        for (const SeriesKind& kind : kSeries)
            input.series.push_back({ch, kind.measure, summary::FigureName({kind.column, 0, ch}, t), {}});
    // Every series filled in one pass over the rows; a series without points is left out
    // of the chart and its legend.
    for (const auto& [start, i] : dated) {
        const history::HistoryRow& row = table.rows[listed[i]];
        for (std::size_t ch = 0; ch < details::CHANNELS; ++ch)
            for (std::size_t k = 0; k < std::size(kSeries); ++k) {
                const float value = row.channels[ch].*kSeries[k].figure;
                if (!std::isnan(value))
                    input.series[ch * std::size(kSeries) + k].points.push_back({start, value, listed[i]});
            }
    }
    return input;
}
