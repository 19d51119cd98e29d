// The progress report's page. Its texts are in the program's ANSI code page, as the
// session reports' are, and keep their bytes: the page declares windows-1252, the code
// page of the program's six languages, so that a browser shows their accents. Laid out
// for A4: the chart as wide as the printed page, the table in a small font on the page's
// width, its headings repeated on each printed page.
#include "history/ProgressReport.h"

#include "report/ReportLayout.h"

namespace history {

namespace {

// The chart's size in CSS pixels: A4's 210 mm less the page's margins, about 680 px.
constexpr int kChartWidth = 680;
constexpr int kChartHeight = 340;

constexpr const char* kStyle = R"(<style>
@page { size: A4; margin: 15mm; }
body { font-family: Arial, Helvetica, sans-serif; font-size: 10pt; color: #000; background: #fff; margin: 0; }
h1 { font-size: 16pt; margin: 0 0 3mm; }
.facts { margin: 0 0 4mm; }
.chart { margin: 0 0 4mm; }
.chart svg { display: block; width: 100%; height: auto; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; font-size: 7pt; }
th, td { border: 1px solid #808080; padding: 1px 2px; text-align: left; vertical-align: top; overflow-wrap: anywhere; }
th { background: #E8E8E8; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
@media screen { body { max-width: 180mm; margin: 10mm auto; } }
</style>
)";

std::string Escaped(std::string_view value) { return report::HtmlEscaped(value); }

}  // namespace

std::string ProgressReportHtml(const ProgressReportTexts& texts, const ProgressReportContent& content) {
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n";
    page += "<title>" + Escaped(texts.title) + " - " + Escaped(content.client) + "</title>\n";
    page += kStyle;
    page += "</head>\n<body>\n<h1>" + Escaped(texts.title) + "</h1>\n<p class=\"facts\">";
    page += "<b>" + Escaped(texts.clientLabel) + ":</b> " + Escaped(content.client) + "<br>\n";
    page += "<b>" + Escaped(texts.periodLabel) + ":</b> " + Escaped(content.period) + "<br>\n";
    page += "<b>" + Escaped(texts.sessionsLabel) + ":</b> " + std::to_string(content.rows.size()) + "</p>\n";
    page += "<div class=\"chart\">\n" + chart::ChartSvg(content.chart, kChartWidth, kChartHeight) + "</div>\n";
    page += "<table>\n<thead><tr>";
    for (const std::string& heading : content.headings)
        page += "<th>" + Escaped(heading) + "</th>";
    page += "</tr></thead>\n<tbody>\n";
    for (const std::vector<std::string>& row : content.rows) {
        page += "<tr>";
        for (const std::string& cell : row)
            page += "<td>" + Escaped(cell) + "</td>";
        page += "</tr>\n";
    }
    return page + "</tbody>\n</table>\n</body>\n</html>\n";
}

}  // namespace history
