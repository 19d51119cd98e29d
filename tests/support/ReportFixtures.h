// Fixed inputs of the report tests: the English texts (the report's, the session list's and the details'), and two sessions (an open session
// and a five-phase script session) whose fragments are built with the layout functions
// in the order the details view appends them.
#pragma once

#include "report/ReportLayout.h"
#include "sessions/DetailTables.h"
#include "sessions/ListFormats.h"
#include "sessions/SummaryTable.h"

#include <string>

namespace report_test {

report::ReportTexts EnglishTexts();
// The session list's texts of the type and script cells in English.
SessionListTexts EnglishListTexts();
// The details' texts in English, the report's among them.
details::DetailTexts EnglishDetailTexts();
// The summary's and the phase statistics' texts in English, the report's among them.
summary::SummaryTexts EnglishSummaryTexts();

// Channel mask bits.
inline constexpr int kChannelA = 1;
inline constexpr int kChannelB = 2;

// Open session; the Script / Open Session cell defaults to "Open Session".
report::ReportContent OpenSession(int channels, const char* scriptCell = "Open Session");
// Pre-baseline 60s, Work/Rest 3 x 10s/20s, Fast Flicks 5 x 2s, Endurance 30s, Post-baseline 60s.
report::ReportContent ScriptSession(int channels);
// The export dialog's entries: clinic information and notes on two lines, a description.
report::ReportContent WithEntries(report::ReportContent content);

// The bytes with carriage returns, line feeds and tabs spelled out, one output line per
// line of the text, so that a failing comparison shows where the layouts differ.
std::string Visible(const std::string& bytes);

}  // namespace report_test
