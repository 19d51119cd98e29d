// The names the history's session reports are typed with: each its client's ID and
// initials and its session's number in its file; the batch's only for the listed rows
// that have a report, in the listed order.
#include "history/SessionReportNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace history;

namespace {

// A client's sessions 4 and 1, and another's 1: the same number in different files.
HistoryTable TwoClients() {
    HistoryTable t;
    t.clients = {{"AM", "1012", ""}, {"JD", "1027", ""}};
    const struct {
        std::uint32_t client, session;
    } rows[] = {{0, 3}, {1, 0}, {0, 0}};
    for (const auto& row : rows) {
        HistoryRow& r = t.rows.emplace_back();
        r.client = row.client;
        r.session = row.session;
    }
    return t;
}

TEST(SessionReportNames, AreTheListedReportedRowsInTheirOrder) {
    const HistoryTable t = TwoClients();
    const TypedReports typed = TypedSessionReports(t, {2, 1, 0}, {0, 2});
    EXPECT_EQ(typed.rows, (std::vector<std::uint32_t>{2, 0}));
    EXPECT_EQ(typed.names, (std::vector<std::string>{"Session1012AM1", "Session1012AM4"}));
    EXPECT_EQ(ProposedReportName(t, 1), "Session1027JD1");
    EXPECT_TRUE(TypedSessionReports(t, {1}, {0, 2}).rows.empty()) << "a reported row not listed";
}

}  // namespace
