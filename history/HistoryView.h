// What the history window and its exports show of the listed sessions, in the current
// language: the texts of the session files, the columns' headings, the summary's texts
// and the chart's series.
#pragma once

#include "history/HistoryTable.h"
#include "history/ProgressChart.h"
#include "sessions/SummaryTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A text of a session file (UTF-8) as the window shows it: in the ANSI code page, as the
// store gives it to the session list.
std::string AnsiFileText(const std::string& utf8);

// The summary's headings and activities.
summary::SummaryTexts LoadSummaryTexts();
// The history's twelve headings, left to right (history::HistoryColumn).
std::vector<std::string> HistoryHeadings();

// The chart of the listed rows of one client: per channel that any of them recorded, its
// work mean, work maximum and rest mean over the sessions' dates, in the interface
// language's dates and numbers; each point's id is its row's index in the table. Rows
// without a start or a value have no point. Without a client (All clients) no series: a
// line never joins two clients' sessions, and the chart asks to choose one.
chart::ChartInput HistoryChart(const history::HistoryTable& table, const std::vector<std::uint32_t>& listed,
                               std::optional<std::uint32_t> client);
