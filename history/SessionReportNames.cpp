/*
 * Builds report names from a row's client and its session number counted from 1, for one row or
 * for the listed rows that have a report.
 */
#include "history/SessionReportNames.h"

#include "report/ReportFileName.h"

namespace history {

std::string ProposedReportName(const HistoryTable& table, std::uint32_t row) {
    const HistoryRow& r = table.rows[row];
    const Client& client = table.clients[r.client];
    // The leading :: is needed: this function hides the global one of the same name.
    return ::ProposedReportName(client.id, client.initials, std::to_string(r.session + 1));
}

TypedReports TypedSessionReports(const HistoryTable& table, const std::vector<std::uint32_t>& listed,
                                 const std::set<std::uint32_t>& reported) {
    TypedReports typed;
    for (std::uint32_t row : listed) {
        if (reported.count(row)) {
            // Both vectors grow together, so names[i] belongs to rows[i].
            typed.rows.push_back(row);
            typed.names.push_back(ProposedReportName(table, row));
        }
    }
    return typed;
}

}  // namespace history
