// The session history's exports of the listed sessions into the export folder (made when
// missing): the summary CSV and the phase statistics CSV in the user's list separator
// and decimal symbol, the progress report, and every session's report as the
// export dialog writes it. Each writes whole files or none and then says once what it
// wrote and where, or why not. The writing shows its progress and takes Cancel, which
// leaves the file being written as it was.
#pragma once

#include "framework/framework.h"
#include "history/HistoryTable.h"

#include <cstdint>
#include <vector>

// What the window lists: the rows in its order and the filter they come through, and how
// the window opens its files, through which the exports read the sessions again.
struct HistoryListing {
    const history::HistoryTable& table;
    const std::vector<std::uint32_t>& listed;
    history::HistoryFilter filter;
    const msf::FileOpener& open;
};

// "History.csv", or "History" + ID + initials + ".csv" for one client.
void ExportSummary(CWnd& owner, const HistoryListing& listing);
// The phase table (phases::PhaseCsvRows): "Phases.csv", or "Phases" + ID + initials + ".csv".
void ExportPhaseStatistics(CWnd& owner, const HistoryListing& listing);
// "Progress" + ID + initials + ".html" for one client, with the notes asked for it; for
// All clients one such report per client listed.
void ExportProgressReport(CWnd& owner, const HistoryListing& listing);
// Each session's report in the format the export dialog remembers, under the name it
// proposes ("_2", "_3"... after a name already taken in this export); reports already
// there are asked about once for all.
void ExportSessionReports(CWnd& owner, const HistoryListing& listing);
