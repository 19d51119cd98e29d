// Charts and progress reports of a few sessions, for the chart's and the report's tests.
#pragma once

#include "history/ProgressChart.h"
#include "history/ProgressReport.h"

#include <string>
#include <vector>

namespace fixtures {

// OLE days of a few dates.
inline constexpr double kDec18_2026 = 46374;  // a Friday
inline constexpr double kOct5_2026 = 46300;   // a Monday

// Both channels' work mean, work maximum and rest mean over sessions at these dates, the
// session at index i having the id 100 + i; the values rise from session to session and
// stay below maxValue.
chart::ChartInput SixSeries(const std::vector<double>& dates, float maxValue = 80);

// A series' label as the window's language gives it, e.g. "Channel A Work Mean".
std::string SeriesLabel(std::size_t channel, chart::Measure measure);

// The report of twelve weekly sessions of one client, from October to December 2026, on
// channel A only: work figures of 20 to 80 uV, rest means of 2 to 5 uV; the same type and
// device in every row, the scripts two. Its client, clinic and chart labels hold
// windows-1252 accents.
// A report's content with its table's rows held, for a test to change them.
struct HeldReport : history::ProgressReportContent {
    std::vector<std::vector<std::string>> rows;
};
history::ProgressReportTexts ReportTexts();
HeldReport TwelveSessions();
// The page of the held rows as one string, from the pieces WriteProgressReport gives.
std::string ReportPage(const history::ProgressReportTexts& texts, HeldReport content);

}  // namespace fixtures
