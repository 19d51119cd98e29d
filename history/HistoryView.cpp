#include "history/HistoryView.h"

#include "archive/ArchiveRun.h"
#include "history/InterfaceFormat.h"
#include "res/resource.h"
#include "shell/CoreTexts.h"
#include "shell/Language.h"

#include <algorithm>
#include <cmath>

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

chart::ChartInput HistoryChart(const history::HistoryTable& table, const std::vector<std::uint32_t>& listed,
                               std::optional<std::uint32_t> client) {
    chart::ChartInput input;
    input.valueAxis = "uV";
    input.format = InterfaceLocalFormat();
    if (!client) {
        input.noSessions = LangText(IDS_CHART_CHOOSE_CLIENT);
        return input;
    }
    input.noSessions = LangText(IDS_NO_SESSIONS);
    std::vector<std::uint32_t> dated;
    for (std::uint32_t r : listed)
        if (table.rows[r].client == *client && !std::isnan(table.rows[r].start))
            dated.push_back(r);
    std::stable_sort(dated.begin(), dated.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return table.rows[a].start < table.rows[b].start; });

    const summary::SummaryTexts t = LoadSummaryTexts();
    for (std::size_t ch = 0; ch < details::CHANNELS; ++ch) {
        for (const SeriesKind& kind : kSeries) {
            chart::Series series{ch, kind.measure, summary::FigureName({kind.column, 0, ch}, t), {}};
            for (std::uint32_t r : dated) {
                const history::HistoryRow& row = table.rows[r];
                const float value = row.channels[ch].*kind.figure;
                if (!std::isnan(value))
                    series.points.push_back({row.start, value, r});
            }
            // A series without points is left out of the chart and its legend.
            input.series.push_back(std::move(series));
        }
    }
    return input;
}
