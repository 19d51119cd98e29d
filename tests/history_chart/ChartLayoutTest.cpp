// The progress chart's layout: round value ticks, date ticks at round dates for spans
// from one day to decades, everything scaled with the DPI, labels and legend clear of the
// plot and inside the window, the points found again under the mouse.
#include "history/ProgressChart.h"
#include "sessions/ListFormats.h"
#include "tests/history_chart/ChartFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using chart::ChartInput;
using chart::ChartLayout;
using chart::Measure;
using chart::Rect;

ChartLayout Layout(const ChartInput& input, int width = 640, int height = 400, int dpi = 96) {
    return chart::LayoutChart(input, width, height, dpi, chart::EstimatedTextWidth);
}

std::vector<std::string> Labels(const std::vector<chart::Tick>& ticks) {
    std::vector<std::string> labels;
    for (const chart::Tick& tick : ticks)
        labels.push_back(tick.label);
    return labels;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Inside(const Rect& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}
Rect LegendTextBox(const chart::LegendEntry& entry, const ChartInput& input, int fontHeight) {
    const int width = chart::EstimatedTextWidth(input.series[entry.series].label, fontHeight);
    return {entry.textX, entry.textY, entry.textX + width, entry.textY + fontHeight};
}

// One series of two sessions, valued 0 and top.
ChartInput RisingTo(float top) {
    ChartInput input;
    input.valueAxis = "uV";
    input.series.push_back({0, Measure::WorkMean, "Channel A Work Mean", {{fixtures::kOct5_2026, 0, 1}, {fixtures::kDec18_2026, top, 2}}});
    return input;
}

struct ValueCase {
    float top;
    std::vector<std::string> labels;
};

TEST(ChartLayout, ValueTicksAreRoundStepsFromZeroToTheTop) {
    const ValueCase cases[] = {
        {0, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},  // all values 0: still an axis
        {1, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {7, {"0", "1", "2", "3", "4", "5", "6", "7"}},
        {8, {"0", "2", "4", "6", "8"}},
        {12.5f, {"0", "2", "4", "6", "8", "10", "12", "14"}},
        {0.3f, {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30"}},  // 0.3f lies a little above 0.3
        {95, {"0", "20", "40", "60", "80", "100"}},
        {1234, {"0", "200", "400", "600", "800", "1000", "1200", "1400"}},
        {50000, {"0", "10000", "20000", "30000", "40000", "50000"}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.top);
        const ChartLayout layout = Layout(RisingTo(c.top));
        EXPECT_EQ(Labels(layout.valueTicks), c.labels);
        ASSERT_GE(layout.valueTicks.size(), 4u);
        ASSERT_LE(layout.valueTicks.size(), 8u);
        // From the bottom of the plot to its top, evenly.
        EXPECT_EQ(layout.valueTicks.front().position, layout.plot.bottom);
        EXPECT_EQ(layout.valueTicks.back().position, layout.plot.top);
        const double step = static_cast<double>(layout.plot.bottom - layout.plot.top) / static_cast<double>(c.labels.size() - 1);
        for (std::size_t i = 0; i < layout.valueTicks.size(); ++i)
            EXPECT_NEAR(layout.valueTicks[i].position, layout.plot.bottom - static_cast<double>(i) * step, 1.0);
        // The top session's point on the top tick or below it, never above the plot.
        EXPECT_GE(layout.points.back().y, layout.plot.top);
    }
}

struct DateCase {
    const char* span;
    std::vector<double> dates;
    std::vector<std::string> labels;
};

TEST(ChartLayout, DateTicksAreRoundDatesOfAStepTheLabelsFit) {
    const double dec18 = fixtures::kDec18_2026, oct5 = fixtures::kOct5_2026;
    std::vector<double> mondays;
    for (int i = 0; i < 12; ++i)
        mondays.push_back(oct5 + 7 * i + 0.4);
    const DateCase cases[] = {
        {"one session", {dec18 + 0.4}, {"2026 Dec 18", "2026 Dec 19"}},
        {"sessions of one day", {dec18 + 0.3, dec18 + 0.4, dec18 + 0.6}, {"2026 Dec 18", "2026 Dec 19"}},
        {"three days", {dec18 + 0.4, dec18 + 1.4, dec18 + 2.4}, {"2026 Dec 18", "2026 Dec 19", "2026 Dec 20", "2026 Dec 21"}},
        // Every other Monday from a Monday: weeks of 14 days.
        {"twelve weeks", mondays, {"2026 Oct 05", "2026 Oct 19", "2026 Nov 02", "2026 Nov 16", "2026 Nov 30", "2026 Dec 14"}},
        {"two years", {45301.5, 46011.5},  // 2024 Jan 10, 2025 Dec 20
         {"Apr 2024", "Jul 2024", "Oct 2024", "Jan 2025", "Apr 2025", "Jul 2025", "Oct 2025"}},
        {"sixty years", {24259.5, 46174.5},  // 1966 Jun 01, 2026 Jun 01
         {"1970", "1975", "1980", "1985", "1990", "1995", "2000", "2005", "2010", "2015", "2020", "2025"}},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.span);
        const ChartLayout layout = Layout(fixtures::SixSeries(c.dates));
        EXPECT_EQ(Labels(layout.dateTicks), c.labels);
        for (std::size_t i = 0; i < layout.dateTicks.size(); ++i) {
            const chart::Tick& tick = layout.dateTicks[i];
            EXPECT_GE(tick.position, layout.plot.left);
            EXPECT_LE(tick.position, layout.plot.right);
            EXPECT_GE(tick.labelBox.top, layout.plot.bottom);
            EXPECT_TRUE(Inside(tick.labelBox, 640, 400));
            if (i > 0) {
                EXPECT_LT(layout.dateTicks[i - 1].labelBox.right, tick.labelBox.left);
            }
        }
        // Each point between the ends of the axis, in date order.
        for (std::size_t i = 1; i < c.dates.size(); ++i)
            EXPECT_LT(layout.points[i - 1].x, layout.points[i].x);
        EXPECT_GE(layout.points.front().x, layout.plot.left);
        EXPECT_LE(layout.points.back().x, layout.plot.right);
    }
}

// Everything of a chart twice the size at 192 DPI is twice as big, within rounding.
TEST(ChartLayout, ScalesWithTheDpi) {
    std::vector<double> dates;
    for (int i = 0; i < 12; ++i)
        dates.push_back(fixtures::kOct5_2026 + 7 * i + 0.4);
    const ChartInput input = fixtures::SixSeries(dates);
    const ChartLayout small = Layout(input, 640, 400, 96);
    const ChartLayout large = Layout(input, 1280, 800, 192);
    EXPECT_EQ(large.fontHeight, 2 * small.fontHeight);
    EXPECT_EQ(large.lineWidth, 2 * small.lineWidth);
    EXPECT_EQ(large.markerRadius, 2 * small.markerRadius);
    EXPECT_EQ(large.tickLength, 2 * small.tickLength);
    EXPECT_NEAR(large.plot.left, 2 * small.plot.left, 2);
    EXPECT_NEAR(large.plot.top, 2 * small.plot.top, 2);
    EXPECT_NEAR(large.plot.right, 2 * small.plot.right, 2);
    EXPECT_NEAR(large.plot.bottom, 2 * small.plot.bottom, 2);
    EXPECT_EQ(Labels(large.valueTicks), Labels(small.valueTicks));
    EXPECT_EQ(Labels(large.dateTicks), Labels(small.dateTicks));
    ASSERT_EQ(large.points.size(), small.points.size());
    for (std::size_t i = 0; i < small.points.size(); ++i) {
        EXPECT_NEAR(large.points[i].x, 2 * small.points[i].x, 2);
        EXPECT_NEAR(large.points[i].y, 2 * small.points[i].y, 2);
    }
    ASSERT_EQ(large.legend.size(), small.legend.size());
    for (std::size_t i = 0; i < small.legend.size(); ++i) {
        EXPECT_NEAR(large.legend[i].swatch.left, 2 * small.legend[i].swatch.left, 2);
        EXPECT_NEAR(large.legend[i].textY, 2 * small.legend[i].textY, 2);
    }
}

// At either DPI, wide or narrow: the labels and the legend beside or under the plot and
// not over each other, all within the window; the legend wraps into rows where it must.
TEST(ChartLayout, LabelsAndLegendStayClearOfThePlotAndInTheWindow) {
    std::vector<double> dates;
    for (int i = 0; i < 12; ++i)
        dates.push_back(fixtures::kOct5_2026 + 7 * i + 0.4);
    const ChartInput input = fixtures::SixSeries(dates, 1234);
    struct Size {
        int width, height, dpi;
        std::size_t legendRows;
    };
    for (const Size& size : {Size{640, 400, 96, 2}, Size{1280, 800, 192, 2}, Size{1400, 400, 96, 1}, Size{320, 400, 96, 6}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " at " << size.dpi);
        const ChartLayout layout = Layout(input, size.width, size.height, size.dpi);
        const Rect& plot = layout.plot;
        EXPECT_LT(plot.left, plot.right);
        EXPECT_LT(plot.top, plot.bottom);
        EXPECT_FALSE(layout.dateTicks.empty());
        for (const chart::Tick& tick : layout.valueTicks) {
            EXPECT_LE(tick.labelBox.right, plot.left - layout.tickLength);
            EXPECT_TRUE(Inside(tick.labelBox, size.width, size.height));
            EXPECT_FALSE(Overlap(tick.labelBox, layout.caption));
            for (const chart::Tick& date : layout.dateTicks)
                EXPECT_FALSE(Overlap(tick.labelBox, date.labelBox));
        }
        for (const chart::Tick& tick : layout.dateTicks)
            EXPECT_GE(tick.labelBox.top, plot.bottom + layout.tickLength);
        EXPECT_LE(layout.caption.bottom, plot.top);
        ASSERT_EQ(layout.legend.size(), 6u);
        std::set<int> rows;
        for (std::size_t i = 0; i < layout.legend.size(); ++i) {
            const chart::LegendEntry& entry = layout.legend[i];
            const Rect text = LegendTextBox(entry, input, layout.fontHeight);
            rows.insert(entry.textY);
            EXPECT_EQ(entry.series, i);
            EXPECT_TRUE(Inside(entry.swatch, size.width, size.height));
            EXPECT_TRUE(Inside(text, size.width, size.height));
            EXPECT_LE(entry.swatch.right, text.left);
            for (const chart::Tick& date : layout.dateTicks)
                EXPECT_GT(entry.swatch.top, date.labelBox.bottom);
            for (std::size_t j = 0; j < i; ++j) {
                const Rect other = LegendTextBox(layout.legend[j], input, layout.fontHeight);
                EXPECT_FALSE(Overlap(text, other));
                EXPECT_FALSE(Overlap(entry.swatch, other));
            }
        }
        EXPECT_EQ(rows.size(), size.legendRows);
    }
}

// Series without a point the chart can show are out of the chart and of the legend; with
// none at all there is nothing but the plot for the no-sessions text.
TEST(ChartLayout, LeavesOutSeriesAndPointsItCannotShow) {
    ChartInput input = fixtures::SixSeries({fixtures::kOct5_2026, fixtures::kDec18_2026});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (chart::Point& point : input.series[1].points)
        point.value = nan;
    input.series[2].points.clear();
    input.series[3].points[0].date = std::numeric_limits<double>::quiet_NaN();  // a date that cannot be read
    input.series[4].points[1].value = std::numeric_limits<float>::infinity();
    const ChartLayout layout = Layout(input);
    std::vector<std::size_t> legend;
    for (const chart::LegendEntry& entry : layout.legend)
        legend.push_back(entry.series);
    EXPECT_EQ(legend, (std::vector<std::size_t>{0, 3, 4, 5}));
    std::vector<std::pair<std::size_t, std::uint32_t>> points;
    for (const chart::PlacedPoint& point : layout.points) {
        points.emplace_back(point.series, point.id);
        EXPECT_EQ(input.series[point.series].points[point.point].id, point.id);
    }
    EXPECT_EQ(points, (std::vector<std::pair<std::size_t, std::uint32_t>>{{0, 100}, {0, 101}, {3, 101}, {4, 100}, {5, 100}, {5, 101}}));

    for (chart::Series& series : input.series)
        for (chart::Point& point : series.points)
            point.value = nan;
    const ChartLayout empty = Layout(input);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_TRUE(empty.legend.empty());
    EXPECT_TRUE(empty.valueTicks.empty());
    EXPECT_TRUE(empty.dateTicks.empty());
    EXPECT_LT(empty.plot.left, empty.plot.right);
    EXPECT_LT(empty.plot.top, empty.plot.bottom);
}

// A window made too small, or not sized yet, still gives a plot of no negative size with
// every point in it, and date labels that do not run into each other.
TEST(ChartLayout, AWindowTooSmallStillGivesAnOrderedLayout) {
    const ChartInput input = fixtures::SixSeries({fixtures::kOct5_2026, fixtures::kOct5_2026 + 1, fixtures::kDec18_2026});
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{60, 40}, std::pair{200, 30}, std::pair{30, 300}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const ChartLayout layout = Layout(input, width, height);
        EXPECT_LE(layout.plot.left, layout.plot.right);
        EXPECT_LE(layout.plot.top, layout.plot.bottom);
        for (const chart::PlacedPoint& point : layout.points) {
            EXPECT_GE(point.x, layout.plot.left);
            EXPECT_LE(point.x, layout.plot.right);
            EXPECT_GE(point.y, layout.plot.top);
            EXPECT_LE(point.y, layout.plot.bottom);
        }
        for (std::size_t i = 1; i < layout.dateTicks.size(); ++i)
            EXPECT_LT(layout.dateTicks[i - 1].labelBox.right, layout.dateTicks[i].labelBox.left);
    }
}

TEST(ChartLayout, PointAtFindsTheNearestPointWithinReach) {
    const ChartInput input = fixtures::SixSeries({fixtures::kOct5_2026, fixtures::kDec18_2026});
    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const ChartLayout layout = Layout(input, 640 * dpi / 96, 400 * dpi / 96, dpi);
        const int reach = 6 * dpi / 96;
        // The last session's channel A work maximum: the highest point, alone at the top.
        const chart::PlacedPoint& top = layout.points[3];
        ASSERT_EQ(top.series, 1u);
        ASSERT_EQ(top.id, 101u);
        EXPECT_EQ(chart::PointAt(layout, top.x, top.y, dpi), 101u);
        EXPECT_EQ(chart::PointAt(layout, top.x - reach, top.y, dpi), 101u);
        EXPECT_EQ(chart::PointAt(layout, top.x, top.y + reach, dpi), 101u);
        EXPECT_EQ(chart::PointAt(layout, top.x - reach, top.y - 1, dpi), std::nullopt);
        EXPECT_EQ(chart::PointAt(layout, top.x + reach + 1, top.y, dpi), std::nullopt);
    }
    EXPECT_EQ(chart::PointAt(Layout(ChartInput{}), 320, 200, 96), std::nullopt);
    // Of two points in reach, the nearer.
    ChartLayout two{};
    two.points = {{100, 100, 0, 1, 0}, {108, 100, 1, 2, 0}};
    EXPECT_EQ(chart::PointAt(two, 103, 100, 96), 1u);
    EXPECT_EQ(chart::PointAt(two, 105, 101, 96), 2u);
}

// A line keeps every column's first, lowest, highest and last point, in their order, and
// nothing twice in a row.
TEST(ChartLayout, ASeriesLineKeepsTheExtremesOfEachPixelColumn) {
    ChartLayout layout{};
    layout.points = {{10, 50, 0, 1, 0}, {10, 50, 0, 2, 1}, {11, 40, 0, 3, 2},  // one apart: kept
                     {12, 30, 0, 4, 3}, {12, 90, 0, 5, 4}, {12, 20, 0, 6, 5}, {12, 60, 0, 7, 6}, {12, 55, 0, 8, 7},
                     {13, 70, 0, 9, 8}, {14, 10, 1, 10, 0}};
    std::vector<std::pair<int, int>> line;
    for (const chart::LinePoint& point : chart::SeriesLine(layout, 0, 9))
        line.emplace_back(point.x, point.y);
    EXPECT_EQ(line, (std::vector<std::pair<int, int>>{{10, 50}, {11, 40}, {12, 30}, {12, 90}, {12, 20}, {12, 55}, {13, 70}}));
}

// Relative luminance contrast against white, as WCAG reckons it.
double ContrastOnWhite(std::uint32_t rgb) {
    auto linear = [](std::uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * linear(rgb >> 16 & 0xFF) + 0.7152 * linear(rgb >> 8 & 0xFF) + 0.0722 * linear(rgb & 0xFF);
    return 1.05 / (l + 0.05);
}

TEST(ChartLayout, SeriesColoursAreDistinctAndReadableOnWhite) {
    std::set<std::uint32_t> colours;
    for (std::size_t channel : {0u, 1u}) {
        for (Measure measure : {Measure::WorkMean, Measure::WorkMax, Measure::RestMean}) {
            const std::uint32_t colour = chart::SeriesColour(channel, measure);
            SCOPED_TRACE(fixtures::SeriesLabel(channel, measure));
            EXPECT_GE(ContrastOnWhite(colour), 2.0);
            colours.insert(colour);
        }
    }
    EXPECT_EQ(colours.size(), 6u);
}

// The days the date axis counts by, against Python's calendar: the leap days of 1600 and
// 2000, none in 1900, the ends of the session list's range.
TEST(ChartLayout, OleDaysOfCivilDatesAndBack) {
    struct Day {
        CivilDate date;
        std::int64_t day;
    };
    for (const Day& d : {Day{{100, 1, 1}, -657434}, Day{{1600, 2, 29}, -109512}, Day{{1900, 3, 1}, 61},
                         Day{{2000, 2, 29}, 36585}, Day{{2026, 12, 18}, 46374}, Day{{9999, 12, 31}, 2958465}}) {
        EXPECT_EQ(OleDayFromCivil(d.date), d.day);
        const CivilDate back = CivilFromOleDay(d.day);
        EXPECT_EQ((std::vector<int>{back.year, back.month, back.day}), (std::vector<int>{d.date.year, d.date.month, d.date.day}));
    }
}

// French as the window code reads it from the locale, in the ANSI code page.
chart::LocalFormat French() {
    chart::LocalFormat french;
    french.months = {"janv.", "f\xE9v.", "mars", "avr.", "mai", "juin", "juil.", "ao\xFBt", "sept.", "oct.", "nov.", "d\xE9" "c."};
    french.dayPattern = "d MMM yyyy";
    french.decimal = ",";
    return french;
}

TEST(LocalFormat, WritesDaysInTheLanguagesPictureAndNumbersWithItsDecimalSymbol) {
    const chart::LocalFormat french = French(), english{};
    const struct {
        std::int64_t day;
        const char* pattern;
        const chart::LocalFormat* format;
        const char* text;
    } days[] = {
        {46374, "d MMM yyyy", &french, "18 d\xE9" "c. 2026"},
        {46300, "d. MMM yyyy", &french, "5. oct. 2026"},
        {46300, "yyyy MMM dd", &english, "2026 Oct 05"},
        {-657434, "dd/MMM/yyyy", &english, "01/Jan/0100"},
        {46300, "MMM yyyy", &french, "oct. 2026"},
    };
    for (const auto& d : days)
        EXPECT_EQ(chart::FormatDay(d.day, d.pattern, *d.format), d.text) << d.pattern;
    EXPECT_EQ(chart::LocalDay(46374, english), "2026 Dec 18");  // the session list's own
    // The day and time the session list shows, a time rounding up to midnight carried into
    // the next day; the list's placeholder where it shows none.
    EXPECT_EQ(chart::LocalDateTime(46374 + 0.4, french), "18 d\xE9" "c. 2026 09:36:00");
    EXPECT_EQ(chart::LocalDateTime(46374 + 0.9999999, french), "19 d\xE9" "c. 2026 00:00:00");
    EXPECT_EQ(chart::LocalDateTime(46374 + 0.4, english), FormatSessionDate(46374 + 0.4));
    EXPECT_EQ(chart::LocalDateTime(std::numeric_limits<double>::quiet_NaN(), french), FormatSessionDate(std::nan("")));
    EXPECT_EQ(chart::LocalDecimal("-12.5", french), "-12,5");
    EXPECT_EQ(chart::LocalDecimal("125", french), "125");
}

TEST(ChartLayout, ItsDateAndValueLabelsAreTheLanguages) {
    std::vector<double> mondays;
    for (int i = 0; i < 12; ++i)
        mondays.push_back(fixtures::kOct5_2026 + 7 * i + 0.4);
    ChartInput weeks = fixtures::SixSeries(mondays, 1);
    weeks.format = French();
    const ChartLayout layout = Layout(weeks);
    EXPECT_EQ(Labels(layout.dateTicks), (std::vector<std::string>{"5 oct. 2026", "19 oct. 2026", "2 nov. 2026", "16 nov. 2026",
                                                                  "30 nov. 2026", "14 d\xE9" "c. 2026"}));
    EXPECT_EQ(Labels(layout.valueTicks), (std::vector<std::string>{"0,0", "0,2", "0,4", "0,6", "0,8", "1,0"}));
    ChartInput years = fixtures::SixSeries({45301.5, 46011.5});
    years.format = French();
    // Months longer to write than in English: every sixth.
    EXPECT_EQ(Labels(Layout(years).dateTicks), (std::vector<std::string>{"juil. 2024", "janv. 2025", "juil. 2025"}));
}

}  // namespace
