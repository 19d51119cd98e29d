// The progress chart of many sessions: each series' values over the sessions' dates,
// laid out in pixels with a date axis, a microvolt axis of round ticks and a legend, for
// the window (drawn with GDI) and for the progress report (as SVG). Portable: no Windows
// header; the labels' texts and their measure are passed in.
#pragma once

#include "history/LocalFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

// What a series shows of a channel.
enum class Measure { WorkMean, WorkMax, RestMean };

// A session's value: at its start (OLE automation date), with the caller's id of it.
struct Point {
    double date;
    float value;  // microvolts
    std::uint32_t id;
};

struct Series {
    std::size_t channel;  // 0: channel A, 1: channel B
    Measure measure;
    std::string label;    // the legend's text, e.g. "Channel A Work Mean"
    std::vector<Point> points;  // in date order
};

struct ChartInput {
    // Series without points are left out of the chart and the legend; so is a point whose
    // value is not finite or whose date the session list cannot show.
    std::vector<Series> series;
    std::string valueAxis;       // the microvolt axis' caption, e.g. "uV"
    std::string noSessions;      // shown alone when no series has a point
    LocalFormat format;          // of the date and value labels
};

struct Rect {
    int left, top, right, bottom;
};
struct Tick {
    int position;       // x on the date axis, y on the value axis
    std::string label;
    Rect labelBox;      // where the label is drawn: its measured width, fontHeight high
};
struct LegendEntry {
    std::size_t series;  // index into ChartInput::series
    Rect swatch;         // the line sample
    int textX, textY;    // the label's top left
};
struct PlacedPoint {
    int x, y;
    std::uint32_t series;
    std::uint32_t id;
    std::uint32_t point;  // index into the series' points
};

// Where everything goes in a chart of width x height pixels at dpi (96: 100%).
struct ChartLayout {
    Rect plot;                        // the plotting area, axes on its left and bottom edges
    std::vector<Tick> dateTicks;      // at round dates (days, weeks, months or years)
    std::vector<Tick> valueTicks;     // at round microvolts from 0 (1, 2 or 5 times a power of ten)
    std::vector<LegendEntry> legend;  // one entry per shown series, in their order
    // Every point of every shown series, series by series; without markers, only those
    // the series' line needs (SeriesLine: in each pixel column, the first, lowest, highest
    // and last), so that a chart of many sessions stays small.
    std::vector<PlacedPoint> points;
    Rect caption;                     // the value axis' caption, above its labels
    int fontHeight;                   // pixels of the labels' font
    int lineWidth;                    // pixels of a series' line
    int markerRadius;                 // pixels of a point's marker
    int tickLength;                   // pixels of a tick mark, outside the plot
    bool markers;                     // false when a series has too many points for a marker each
    // What places a point: the first day of the date axis, the days it spans, the top of
    // the value axis.
    double firstDay, daySpan, valueTop;
};

// How wide a label is drawn, in pixels, in a font of fontHeight pixels.
using TextWidth = std::function<int(std::string_view text, int fontHeight)>;
// An estimate for where there is no font to measure (SVG): 0.6 em a character.
int EstimatedTextWidth(std::string_view text, int fontHeight);

ChartLayout LayoutChart(const ChartInput& input, int width, int height, int dpi, const TextWidth& textWidth);

// Whether a point is shown: its value finite, its date one the session list can show.
bool IsShownPoint(const Point& point);
// Where the layout places point p of series s (one it may have left out of its points).
PlacedPoint PlacePoint(const ChartLayout& layout, const ChartInput& input, std::uint32_t s, std::uint32_t p);

// The line through the placed points [first, end) of one series: where several fall in
// one pixel column, only their first, lowest, highest and last, which draw the same
// pixels, so that a line of many sessions stays quick to draw.
struct LinePoint {
    int x, y;
};
std::vector<LinePoint> SeriesLine(const ChartLayout& layout, std::size_t first, std::size_t end);

// The id of the point nearest (x, y) within a few pixels (scaled with dpi), if any.
std::optional<std::uint32_t> PointAt(const ChartLayout& layout, int x, int y, int dpi);

// The colour of a series as 0xRRGGBB: one hue per channel and measure.
std::uint32_t SeriesColour(std::size_t channel, Measure measure);

// The chart as a standalone SVG element of width x height (no script), every text escaped.
std::string ChartSvg(const ChartInput& input, int width, int height);

}  // namespace chart
