// The names the session history's reports are typed with, as the export dialog proposes
// them: one session's, and those of the "All session reports" batch, which
// BatchReportNames then tells apart. Portable: no Windows header.
#pragma once

#include "history/HistoryTable.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace history {

// The name the export dialog proposes for the report of the row's session.
std::string ProposedReportName(const HistoryTable& table, std::uint32_t row);

// The listed rows that have a report (reported), in the listed order, and the name each
// is typed with.
struct TypedReports {
    std::vector<std::uint32_t> rows;
    std::vector<std::string> names;
};
TypedReports TypedSessionReports(const HistoryTable& table, const std::vector<std::uint32_t>& listed,
                                 const std::set<std::uint32_t>& reported);

}  // namespace history
