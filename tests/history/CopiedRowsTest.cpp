// The history's rows as the clipboard takes them: a heading row, then the rows asked for
// in their order, each cell as the window shows it, and texts that would break a row or
// a column made spaces.
#include "history/CopiedRows.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace history;

namespace {

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

HistoryTable TwoClients() {
    HistoryTable t;
    t.texts = {"EMG Biofeedback", "Work\tRest 10/10", "OX-1"};
    t.clients = {{"AM", "1012", "Anna\r\nMarsh"}, {"JD", "05", ""}};
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (const std::uint32_t client : {0u, 1u, 0u}) {
        HistoryRow& r = t.rows.emplace_back();
        r.start = 46030.5 + client;
        r.duration = 65;
        r.client = client;
        r.type = 0;
        r.script = 1;
        r.serial = 2;
        r.channels[0] = {12.5f, 40.25f, 3.0f};
        r.channels[1] = {none, none, none};
    }
    return t;
}

TEST(CopiedRows, AreTheHeadingsThenTheRowsAskedForEachCellInItsColumn) {
    const HistoryTable t = TwoClients();
    const std::vector<std::string> headings = {"Date", "Duration", "Client", "Type", "Script", "Serial",
                                               "A work mean", "A work max", "A rest mean",
                                               "B work mean", "B work max", "B rest mean"};
    const std::vector<std::uint32_t> rows = {2, 1};
    const std::string text = TabSeparatedRows(t, rows, headings);

    std::vector<std::string> lines = Split(text, "\r\n");
    ASSERT_EQ(lines.back(), "") << "every row ends with CRLF";
    lines.pop_back();
    ASSERT_EQ(lines.size(), rows.size() + 1);
    EXPECT_EQ(Split(lines[0], "\t"), headings);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<std::string> expected;
        for (std::size_t c = 0; c < kHistoryColumns; ++c)
            expected.push_back(CellText(t, t.rows[rows[i]], static_cast<HistoryColumn>(c)));
        // The script's tab and the remembered name's line break are spaces; the rest as shown.
        expected[4] = "Work Rest 10/10";
        if (t.rows[rows[i]].client == 0)
            expected[2] = "AM 1012 (Anna  Marsh)";
        EXPECT_EQ(Split(lines[i + 1], "\t"), expected);
    }
    EXPECT_EQ(Split(lines[1], "\t")[9], "") << "a figure the session has not stays an empty cell";
}

TEST(CopiedRows, OfNoRowsAreTheHeadingsAlone) {
    EXPECT_EQ(TabSeparatedRows(TwoClients(), {}, {"Date", "Client"}), "Date\tClient\r\n");
}

}  // namespace
