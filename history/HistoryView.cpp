#include "history/HistoryView.h"

#include "history/InterfaceFormat.h"
#include "res/resource.h"
#include "sessions/SessionTextIds.h"
#include "shell/AnsiText.h"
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
    // By start, then by place in listed: the order of a stable sort by start, sorted as
    // pairs side by side, which is quicker than looking each row up.
    std::vector<std::pair<double, std::uint32_t>> dated;
    dated.reserve(listed.size());
    for (std::uint32_t i = 0; i < listed.size(); ++i)
        if (table.rows[listed[i]].client == *client && !std::isnan(table.rows[listed[i]].start))
            dated.emplace_back(table.rows[listed[i]].start, i);
    std::sort(dated.begin(), dated.end());

    const summary::SummaryTexts t = LoadSummaryTexts();
    for (std::size_t ch = 0; ch < details::CHANNELS; ++ch)
        for (const SeriesKind& kind : kSeries)
            input.series.push_back({ch, kind.measure, summary::FigureName({kind.column, 0, ch}, t), {}});
    // The series filled in a pass over the rows, after one that counts their points: each
    // gets the room they take, no more (a million of them are megabytes). A series without
    // points is left out of the chart and its legend.
    auto eachValue = [&](auto&& take) {
        for (const auto& [start, i] : dated) {
            const history::HistoryRow& row = table.rows[listed[i]];
            for (std::size_t ch = 0; ch < details::CHANNELS; ++ch)
                for (std::size_t k = 0; k < std::size(kSeries); ++k)
                    if (const float value = row.channels[ch].*kSeries[k].figure; !std::isnan(value))
                        take(input.series[ch * std::size(kSeries) + k], chart::Point{start, value, listed[i]});
        }
    };
    std::vector<std::size_t> counts(input.series.size());
    eachValue([&](const chart::Series& series, const chart::Point&) {
        ++counts[static_cast<std::size_t>(&series - input.series.data())];
    });
    for (std::size_t s = 0; s < counts.size(); ++s)
        input.series[s].points.reserve(counts[s]);
    eachValue([](chart::Series& series, const chart::Point& point) { series.points.push_back(point); });
    return input;
}
