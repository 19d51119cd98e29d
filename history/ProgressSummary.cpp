/*
 * Reduces each series to its first, latest and best figure and gathers these by channel. A series
 * is filtered to its shown points first, and one left with none adds nothing. Nothing is sorted:
 * first and latest are the ends of the filtered points, so the input must be in date order.
 */
#include "history/ProgressSummary.h"

#include "sessions/ListFormats.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace history {

namespace {

// The points the chart shows: a finite value at a date the session list shows.
std::vector<chart::Point> ShownPoints(const chart::Series& series) {
    std::vector<chart::Point> shown;
    // Dropping NaN here also keeps the value comparison used for the best figure a valid ordering.
    std::copy_if(series.points.begin(), series.points.end(), std::back_inserter(shown),
                 [](const chart::Point& p) { return std::isfinite(p.value) && IsShownSessionDate(p.date); });
    return shown;
}

}  // namespace

std::vector<ChannelSummary> SummariseChannels(const chart::ChartInput& input) {
    std::vector<ChannelSummary> channels;
    for (const chart::Series& series : input.series) {
        const std::vector<chart::Point> points = ShownPoints(series);
        if (points.empty())
            continue;
        auto channel = std::find_if(channels.begin(), channels.end(),
                                    [&](const ChannelSummary& c) { return c.channel == series.channel; });
        if (channel == channels.end())
            channel = channels.insert(channels.end(), {series.channel, points.front().date, points.back().date, {}});
        // Series of one channel can start or end on different dates, so the channel's span widens
        // to cover them.
        channel->firstDate = std::min(channel->firstDate, points.front().date);
        channel->latestDate = std::max(channel->latestDate, points.back().date);
        const auto lower = [](const chart::Point& a, const chart::Point& b) { return a.value < b.value; };
        const bool lowestIsBest = series.measure == chart::Measure::RestMean;
        // For 12, 30, 18 a rest mean gives 12, another measure 30.
        const float best = lowestIsBest ? std::min_element(points.begin(), points.end(), lower)->value
                                        : std::max_element(points.begin(), points.end(), lower)->value;
        channel->measures.push_back({series.measure, points.front().value, points.back().value, best});
    }
    return channels;
}

}  // namespace history
