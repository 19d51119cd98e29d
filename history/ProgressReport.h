// The progress report: one HTML page of a client's sessions over a period, with the
// progress chart as inline SVG and the table of the sessions. Print-ready (A4), no
// script, every value escaped. Portable: no Windows header; texts passed in.
#pragma once

#include "history/ProgressChart.h"

#include <string>
#include <vector>

namespace history {

struct ProgressReportTexts {
    std::string title;        // "Progress report"
    std::string clientLabel;  // "Client"
    std::string periodLabel;  // "Period"
    std::string sessionsLabel;  // "Sessions"
};

struct ProgressReportContent {
    std::string client;   // the client's cell, or "All clients"
    std::string period;   // "2026 Oct 01 - 2026 Dec 18"
    chart::ChartInput chart;
    std::vector<std::string> headings;           // the table's headings
    std::vector<std::vector<std::string>> rows;  // one row per session, a cell per heading
};

std::string ProgressReportHtml(const ProgressReportTexts& texts, const ProgressReportContent& content);

}  // namespace history
