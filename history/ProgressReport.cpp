// The progress report's page. Its texts are in the program's ANSI code page, as the
// session reports' are, and keep their bytes: the page declares windows-1252, the code
// page of the program's six languages, so that a browser shows their accents, and the
// interface language, so that a browser breaks lines as that language does and never
// inside a word. Laid out for A4: each chart panel as wide as the printed page, the table
// in 9 pt on the page's width, its headings repeated on each printed page.
#include "history/ProgressReport.h"

#include "history/ProgressSummary.h"
#include "report/ReportLayout.h"
#include "sessions/DetailFormats.h"
#include "shell/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace history {

namespace {

// A panel's size in CSS pixels: A4's 210 mm less the page's margins, about 680 px.
constexpr int kChartWidth = 680;
constexpr int kPanelHeight = 250;

constexpr const char* kStyle = R"(<style>
@page { size: A4; margin: 15mm; }
body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; color: #000; background: #fff; margin: 0;
       hyphens: manual; word-break: normal; overflow-wrap: normal; }
h1 { font-size: 16pt; margin: 0 0 3mm; }
h2 { font-size: 12pt; margin: 5mm 0 2mm; }
h3 { font-size: 10pt; margin: 2mm 0 1mm; }
.clinic { margin: 0 0 4mm; color: #404040; }
.facts, .constants, .legend { margin: 0 0 3mm; }
.notes { margin: 0 0 3mm; padding: 2mm; border: 1px solid #808080; }
.panel { break-inside: avoid; }
.panel svg { display: block; width: 100%; height: auto; }
table { border-collapse: collapse; font-size: 9pt; }
table.sessions { width: 100%; }
table.summary { margin: 0 0 2mm; }
caption { text-align: left; font-weight: bold; padding: 1mm 0; }
th, td { border: 1px solid #808080; padding: 1px 3px; text-align: left; vertical-align: top; }
th { background: #E8E8E8; }
td.nowrap, td.num { white-space: nowrap; }
.num { text-align: right; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
@media screen { body { max-width: 180mm; margin: 10mm auto; } }
</style>
)";

std::string Escaped(std::string_view value) { return report::HtmlEscaped(value); }

// Lines split by "\r\n" or "\n", escaped, joined by <br>.
std::string EscapedLines(std::string_view text) {
    std::string html;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        html += (start ? "<br>\n" : "") + Escaped(line);
        start = end + 1;
    }
    return html;
}

std::string Fact(std::string_view label, std::string_view value) {
    return "<b>" + Escaped(label) + ":</b> " + Escaped(value) + "<br>\n";
}

void WriteHeading(const ProgressReportTexts& t, const ProgressReportContent& c, const ReportSink& sink) {
    const std::string client = c.initials + " " + c.clientId + (c.clientName.empty() ? "" : " (" + c.clientName + ")");
    sink("<!DOCTYPE html>\n<html lang=\"" + Escaped(c.lang) + "\">\n<head>\n<meta charset=\"windows-1252\">\n");
    sink("<title>" + Escaped(t.title) + " - " + Escaped(client) + "</title>\n");
    sink(kStyle);
    sink("</head>\n<body>\n");
    if (!c.clinic.empty())
        sink("<p class=\"clinic\">" + EscapedLines(c.clinic) + "</p>\n");
    sink("<h1>" + Escaped(t.title) + "</h1>\n<p class=\"facts\">");
    if (!c.clientName.empty())
        sink(Fact(t.clientLabel, c.clientName));
    sink(Fact(t.idLabel, c.clientId) + Fact(t.initialsLabel, c.initials) + Fact(t.periodLabel, c.period) +
         Fact(t.reportDateLabel, c.reportDate));
    sink("<b>" + Escaped(t.sessionsLabel) + ":</b> " + std::to_string(c.rowCount) + "</p>\n");
    if (!c.notes.empty())
        sink("<h2>" + Escaped(t.notesLabel) + "</h2>\n<p class=\"notes\">" + EscapedLines(c.notes) + "</p>\n");
}

std::string Number(float value, const chart::LocalFormat& format) { return chart::LocalDecimal(FormatStatistic(value), format); }

std::string Change(float first, float latest, const chart::LocalFormat& format) {
    const float change = latest - first;
    std::string text = Number(change, format);
    if (change > 0)
        text.insert(text.begin(), '+');
    return text;
}

void WriteSummary(const ProgressReportTexts& t, const ProgressReportContent& c, const ReportSink& sink) {
    const std::vector<ChannelSummary> channels = SummariseChannels(c.chart);
    if (channels.empty())
        return;
    const chart::LocalFormat& format = c.chart.format;
    sink("<h2>" + Escaped(t.summaryHeading) + "</h2>\n");
    for (const ChannelSummary& channel : channels) {
        sink("<table class=\"summary\">\n<caption>" + Escaped(t.channels[std::min<std::size_t>(channel.channel, 1)]) +
             " (" + Escaped(c.chart.valueAxis) + ")</caption>\n<thead><tr><th></th>");
        for (const auto& [label, date] : {std::pair{&t.firstLabel, channel.firstDate}, std::pair{&t.latestLabel, channel.latestDate}})
            sink("<th>" + Escaped(*label) + "<br>" + Escaped(chart::LocalDay(static_cast<std::int64_t>(std::floor(date)), format)) +
                 "</th>");
        sink("<th>" + Escaped(t.changeLabel) + "</th><th>" + Escaped(t.bestLabel) + "</th></tr></thead>\n<tbody>\n");
        for (const MeasureSummary& m : channel.measures) {
            sink("<tr><th>" + Escaped(t.measures[static_cast<std::size_t>(m.measure)]) + "</th><td class=\"num\">" +
                 Number(m.first, format) + "</td><td class=\"num\">" + Number(m.latest, format) + "</td><td class=\"num\">" +
                 Change(m.first, m.latest, format) + "</td><td class=\"num\">" + Number(m.best, format) + "</td></tr>\n");
        }
        sink("</tbody>\n</table>\n");
    }
    sink("<p class=\"legend\">" + Escaped(t.bestNote) + "</p>\n");
}

// The chart of the series of these measures only, on an axis of their own.
chart::ChartInput PanelOf(const chart::ChartInput& input, bool rest) {
    chart::ChartInput panel = input;
    std::erase_if(panel.series, [&](const chart::Series& s) { return (s.measure == chart::Measure::RestMean) != rest; });
    return panel;
}

void WritePanels(const ProgressReportTexts& t, const ProgressReportContent& c, const ReportSink& sink) {
    for (const bool rest : {false, true}) {
        sink("<div class=\"panel\">\n<h3>" + Escaped(rest ? t.restPanel : t.workPanel) + "</h3>\n");
        sink(chart::ChartSvg(PanelOf(c.chart, rest), kChartWidth, kPanelHeight));
        sink("</div>\n");
    }
}

}  // namespace

namespace {

// Which columns the table shows, and the constant ones said above it instead.
struct TableColumns {
    std::vector<std::size_t> shown;
    std::vector<std::size_t> constant;
};

// A column is empty when no row has a value in it, constant when every row has its first
// row's value; both found in one pass over the rows.
TableColumns ColumnsOf(const ProgressReportContent& c) {
    const std::size_t n = c.columns.size();
    std::vector<bool> empty(n, true), same(n, c.rowCount > 0);
    const std::vector<std::string> first = c.rowCount > 0 ? c.rowCells(0) : std::vector<std::string>(n);
    for (std::size_t r = 0; r < c.rowCount; ++r) {
        const std::vector<std::string> row = c.rowCells(r);
        for (std::size_t i = 0; i < n; ++i) {
            empty[i] = empty[i] && row[i].empty();
            same[i] = same[i] && row[i] == first[i];
        }
    }
    TableColumns columns;
    for (std::size_t i = 0; i < n; ++i) {
        if (c.columns[i].rule == ColumnRule::LeftOutWhenEmpty && empty[i])
            continue;
        if (c.columns[i].rule == ColumnRule::HeadingWhenConstant && same[i])
            columns.constant.push_back(i);
        else
            columns.shown.push_back(i);
    }
    return columns;
}

const char* CellClass(CellKind kind) {
    switch (kind) {
    case CellKind::Text: return "text";
    case CellKind::NoWrap: return "nowrap";
    case CellKind::Number: return "num";
    }
    return "text";
}

// One row of headings, or two where columns are grouped: a group's heading over its
// columns', an ungrouped column's heading over both rows.
void WriteTableHeadings(const ProgressReportContent& c, const std::vector<std::size_t>& shown, const ReportSink& sink) {
    const bool grouped = std::any_of(shown.begin(), shown.end(), [&](std::size_t i) { return !c.columns[i].group.empty(); });
    std::string first = "<thead><tr>", second = "<tr>";
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const ReportColumn& column = c.columns[shown[k]];
        if (column.group.empty()) {
            first += std::string(grouped ? "<th rowspan=\"2\">" : "<th>") + Escaped(column.heading) + "</th>";
            continue;
        }
        if (k == 0 || c.columns[shown[k - 1]].group != column.group) {
            std::size_t span = 1;
            while (k + span < shown.size() && c.columns[shown[k + span]].group == column.group)
                ++span;
            first += "<th colspan=\"" + std::to_string(span) + "\">" + Escaped(column.group) + "</th>";
        }
        second += "<th>" + Escaped(column.heading) + "</th>";
    }
    sink(first + "</tr>\n" + (grouped ? second + "</tr>\n" : std::string()) + "</thead>\n");
}

void WriteSessions(const ProgressReportTexts& t, const ProgressReportContent& c, const ReportSink& sink) {
    const TableColumns columns = ColumnsOf(c);
    sink("<h2>" + Escaped(t.sessionsLabel) + "</h2>\n");
    if (!columns.constant.empty()) {
        const std::vector<std::string> first = c.rowCells(0);
        std::string line = "<p class=\"constants\">";
        for (std::size_t i : columns.constant)
            line += (i == columns.constant.front() ? "" : " &nbsp; ") + std::string("<b>") + Escaped(c.columns[i].heading) +
                    ":</b> " + Escaped(first[i]);
        sink(line + "</p>\n");
    }
    sink("<table class=\"sessions\">\n");
    WriteTableHeadings(c, columns.shown, sink);
    sink("<tbody>\n");
    for (std::size_t r = 0; r < c.rowCount; ++r) {
        if (c.writingRow)
            c.writingRow(r);
        const std::vector<std::string> row = c.rowCells(r);
        std::string html = "<tr>";
        for (std::size_t i : columns.shown)
            html += std::string("<td class=\"") + CellClass(c.columns[i].kind) + "\">" + Escaped(row[i]) + "</td>";
        sink(html + "</tr>\n");
    }
    sink("</tbody>\n</table>\n");
}

}  // namespace

void WriteProgressReport(const ProgressReportTexts& texts, const ProgressReportContent& content, const ReportSink& sink) {
    WriteHeading(texts, content, sink);
    WriteSummary(texts, content, sink);
    WritePanels(texts, content, sink);
    WriteSessions(texts, content, sink);
    sink("</body>\n</html>\n");
}

}  // namespace history
