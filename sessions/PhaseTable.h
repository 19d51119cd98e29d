// The phase statistics of many sessions, for a pivot table to group by activity: one row
// per session, phase and recorded channel, with the session's date, client and script,
// the phase's number and activity, the channel, its statistics record (a work/rest
// phase's work record) and a work/rest phase's rest record. A session without phases (an
// open session, or one whose details are not shown) has no row. The CSV document is in
// the summary's style; its cells are the summary's where they are the same.
// Portable: no Windows header; the texts of the language are passed in.
#pragma once

#include "report/CsvCells.h"
#include "sessions/SummaryTable.h"

#include <string>

namespace phases {

// The CSV document, UTF-8, written piece by piece as the summary's is: its start (the
// byte-order mark and the heading row), then each session's rows, none or several.
std::string PhaseCsvStart(const summary::SummaryTexts& texts, const csv::Style& style,
                          summary::ClientNameColumn clientName = summary::ClientNameColumn::Without);
std::string PhaseCsvRows(const summary::SummarySession& session, const summary::SummaryTexts& texts,
                         const csv::Style& style,
                         summary::ClientNameColumn clientName = summary::ClientNameColumn::Without);

}  // namespace phases
