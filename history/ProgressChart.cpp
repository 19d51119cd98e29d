// The progress chart's layout. Every size is given at 96 DPI and scaled; the value axis
// runs from 0 to a round top, the date axis over whole days from the first session's to
// the end of the last one's, so that one session, or many on one day, still have a span.
#include "history/ProgressChart.h"

#include "sessions/ListFormats.h"
#include "shell/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace chart {

namespace {

constexpr int kBaseDpi = 96;
// At 96 DPI.
constexpr int kFontHeight = 12;
constexpr int kLineWidth = 2;
constexpr int kMarkerRadius = 3;
constexpr int kMargin = 8;
constexpr int kTickLength = 4;
constexpr int kLabelGap = 4;       // between a tick and its label, a swatch and its text
constexpr int kDateLabelGap = 8;   // at least, between two date labels
constexpr int kLegendGap = 8;      // above the legend
constexpr int kLegendSpacing = 16; // between two legend entries of a row
constexpr int kLegendRowGap = 4;
constexpr int kSwatchWidth = 24;
constexpr int kPickRadius = 6;

// A value axis of at most this many steps (at most 8 ticks with the 0).
constexpr int kMostValueSteps = 7;

int Scaled(int pixels, int dpi) { return std::max(1, (pixels * dpi + kBaseDpi / 2) / kBaseDpi); }

bool HasShownPoint(const Series& series) { return std::any_of(series.points.begin(), series.points.end(), IsShownPoint); }

// ---- Value axis ------------------------------------------------------------------------

struct ValueAxis {
    double step;
    int steps;     // ticks at 0, step, ..., steps * step
    int decimals;  // of the labels
};

// The smallest step of 1, 2 or 5 times a power of ten that reaches the top in at most
// kMostValueSteps steps; the next smaller one would need more, so there are at least 3.
ValueAxis RoundValueAxis(double top) {
    if (!(top > 0))
        top = 1;  // all values 0: an axis of some span still
    int exponent = static_cast<int>(std::floor(std::log10(top / kMostValueSteps)));
    for (;; ++exponent) {
        for (int mantissa : {1, 2, 5}) {
            const double step = mantissa * std::pow(10.0, exponent);
            // Floats' rounding must not add a step: 0.3f is a little above 0.3.
            const double steps = std::ceil(top / step - 1e-6);
            if (steps <= kMostValueSteps)
                return {step, std::max(1, static_cast<int>(steps)), std::max(0, -exponent)};
        }
    }
}

// ---- Date axis -------------------------------------------------------------------------

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

enum class DateUnit { Day, Week, Month, Year };
struct DateStep {
    DateUnit unit;
    int count;
    double days;  // about how many days a step spans
};
constexpr DateStep kDateSteps[] = {
    {DateUnit::Day, 1, 1},        {DateUnit::Day, 2, 2},        {DateUnit::Week, 1, 7},
    {DateUnit::Week, 2, 14},      {DateUnit::Month, 1, 30.4},   {DateUnit::Month, 2, 60.8},
    {DateUnit::Month, 3, 91.3},   {DateUnit::Month, 6, 182.6},  {DateUnit::Year, 1, 365.2},
    {DateUnit::Year, 2, 730.5},   {DateUnit::Year, 5, 1826},    {DateUnit::Year, 10, 3652},
    {DateUnit::Year, 20, 7305},   {DateUnit::Year, 50, 18262},  {DateUnit::Year, 100, 36524},
    {DateUnit::Year, 200, 73048}, {DateUnit::Year, 500, 182621}, {DateUnit::Year, 1000, 365242},
    {DateUnit::Year, 2000, 730485}, {DateUnit::Year, 5000, 1826212},
};

std::string DateLabel(DateUnit unit, std::int64_t day, const LocalFormat& format) {
    switch (unit) {
    case DateUnit::Day:
    case DateUnit::Week: return LocalDay(day, format);
    case DateUnit::Month: return FormatDay(day, "MMM yyyy", format);  // "Dec 2026"
    case DateUnit::Year: return FormatDay(day, "yyyy", format);
    }
    return LocalDay(day, format);
}

// The round days of a step from first to last, both taken in: weeks start on Mondays,
// months and years on their first day, counted so that every count-th one is taken.
std::vector<std::int64_t> RoundDays(const DateStep& step, std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> days;
    switch (step.unit) {
    case DateUnit::Day:
    case DateUnit::Week: {
        const std::int64_t period = step.unit == DateUnit::Week ? 7 * step.count : step.count;
        const std::int64_t monday = 2;  // OLE day 0 is a Saturday
        const std::int64_t origin = step.unit == DateUnit::Week ? monday : 0;
        for (std::int64_t day = origin + FloorDiv(first - origin + period - 1, period) * period; day <= last; day += period)
            days.push_back(day);
        break;
    }
    case DateUnit::Month:
    case DateUnit::Year: {
        const CivilDate start = CivilFromOleDay(first);
        // Months counted from January of year 0, so that every count-th one is a round one.
        std::int64_t month = static_cast<std::int64_t>(start.year) * 12 + (start.month - 1);
        const std::int64_t period = step.unit == DateUnit::Year ? 12 * std::int64_t{step.count} : step.count;
        month = FloorDiv(month + period - 1, period) * period;
        for (;; month += period) {
            const CivilDate date{static_cast<int>(FloorDiv(month, 12)), static_cast<int>(month - FloorDiv(month, 12) * 12) + 1, 1};
            const std::int64_t day = OleDayFromCivil(date);
            if (day > last)
                break;
            if (day >= first)
                days.push_back(day);
        }
        break;
    }
    }
    return days;
}

// ---- Layout ----------------------------------------------------------------------------

Rect BoxAt(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

struct LayoutMetrics {
    int font, line, marker, margin, tick, gap;
};

LayoutMetrics MetricsAt(int dpi) {
    return {Scaled(kFontHeight, dpi), Scaled(kLineWidth, dpi), Scaled(kMarkerRadius, dpi),
            Scaled(kMargin, dpi),     Scaled(kTickLength, dpi), Scaled(kLabelGap, dpi)};
}

// What a chart is laid out in: its size and DPI, the sizes scaled to it, how its labels
// are measured.
struct Canvas {
    int width, height, dpi;
    LayoutMetrics m;
    const TextWidth& textWidth;
};

// The date ticks of the first step whose labels fit side by side under the plot, within
// the window; none when no step fits.
std::vector<Tick> DateTicks(std::int64_t first, std::int64_t last, const Rect& plot, const Canvas& canvas,
                            const LocalFormat& format) {
    const LayoutMetrics& m = canvas.m;
    const TextWidth& textWidth = canvas.textWidth;
    const int plotWidth = plot.right - plot.left;
    const double span = static_cast<double>(last - first);
    const int labelGap = Scaled(kDateLabelGap, canvas.dpi);
    const int labelTop = plot.bottom + m.tick + m.gap;
    // No label is narrower than a year's four digits, so more ticks than this never fit.
    const double mostTicks = plotWidth / std::max(1.0, textWidth("0000", m.font) + labelGap * 1.0) + 1;
    for (const DateStep& step : kDateSteps) {
        if (span / step.days > mostTicks + 1)
            continue;
        std::vector<Tick> ticks;
        bool fits = true;
        int previousRight = std::numeric_limits<int>::min();
        for (std::int64_t day : RoundDays(step, first, std::min<std::int64_t>(last, kLastSessionDay))) {
            Tick tick;
            tick.position = plot.left + static_cast<int>(std::lround(static_cast<double>(day - first) / span * plotWidth));
            tick.label = DateLabel(step.unit, day, format);
            const int labelWidth = textWidth(tick.label, m.font);
            // Centred under its tick, moved in where it would leave the window.
            const int left = std::clamp(tick.position - labelWidth / 2, 0, std::max(0, canvas.width - labelWidth));
            tick.labelBox = BoxAt(left, labelTop, labelWidth, m.font);
            if (tick.labelBox.left < previousRight + labelGap) {
                fits = false;
                break;
            }
            previousRight = tick.labelBox.right;
            ticks.push_back(std::move(tick));
        }
        if (fits)
            return ticks;
    }
    return {};
}

// The points its line needs of a run of points in one pixel column: its first, its
// lowest and highest (the first of each), its last, in their order.
class ColumnRun {
public:
    void Add(const PlacedPoint& point) {
        if (m_count++ == 0)
            m_first = m_lowest = m_highest = point;
        if (point.y > m_lowest.y)
            m_lowest = point;
        if (point.y < m_highest.y)
            m_highest = point;
        m_last = point;
    }
    bool IsOf(const PlacedPoint& point) const { return m_count != 0 && point.x == m_first.x; }
    // Its points onto points, each once; the run is then empty.
    void MoveTo(std::vector<PlacedPoint>& points) {
        if (m_count == 0)
            return;
        PlacedPoint kept[] = {m_first, m_lowest, m_highest, m_last};
        std::sort(std::begin(kept), std::end(kept), [](const PlacedPoint& a, const PlacedPoint& b) { return a.point < b.point; });
        for (std::size_t i = 0; i < std::size(kept); ++i)
            if (i == 0 || kept[i].point != kept[i - 1].point)
                points.push_back(kept[i]);
        m_count = 0;
    }

private:
    std::size_t m_count = 0;
    PlacedPoint m_first{}, m_lowest{}, m_highest{}, m_last{};
};

// The shown series' points placed, series by series; markers only where no series has
// more points than room for them, else only the points of each column its line needs.
void PlacePoints(const ChartInput& input, const std::vector<std::size_t>& shown, ChartLayout& layout, std::size_t room) {
    for (std::size_t s : shown) {
        const std::vector<Point>& points = input.series[s].points;
        if (static_cast<std::size_t>(std::count_if(points.begin(), points.end(), IsShownPoint)) > room)
            layout.markers = false;
    }
    for (std::size_t s : shown) {
        const std::vector<Point>& points = input.series[s].points;
        ColumnRun run;
        for (std::uint32_t i = 0; i < points.size(); ++i) {
            if (!IsShownPoint(points[i]))
                continue;
            const PlacedPoint placed = PlacePoint(layout, input, static_cast<std::uint32_t>(s), i);
            if (layout.markers) {
                layout.points.push_back(placed);
                continue;
            }
            if (!run.IsOf(placed))
                run.MoveTo(layout.points);
            run.Add(placed);
        }
        run.MoveTo(layout.points);
    }
}

// The base of a layout: the sizes scaled, the plot within the margins, with markers.
ChartLayout BaseLayout(const Canvas& canvas) {
    const LayoutMetrics& m = canvas.m;
    ChartLayout layout{};
    layout.fontHeight = m.font;
    layout.lineWidth = m.line;
    layout.markerRadius = m.marker;
    layout.tickLength = m.tick;
    layout.markers = true;
    layout.plot = {m.margin, m.margin, std::max(m.margin, canvas.width - m.margin),
                   std::max(m.margin, canvas.height - m.margin)};
    return layout;
}

// What is shown: the series with a shown point, the highest value, and the whole days
// from the first point's to the end of the last one's.
struct ShownRange {
    std::vector<std::size_t> series;
    double top = 0;
    std::int64_t firstDay = 0, lastDay = 0;
};

ShownRange RangeShown(const ChartInput& input) {
    ShownRange range;
    double firstDate = std::numeric_limits<double>::infinity(), lastDate = -firstDate;
    for (std::size_t s = 0; s < input.series.size(); ++s) {
        if (!HasShownPoint(input.series[s]))
            continue;
        range.series.push_back(s);
        for (const Point& point : input.series[s].points) {
            if (!IsShownPoint(point))
                continue;
            range.top = std::max(range.top, static_cast<double>(point.value));
            firstDate = std::min(firstDate, point.date);
            lastDate = std::max(lastDate, point.date);
        }
    }
    if (!range.series.empty()) {
        range.firstDay = static_cast<std::int64_t>(std::floor(firstDate));
        range.lastDay = static_cast<std::int64_t>(std::floor(lastDate)) + 1;
    }
    return range;
}

// The legend of the shown series, in rows from the bottom margin up, wrapped within the
// margins; the top of its first row.
int LayoutLegend(const ChartInput& input, const std::vector<std::size_t>& shown, const Canvas& canvas,
                 std::vector<LegendEntry>& legend) {
    const LayoutMetrics& m = canvas.m;
    const int swatchWidth = Scaled(kSwatchWidth, canvas.dpi);
    const int spacing = Scaled(kLegendSpacing, canvas.dpi);
    const int rowHeight = m.font + Scaled(kLegendRowGap, canvas.dpi);
    struct Placed {
        std::size_t series;
        int x, row, width;
    };
    std::vector<Placed> entries;
    int x = m.margin, row = 0;
    for (std::size_t s : shown) {
        const int entryWidth = swatchWidth + m.gap + canvas.textWidth(input.series[s].label, m.font);
        if (x > m.margin && x + entryWidth > canvas.width - m.margin) {
            x = m.margin;
            ++row;
        }
        entries.push_back({s, x, row, entryWidth});
        x += entryWidth + spacing;
    }
    const int legendTop = canvas.height - m.margin - (row + 1) * rowHeight + Scaled(kLegendRowGap, canvas.dpi);
    for (const Placed& entry : entries) {
        const int rowTop = legendTop + entry.row * rowHeight;
        const Rect swatch = BoxAt(entry.x, rowTop, swatchWidth, m.font);
        legend.push_back({entry.series, swatch, swatch.right + m.gap, rowTop});
    }
    return legendTop;
}

// The value axis' labels, from 0 up, with the decimals its step needs.
std::vector<std::string> ValueLabels(const ValueAxis& axis, const LocalFormat& format) {
    std::vector<std::string> labels;
    for (int i = 0; i <= axis.steps; ++i)
        labels.push_back(LocalDecimal(FormatText("%.*f", axis.decimals, i * axis.step), format));
    return labels;
}

int WidestLabel(const std::vector<std::string>& labels, const Canvas& canvas) {
    int widest = 0;
    for (const std::string& label : labels)
        widest = std::max(widest, canvas.textWidth(label, canvas.m.font));
    return widest;
}

// The plot, right of the value labels and between the caption and the legend: the value
// labels' half height above and below its ends, the date labels under it, room on the
// right for half the widest date label.
Rect PlotArea(const Rect& caption, int valueLabelWidth, int legendTop, std::int64_t lastDay, const Canvas& canvas,
              const LocalFormat& format) {
    const LayoutMetrics& m = canvas.m;
    Rect plot;
    plot.left = m.margin + valueLabelWidth + m.gap + m.tick;
    plot.top = caption.bottom + m.gap + (m.font + 1) / 2;
    plot.right = canvas.width - m.margin -
                 canvas.textWidth(LocalDay(std::min<std::int64_t>(lastDay, kLastSessionDay), format), m.font) / 2;
    plot.bottom = legendTop - Scaled(kLegendGap, canvas.dpi) - m.font - m.gap - m.tick;
    plot.right = std::max(plot.right, plot.left);
    plot.bottom = std::max(plot.bottom, plot.top);
    return plot;
}

// The value ticks up the plot's left edge, each label right-aligned left of its tick.
std::vector<Tick> ValueTicks(const ValueAxis& axis, std::vector<std::string> labels, const Rect& plot,
                             const Canvas& canvas) {
    const LayoutMetrics& m = canvas.m;
    const int plotHeight = plot.bottom - plot.top;
    std::vector<Tick> ticks;
    for (int i = 0; i <= axis.steps; ++i) {
        Tick tick;
        tick.position = plot.bottom - static_cast<int>(std::lround(static_cast<double>(i) * plotHeight / axis.steps));
        tick.label = std::move(labels[static_cast<std::size_t>(i)]);
        const int labelWidth = canvas.textWidth(tick.label, m.font);
        tick.labelBox = BoxAt(plot.left - m.tick - m.gap - labelWidth, tick.position - m.font / 2, labelWidth, m.font);
        ticks.push_back(std::move(tick));
    }
    return ticks;
}

}  // namespace

int EstimatedTextWidth(std::string_view text, int fontHeight) {
    return static_cast<int>(std::lround(0.6 * fontHeight * static_cast<double>(text.size())));
}

ChartLayout LayoutChart(const ChartInput& input, int width, int height, int dpi, const TextWidth& textWidth) {
    if (dpi < 1)
        dpi = kBaseDpi;
    const Canvas canvas{width, height, dpi, MetricsAt(dpi), textWidth};
    const LayoutMetrics& m = canvas.m;
    ChartLayout layout = BaseLayout(canvas);
    const ShownRange range = RangeShown(input);
    if (range.series.empty())
        return layout;  // the plot holds the no-sessions text alone
    const int legendTop = LayoutLegend(input, range.series, canvas, layout.legend);

    // The value labels, left of the plot; the caption above them.
    const ValueAxis axis = RoundValueAxis(range.top);
    std::vector<std::string> valueLabels = ValueLabels(axis, input.format);
    const int valueLabelWidth = WidestLabel(valueLabels, canvas);
    layout.caption = BoxAt(m.margin, m.margin, textWidth(input.valueAxis, m.font), m.font);
    layout.plot = PlotArea(layout.caption, valueLabelWidth, legendTop, range.lastDay, canvas, input.format);
    layout.valueTicks = ValueTicks(axis, std::move(valueLabels), layout.plot, canvas);
    layout.dateTicks = DateTicks(range.firstDay, range.lastDay, layout.plot, canvas, input.format);

    layout.valueTop = axis.step * axis.steps;
    layout.firstDay = static_cast<double>(range.firstDay);
    layout.daySpan = static_cast<double>(range.lastDay - range.firstDay);
    const int plotWidth = layout.plot.right - layout.plot.left;
    PlacePoints(input, range.series, layout, static_cast<std::size_t>(std::max(1, plotWidth / m.marker)));
    return layout;
}

bool IsShownPoint(const Point& point) {
    // Written so that a NaN fails the test too.
    return std::isfinite(point.value) && point.date >= static_cast<double>(kFirstSessionDay) &&
           point.date < static_cast<double>(kLastSessionDay + 1);
}

PlacedPoint PlacePoint(const ChartLayout& layout, const ChartInput& input, std::uint32_t s, std::uint32_t p) {
    const Point& point = input.series[s].points[p];
    const Rect& plot = layout.plot;
    const double value = std::clamp(static_cast<double>(point.value), 0.0, layout.valueTop);
    // Both offsets are at least 0, where adding a half and cutting rounds as std::lround
    // does, many times quicker over a million points.
    const int px = plot.left + static_cast<int>((point.date - layout.firstDay) / layout.daySpan * (plot.right - plot.left) + 0.5);
    const int py = plot.bottom - static_cast<int>(value / layout.valueTop * (plot.bottom - plot.top) + 0.5);
    return {px, py, s, point.id, p};
}

std::vector<LinePoint> SeriesLine(const ChartLayout& layout, std::size_t first, std::size_t end) {
    std::vector<LinePoint> line;
    const std::vector<PlacedPoint>& points = layout.points;
    for (std::size_t i = first; i < end;) {
        // The run of points in this column: its first, its extremes in their order, its last.
        std::size_t j = i, lowest = i, highest = i;
        for (; j < end && points[j].x == points[i].x; ++j) {
            if (points[j].y > points[lowest].y)
                lowest = j;
            if (points[j].y < points[highest].y)
                highest = j;
        }
        const std::size_t last = j - 1;
        for (std::size_t k : {i, std::min(lowest, highest), std::max(lowest, highest), last}) {
            if (line.empty() || line.back().x != points[k].x || line.back().y != points[k].y)
                line.push_back({points[k].x, points[k].y});
        }
        i = j;
    }
    return line;
}

std::optional<std::uint32_t> PointAt(const ChartLayout& layout, int x, int y, int dpi) {
    const long long reach = Scaled(kPickRadius, dpi < 1 ? kBaseDpi : dpi);
    long long nearest = reach * reach;
    std::optional<std::uint32_t> id;
    for (const PlacedPoint& point : layout.points) {
        const long long dx = point.x - x, dy = point.y - y;
        if (dx * dx + dy * dy <= nearest && (!id || dx * dx + dy * dy < nearest)) {
            nearest = dx * dx + dy * dy;
            id = point.id;
        }
    }
    return id;
}

std::uint32_t SeriesColour(std::size_t channel, Measure measure) {
    // Okabe and Ito's colours for colour-blind readers, without their yellow, too pale on
    // white: channel A in the blues and green, channel B in the reds and orange.
    static constexpr std::uint32_t kColours[2][3] = {
        {0x0072B2, 0x56B4E9, 0x009E73},  // work mean, work maximum, rest mean
        {0xD55E00, 0xE69F00, 0xCC79A7},
    };
    return kColours[channel == 0 ? 0 : 1][static_cast<int>(measure)];
}

}  // namespace chart
