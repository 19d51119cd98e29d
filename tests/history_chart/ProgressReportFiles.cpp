// Writes the files that svg_read_back.py and report_in_browser.py check: chart.svg, the
// chart of three sessions with a label and caption that need escaping, and report.html,
// the progress report of twelve sessions of one client on channel A.
//   progress_report_files FOLDER
#include "ChartFixtures.h"

#include "history/ProgressChart.h"
#include "history/ProgressReport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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
                         Write(folder / "report.html", fixtures::ReportPage(fixtures::ReportTexts(), fixtures::TwelveSessions()));
    return written ? 0 : 1;
}
