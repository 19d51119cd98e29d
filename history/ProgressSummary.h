// What the progress report's summary tells of each recorded channel: its first and latest
// session's figures, their change and the best of the period. Taken from the chart's
// series, whose points are the sessions' figures in date order. Portable.
#pragma once

#include "history/ProgressChart.h"

#include <cstddef>
#include <vector>

namespace history {

struct MeasureSummary {
    chart::Measure measure;
    float first, latest;
    // The highest work mean and work maximum, the lowest rest mean: a client trains to
    // raise the work figures and to relax down to a low rest.
    float best;
};

struct ChannelSummary {
    std::size_t channel;
    double firstDate, latestDate;  // of the channel's first and latest session with a figure
    std::vector<MeasureSummary> measures;  // in the series' order, those with a figure
};

// One summary per channel that has a shown point, in the series' order of channels.
std::vector<ChannelSummary> SummariseChannels(const chart::ChartInput& input);

}  // namespace history
