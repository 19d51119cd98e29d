// Benchmark: the session history window (CHistoryDlg) over the archive of 100 files of
// 1,000 sessions each (bench::HistoryBenchFiles), owned by the utility's main window:
// - from its creation until it is filled, and its list and chart painted once, against
//   the bare reading of the same records, run by run in turn;
// - the process's private bytes while it is shown, less those before it was created,
//   against 30 MB;
// - a click on a heading (the window's sort, relist and repaint) and a repaint of its
//   chart, each against the same on the window's template alone, run by run in turn.
#include "history/HistoryDlg.h"
#include "history/HistoryView.h"
#include "res/resource.h"
#include "sessions/SessionTexts.h"
#include "tests/bench/BenchSupport.h"
#include "tests/bench/BenchWindow.h"
#include "tests/bench/HistoryBenchFiles.h"
#include "tests/bench/HistoryWindowSupport.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {
constexpr int kRuns = 5;

std::unique_ptr<CHistoryDlg> ShowFilled(const std::vector<std::string>& files, bench::BenchWindow& window) {
    std::unique_ptr<CHistoryDlg> dlg = bench::ShowHistory(files, window);
    bench::WaitUntilFilled(*dlg);
    return dlg;
}

void CheckShown(const CHistoryDlg& dlg) {
    if (!dlg.Table().unreadable.empty())
        throw std::runtime_error(dlg.Table().unreadable.front());
    if (dlg.m_lcSessions.GetItemCount() != static_cast<int>(dlg.Table().rows.size()))
        throw std::runtime_error("the list does not show every session");
    if (!bench::IsPainted(dlg.m_hWnd) || !bench::IsPainted(dlg.m_lcSessions.m_hWnd) || !bench::IsPainted(dlg.m_chart.m_hWnd))
        throw std::runtime_error("the window was not painted");
}

int SortArrow(const CHistoryDlg& dlg, int column) {
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    ::SendMessageA(dlg.m_lcSessions.GetHeaderCtrl(), HDM_GETITEMA, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

// A click on the window's heading; throws when the column's arrow does not show the order.
void ClickHeading(CHistoryDlg& dlg, int column, bool ascending) {
    bench::ClickHeading(dlg.m_lcSessions.m_hWnd, column);
    if (SortArrow(dlg, column) != (ascending ? HDF_SORTUP : HDF_SORTDOWN))
        throw std::runtime_error("a click on a heading did not sort by its column");
}

// Each heading clicked in turn ascending, then descending, run after run, each click after
// the same click on the template's heading; the slowest column's median is the row,
// against the median of its floor's clicks, the others go to the log.
void ClickRow(CHistoryDlg& dlg, const bench::HistoryTemplate& floor) {
    const std::vector<std::string> headings = HistoryHeadings();
    double slowest = 0, slowestFloor = 0;
    std::string slowestName;
    for (std::size_t c = 0; c < headings.size(); ++c) {
        const int column = static_cast<int>(c);
        const auto floorClick = [&] {
            return bench::SecondsOf([&] { bench::ClickHeading(floor.Control(IDC_HISTORY_LIST), column); });
        };
        const auto [floorUp, up, floorDown, down] = bench::MediansInTurn(
            kRuns, floorClick, [&] { return bench::SecondsOf([&] { ClickHeading(dlg, column, true); }); }, floorClick,
            [&] { return bench::SecondsOf([&] { ClickHeading(dlg, column, false); }); });
        const std::tuple<double, double, const char*> orders[] = {{up, floorUp, ", ascending"},
                                                                  {down, floorDown, ", descending"}};
        for (const auto& [median, floorMedian, order] : orders) {
            const std::string name = headings[c] + order;
            std::fprintf(stderr, "click on %s: %.1f ms (the template's %.1f ms)\n", name.c_str(), median * 1e3,
                         floorMedian * 1e3);
            if (median > slowest) {
                slowest = median;
                slowestFloor = floorMedian;
                slowestName = name;
            }
        }
    }
    bench::PrintRow("a click on a heading of " + std::to_string(dlg.Listed().size()) +
                        " rows (sort, relist, repaint), the slowest (" + slowestName + ")",
                    {slowest * 1e3, "ms"}, kRuns, "the same click on the window's template alone",
                    {slowestFloor * 1e3, "ms"});
}

// The template's empty chart and the window's chart of every row painted again, in turn.
void ChartRepaintRow(CHistoryDlg& dlg, const bench::HistoryTemplate& floor) {
    const auto [floorSeconds, repaintSeconds] = bench::MediansInTurn(
        kRuns, [&] { return bench::SecondsOf([&] { bench::Repaint(floor.Control(IDC_HISTORY_CHART)); }); },
        [&] { return bench::SecondsOf([&] { bench::Repaint(dlg.m_chart.m_hWnd); }); });
    bench::PrintRow("a repaint of the history window's chart of " + std::to_string(dlg.Listed().size()) + " sessions",
                    {repaintSeconds * 1e3, "ms"}, kRuns, "a repaint of the template's chart, no data",
                    {floorSeconds * 1e3, "ms"});
}

// What the showing does after the reading, each part again on the shown window, to the log.
void LogParts(CHistoryDlg& dlg) {
    chart::ChartInput input;
    const struct {
        const char* name;
        std::function<void()> part;
    } parts[] = {
        {"HistoryChart of the first client's rows", [&] { input = HistoryChart(dlg.Table(), dlg.Listed(), 0); }},
        {"the chart's SetData", [&] { dlg.m_chart.SetData(input); }},
        {"the list's repaint, its header's too", [&] { bench::Repaint(dlg.m_lcSessions.m_hWnd); }},
    };
    for (const auto& [name, part] : parts) {
        const double seconds = bench::MedianOf(kRuns, [&] { return bench::SecondsOf(part); });
        std::fprintf(stderr, "%s: %.1f ms\n", name, seconds * 1e3);
    }
}

int Run() {
    const std::vector<std::string> files = bench::HistoryBenchFiles();
    bench::BenchWindow window;
    // They take turns, run by run, so that a drift of the machine's load falls on all; the
    // window's reading alone goes to the log.
    std::vector<double> memory;
    std::unique_ptr<CHistoryDlg> dlg;
    const auto [bareSeconds, readSeconds, shownSeconds] = bench::MediansInTurn(
        kRuns, [&] { return bench::BareReadingSeconds(files); },
        [&] {
            return bench::SecondsOf(
                [&] { (void)history::ReadHistory(files, LoadListTexts(), AnsiFileText, msf::OpenBlockFile, files.size()); });
        },
        [&] {
            dlg.reset();
            bench::HandleWaitingMessages(window.dlg.m_hWnd);
            const double before = bench::PrivateBytes();
            const double seconds = bench::SecondsOf([&] { dlg = ShowFilled(files, window); });
            memory.push_back(bench::PrivateBytes() - before);
            CheckShown(*dlg);
            std::fprintf(stderr, "run %zu: filled in %.0f ms; %.1f MB\n", memory.size(), seconds * 1e3, memory.back() / 1e6);
            return seconds;
        });
    const std::string rows = std::to_string(dlg->Table().rows.size());
    bench::PrintRow("the history window filled with 100,000 sessions in 100 archive files (" + rows + " rows)",
                    {shownSeconds * 1e3, "ms"}, kRuns, "bare reading of the records (msf, every property)",
                    {bareSeconds * 1e3, "ms"});
    // The first window's: the later ones find the heap that the one before left.
    bench::PrintRow("private bytes the history window adds while shown with 100,000 sessions",
                    {memory.front() / 1e6, "MB"}, 1, "the window's budget", {30, "MB"}, 1.0);
    const bench::HistoryTemplate floor(window);
    ClickRow(*dlg, floor);
    ChartRepaintRow(*dlg, floor);
    std::fprintf(stderr, "medians: filled in %.0f ms, its ReadHistory alone %.0f ms, bare reading %.0f ms\n",
                 shownSeconds * 1e3, readSeconds * 1e3, bareSeconds * 1e3);
    LogParts(*dlg);
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
