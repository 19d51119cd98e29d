// The progress chart as SVG, for the progress report: laid out at 96 DPI with estimated
// text widths, since the browser's font is not known here. Texts keep their bytes (the
// page that holds the SVG declares their code page), escaped as the report's HTML is.
#include "history/ProgressChart.h"

#include "report/ReportLayout.h"
#include "sessions/DetailFormats.h"
#include "shell/TextFormat.h"

#include <cmath>

namespace chart {

namespace {

constexpr int kSvgDpi = 96;

std::string Colour(std::uint32_t rgb) { return FormatText("#%06X", static_cast<unsigned>(rgb & 0xFFFFFF)); }

// The dash pattern of a measure's line, in multiples of its width: work mean solid, work
// maximum dashed, rest mean dotted, as the window draws them.
std::string DashAttribute(Measure measure, int lineWidth) {
    switch (measure) {
    case Measure::WorkMean: return std::string();
    case Measure::WorkMax: return FormatText(R"( stroke-dasharray="%d %d")", 4 * lineWidth, 2 * lineWidth);
    case Measure::RestMean: return FormatText(R"( stroke-dasharray="%d %d")", lineWidth, lineWidth);
    }
    return std::string();
}

// A label drawn in its box: the baseline about where a font of the box's height has it.
std::string Text(const Rect& box, std::string_view text, std::string_view anchor = "start") {
    const int x = anchor == "end" ? box.right : anchor == "middle" ? (box.left + box.right) / 2 : box.left;
    const int baseline = box.top + static_cast<int>(std::lround(0.85 * (box.bottom - box.top)));
    return FormatText(R"(<text x="%d" y="%d" text-anchor="%s">)", x, baseline, std::string(anchor).c_str()) +
           report::HtmlEscaped(text) + "</text>\n";
}

std::string Line(int x1, int y1, int x2, int y2) {
    return FormatText(R"(<line x1="%d" y1="%d" x2="%d" y2="%d"/>)", x1, y1, x2, y2) + "\n";
}

std::string SeriesStroke(const Series& series, int lineWidth) {
    return FormatText(R"(fill="none" stroke="%s" stroke-width="%d")",
                      Colour(SeriesColour(series.channel, series.measure)).c_str(), lineWidth) +
           DashAttribute(series.measure, lineWidth);
}

// The svg element's start, on a white ground.
std::string SvgStart(int width, int height, int fontHeight) {
    std::string svg = FormatText(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" )",
                                 width, height, width, height);
    svg += FormatText(R"(font-family="Arial, Helvetica, sans-serif" font-size="%d">)", fontHeight) + "\n";
    svg += FormatText(R"(<rect width="%d" height="%d" fill="#FFFFFF"/>)", width, height) + "\n";
    return svg;
}

// The grid, the axes with their ticks, the ticks' labels and the value axis' caption.
std::string Axes(const ChartLayout& layout, const ChartInput& input) {
    const Rect& plot = layout.plot;
    std::string svg = R"(<g stroke="#D9D9D9" stroke-width="1">)" "\n";
    for (const Tick& tick : layout.valueTicks)
        svg += Line(plot.left, tick.position, plot.right, tick.position);
    for (const Tick& tick : layout.dateTicks)
        svg += Line(tick.position, plot.top, tick.position, plot.bottom);
    svg += "</g>\n";
    svg += R"(<g stroke="#000000" stroke-width="1">)" "\n";
    svg += FormatText(R"(<path fill="none" d="M%d %dV%dH%d"/>)", plot.left, plot.top, plot.bottom, plot.right) + "\n";
    for (const Tick& tick : layout.valueTicks)
        svg += Line(plot.left - layout.tickLength, tick.position, plot.left, tick.position);
    for (const Tick& tick : layout.dateTicks)
        svg += Line(tick.position, plot.bottom, tick.position, plot.bottom + layout.tickLength);
    svg += "</g>\n";
    svg += R"(<g fill="#000000">)" "\n";
    for (const Tick& tick : layout.valueTicks)
        svg += Text(tick.labelBox, tick.label, "end");
    for (const Tick& tick : layout.dateTicks)
        svg += Text(tick.labelBox, tick.label, "middle");
    svg += Text(layout.caption, input.valueAxis);
    svg += "</g>\n";
    return svg;
}

// The line through the layout's points [first, end), of one series.
std::string SeriesPolyline(const ChartLayout& layout, const Series& series, std::size_t first, std::size_t end) {
    std::string line = "<polyline " + SeriesStroke(series, layout.lineWidth) + R"( points=")";
    for (const LinePoint& point : SeriesLine(layout, first, end))
        line += FormatText(line.back() == '"' ? "%d,%d" : " %d,%d", point.x, point.y);
    return line + "\"/>\n";
}

// The markers of the layout's points [first, end), of one series, with the session's date
// and value as their title.
std::string SeriesMarkers(const ChartLayout& layout, const ChartInput& input, const Series& series, std::size_t first,
                          std::size_t end) {
    std::string svg = FormatText(R"(<g fill="%s">)", Colour(SeriesColour(series.channel, series.measure)).c_str()) + "\n";
    for (std::size_t i = first; i < end; ++i) {
        const Point& point = series.points[layout.points[i].point];
        svg += FormatText(R"(<circle cx="%d" cy="%d" r="%d"><title>)", layout.points[i].x, layout.points[i].y,
                          layout.markerRadius);
        svg += report::HtmlEscaped(series.label + ", " + LocalDateTime(point.date, input.format) + ": " +
                                   LocalDecimal(FormatStatistic(point.value), input.format) + " " + input.valueAxis);
        svg += "</title></circle>\n";
    }
    return svg + "</g>\n";
}

// Each series' line, then its markers when the layout has them.
std::string SeriesDrawn(const ChartLayout& layout, const ChartInput& input) {
    std::string svg;
    for (std::size_t first = 0; first < layout.points.size();) {
        const Series& series = input.series[layout.points[first].series];
        std::size_t end = first;
        while (end < layout.points.size() && layout.points[end].series == layout.points[first].series)
            ++end;
        svg += SeriesPolyline(layout, series, first, end);
        if (layout.markers)
            svg += SeriesMarkers(layout, input, series, first, end);
        first = end;
    }
    return svg;
}

// Each legend entry: its line sample, then its label.
std::string Legend(const ChartLayout& layout, const ChartInput& input) {
    std::string svg;
    for (const LegendEntry& entry : layout.legend) {
        const Series& series = input.series[entry.series];
        const int middle = (entry.swatch.top + entry.swatch.bottom) / 2;
        svg += "<g " + SeriesStroke(series, layout.lineWidth) + ">" +
               Line(entry.swatch.left, middle, entry.swatch.right, middle) + "</g>\n";
        svg += Text({entry.textX, entry.textY, entry.textX, entry.textY + layout.fontHeight}, series.label);
    }
    return svg;
}

}  // namespace

std::string ChartSvg(const ChartInput& input, int width, int height) {
    const ChartLayout layout = LayoutChart(input, width, height, kSvgDpi, EstimatedTextWidth);
    const std::string svg = SvgStart(width, height, layout.fontHeight);
    if (layout.points.empty()) {
        const Rect& plot = layout.plot;
        const int middle = (plot.top + plot.bottom) / 2;
        return svg + Text({plot.left, middle - layout.fontHeight / 2, plot.right, middle + layout.fontHeight / 2},
                          input.noSessions, "middle") + "</svg>\n";
    }
    return svg + Axes(layout, input) + SeriesDrawn(layout, input) + Legend(layout, input) + "</svg>\n";
}

}  // namespace chart
