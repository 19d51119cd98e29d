// Benchmark: ShowSessionDetails of a ten-phase session recorded on both channels, read
// through the registered store, against the list views' own work for the same content:
// the same columns and texts set into the same three list views, drawing off around
// each list as the details view does. Then the same session with a phase count of a
// million on the card, against the ten-phase session: the count must not drive the work.
// Each runs in turn with what it is set against.
#include "tests/bench/BenchSessions.h"
#include "tests/bench/BenchSupport.h"
#include "tests/bench/BenchWindow.h"

#include <stdexcept>
#include <vector>

namespace {
constexpr int kRuns = 7;
constexpr int kCallsPerRun = 5;

struct Column {
    CString heading;
    int format = 0;
    int width = 0;
};

// What a list view shows: its columns and the texts of its rows.
struct ListContent {
    std::vector<Column> columns;
    std::vector<std::vector<CString>> rows;
};

ListContent ContentOf(const CListCtrl& list) {
    ListContent content;
    Column column;
    while (list.GetColumn(static_cast<int>(content.columns.size()), column.heading, column.format, column.width))
        content.columns.push_back(column);
    for (int r = 0; r < list.GetItemCount(); ++r) {
        content.rows.emplace_back();
        for (size_t c = 0; c < content.columns.size(); ++c)
            content.rows.back().push_back(list.GetItemText(r, static_cast<int>(c)));
    }
    return content;
}

// Empties the list view and sets the content into it as the details view does: columns
// anew, then the rows appended, the list's drawing off meanwhile.
void SetContent(CListCtrl& list, const ListContent& content) {
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    for (int c = static_cast<int>(content.columns.size()) - 1; c >= 0; --c)
        list.DeleteColumn(c);
    for (size_t c = 0; c < content.columns.size(); ++c) {
        const Column& column = content.columns[c];
        list.InsertColumn(static_cast<int>(c), column.heading, column.format, column.width);
    }
    for (const auto& row : content.rows) {
        const int nRow = list.InsertItem(list.GetItemCount(), row[0]);
        for (size_t c = 1; c < row.size(); ++c)
            list.SetItemText(nRow, static_cast<int>(c), row[c]);
    }
    list.SetRedraw(TRUE);
    ::InvalidateRect(list, nullptr, TRUE);
}

int Run() {
    const bench::WorkFile file("details_bench.msf");
    bench::WriteSessionFile(file.path(), {bench::TenPhaseSession(), bench::DamagedPhaseCountSession()});
    bench::BenchWindow window;
    window.Find(file.path());  // the list shows the session and its details
    CCFUtilityDlg& dlg = window.dlg;
    CListCtrl* const lists[] = {&dlg.m_lcScript, &dlg.m_lcChannelA, &dlg.m_lcChannelB};
    std::vector<ListContent> contents;
    for (CListCtrl* pList : lists)
        contents.push_back(ContentOf(*pList));
    // Ten phase rows; per channel a row per phase and one more per work/rest phase.
    if (contents[0].rows.size() != 10 || contents[1].rows.size() != 13 || contents[2].rows.size() != 13)
        throw std::runtime_error("the details do not show the ten phases on both channels");

    const auto detailsSeconds = [&](int nSession) {
        return bench::SecondsOf([&] {
                   for (int i = 0; i < kCallsPerRun; ++i)
                       dlg.ShowSessionDetails(nSession);
               }) /
               kCallsPerRun;
    };
    const auto [bareSeconds, tenPhaseSeconds] = bench::MediansInTurn(
        kRuns,
        [&] {
            return bench::SecondsOf([&] {
                       for (int i = 0; i < kCallsPerRun; ++i)
                           for (size_t l = 0; l < std::size(lists); ++l)
                               SetContent(*lists[l], contents[l]);
                   }) /
                   kCallsPerRun;
        },
        [&] { return detailsSeconds(1); });
    bench::PrintRow("ShowSessionDetails, 10 phases, 2 channels, per call", {tenPhaseSeconds * 1e3, "ms"}, kRuns,
                    "same texts into the same list views", {bareSeconds * 1e3, "ms"});

    dlg.ShowSessionDetails(2);
    if (dlg.m_lcScript.GetItemCount() != 1)
        throw std::runtime_error("a million phases on the card do not show as one unreadable phase");
    const auto [realSeconds, damagedSeconds] =
        bench::MediansInTurn(kRuns, [&] { return detailsSeconds(1); }, [&] { return detailsSeconds(2); });
    bench::PrintRow("ShowSessionDetails, phase count 1,000,000 on the card, per call", {damagedSeconds * 1e3, "ms"},
                    kRuns, "10 phases, 2 channels", {realSeconds * 1e3, "ms"});
    window.CloseFile();
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
