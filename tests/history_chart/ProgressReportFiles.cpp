// Writes the files that svg_read_back.py and report_in_browser.py check: chart.svg, the
// chart of three sessions with a label and caption that need escaping, report.html, the
// progress report of twelve sessions of one client on channel A, and wide.html, the widest
// table a report has: both channels, a device and a script that vary, German's long words.
//   progress_report_files FOLDER
#include "history/ProgressChart.h"
#include "history/ProgressReport.h"
#include "tests/history_chart/ChartFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// The twelve sessions on both channels, headed in German, every column shown.
fixtures::HeldReport WideSessions() {
    fixtures::HeldReport content = fixtures::TwelveSessions();
    content.lang = "de";
    std::vector<double> dates;
    for (const chart::Point& point : content.chart.series[0].points)
        dates.push_back(point.date);
    content.chart = fixtures::SixSeries(dates);
    content.chart.format.months[9] = "Okt";
    content.chart.format.months[11] = "Dez";
    content.chart.format.dayPattern = "d. MMM yyyy";
    content.chart.format.decimal = ",";
    const char* headings[] = {"Datum und Uhrzeit", "Dauer", "Patient", "Typ", "Skript", "Seriennr."};
    for (std::size_t i = 0; i < 6; ++i)
        content.columns[i].heading = headings[i];
    const char* figures[] = {"Anspannung MW", "Anspannung Max.", "Entspannung MW"};
    for (std::size_t i = 6; i < content.columns.size(); ++i) {
        content.columns[i].heading = figures[(i - 6) % 3];
        content.columns[i].group = i < 9 ? "Kanal A (uV)" : "Kanal B (uV)";
    }
    for (std::size_t r = 0; r < content.rows.size(); ++r) {
        std::vector<std::string>& row = content.rows[r];
        row[0] = chart::LocalDateTime(dates[r], content.chart.format);
        row[4] = r % 2 ? "Beckenbodentraining Entspannung 10/10" : "Ausdauer";
        row[5] = r % 3 ? "OX-00123" : "OX-00456";
        for (std::size_t i = 6; i < row.size(); ++i)
            row[i] = chart::LocalDecimal(std::to_string(content.chart.series[i - 6].points[r].value).substr(0, 4), content.chart.format);
    }
    return content;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: progress_report_files FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    chart::ChartInput chart = fixtures::SixSeries({fixtures::kOct5_2026, fixtures::kOct5_2026 + 30, fixtures::kDec18_2026});
    chart.series[4].label = "Channel B <Work> & \"Max\"";
    chart.valueAxis = "uV <&>";
    const bool written = Write(folder / "chart.svg", chart::ChartSvg(chart, 680, 340)) &&
                         Write(folder / "report.html", fixtures::ReportPage(fixtures::ReportTexts(), fixtures::TwelveSessions())) &&
                         Write(folder / "wide.html", fixtures::ReportPage(fixtures::ReportTexts(), WideSessions()));
    return written ? 0 : 1;
}
