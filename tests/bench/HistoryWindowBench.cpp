// Benchmark: the session history window (CHistoryDlg) over the archive of 100 files of
// 1,000 sessions each (bench::HistoryBenchFiles), owned by the utility's main window:
// - from its creation until it is shown, filled, and its list and chart painted once,
//   against the bare reading of the same records, run by run in turn;
// - the process's private bytes while it is shown, less those before it was created,
//   against 30 MB;
// - a click on a heading (the window's sort, relist and repaint) against 200 ms.
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "HistoryBenchFiles.h"
#include "history/HistoryDlg.h"
#include "history/HistoryView.h"
#include "sessions/SessionTexts.h"

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kRuns = 5;

// What a message loop does before the program waits for input: every message waiting
// handled, the paints of the windows left invalid last.
void HandleWaitingMessages(HWND hDlg) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!::IsDialogMessageA(hDlg, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

// The window and its controls painted now, then what their painting left waiting.
void PaintAndSettle(HWND hDlg) {
    ::UpdateWindow(hDlg);
    HandleWaitingMessages(hDlg);
}

bool IsPainted(HWND hWnd) { return ::IsWindowVisible(hWnd) && !::GetUpdateRect(hWnd, nullptr, FALSE); }

// The process's private bytes: the commit charge, PagefileUsage, which Windows gives as
// PrivateUsage too; Wine fills in only PagefileUsage (its resident private memory).
double PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof counters))
        throw std::runtime_error("no memory counters for this process");
    return static_cast<double>(counters.PagefileUsage);
}

// The window made over the main window as its command makes it, shown and painted.
std::unique_ptr<CHistoryDlg> ShowHistory(const std::vector<std::string>& files, bench::BenchWindow& window) {
    auto dlg = std::make_unique<CHistoryDlg>(HistorySources{files, files.size()}, &window.dlg);
    if (!dlg->Create())
        throw std::runtime_error("cannot create the history window");
    dlg->ShowWindow(SW_SHOW);
    PaintAndSettle(dlg->m_hWnd);
    return dlg;
}

void CheckShown(const CHistoryDlg& dlg) {
    if (!dlg.Table().unreadable.empty())
        throw std::runtime_error(dlg.Table().unreadable.front());
    if (dlg.m_lcSessions.GetItemCount() != static_cast<int>(dlg.Table().rows.size()))
        throw std::runtime_error("the list does not show every session");
    if (!IsPainted(dlg.m_hWnd) || !IsPainted(dlg.m_lcSessions.m_hWnd) || !IsPainted(dlg.m_chart.m_hWnd))
        throw std::runtime_error("the window was not painted");
}

int SortArrow(const CHistoryDlg& dlg, int column) {
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    ::SendMessageA(dlg.m_lcSessions.GetHeaderCtrl(), HDM_GETITEMA, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&item));
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
}

// A click on a heading as the header tells its list view of one (which tells the window,
// LVN_COLUMNCLICK), then the repaint; throws when the column's arrow does not show the order.
void ClickHeading(CHistoryDlg& dlg, int column, bool ascending) {
    HWND hHeader = dlg.m_lcSessions.GetHeaderCtrl();
    NMHEADERW click{};
    click.hdr = {hHeader, static_cast<UINT_PTR>(::GetDlgCtrlID(hHeader)), static_cast<UINT>(HDN_ITEMCLICKW)};
    click.iItem = column;
    ::SendMessageW(dlg.m_lcSessions.m_hWnd, WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    PaintAndSettle(dlg.m_hWnd);
    if (SortArrow(dlg, column) != (ascending ? HDF_SORTUP : HDF_SORTDOWN))
        throw std::runtime_error("a click on a heading did not sort by its column");
}

// Each heading clicked twice (ascending, then descending) per run; the slowest
// column's median is the row, the others go to the log.
void ClickRow(CHistoryDlg& dlg) {
    const std::vector<std::string> headings = HistoryHeadings();
    std::vector<std::vector<double>> seconds(2 * headings.size());
    for (int run = 0; run < kRuns; ++run)
        for (std::size_t c = 0; c < headings.size(); ++c)
            for (const bool ascending : {true, false})
                seconds[2 * c + (ascending ? 0 : 1)].push_back(
                    bench::SecondsOf([&] { ClickHeading(dlg, static_cast<int>(c), ascending); }));
    double slowest = 0;
    std::string slowestName;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const double median = bench::Median(seconds[i]);
        const std::string name = headings[i / 2] + (i % 2 ? ", descending" : ", ascending");
        std::fprintf(stderr, "click on %s: %.1f ms\n", name.c_str(), median * 1e3);
        if (median > slowest) {
            slowest = median;
            slowestName = name;
        }
    }
    bench::PrintRow("a click on a heading of " + std::to_string(dlg.Listed().size()) +
                        " rows (sort, relist, repaint), the slowest (" + slowestName + ")",
                    {slowest * 1e3, "ms"}, kRuns, "a click on a heading may take", {200, "ms"});
}

// A control and its children painted again, now.
void Repaint(HWND hWnd) {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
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
        {"the chart's repaint", [&] { Repaint(dlg.m_chart.m_hWnd); }},
        {"the list's repaint, its header's too", [&] { Repaint(dlg.m_lcSessions.m_hWnd); }},
    };
    for (const auto& [name, part] : parts) {
        const double seconds = bench::MedianOf(kRuns, [&] { return bench::SecondsOf(part); });
        std::fprintf(stderr, "%s: %.1f ms\n", name, seconds * 1e3);
    }
}

int Run() {
    const std::vector<std::string> files = bench::HistoryBenchFiles();
    bench::BenchWindow window;
    // They take turns, run by run, so that a change in the machine's load falls on all; the
    // window's reading alone goes to the log.
    std::vector<double> bare, read, shown, memory;
    std::unique_ptr<CHistoryDlg> dlg;
    for (int run = 0; run < kRuns; ++run) {
        std::uint64_t sum = 0;
        bare.push_back(bench::SecondsOf([&] { sum = bench::BareReading(files); }));
        if (sum == 0)
            throw std::runtime_error("the bare reading read nothing");
        read.push_back(bench::SecondsOf([&] { (void)history::ReadHistory(files, LoadListTexts(), AnsiFileText, msf::OpenBlockFile, files.size()); }));
        dlg.reset();
        HandleWaitingMessages(window.dlg.m_hWnd);
        const double before = PrivateBytes();
        shown.push_back(bench::SecondsOf([&] { dlg = ShowHistory(files, window); }));
        memory.push_back(PrivateBytes() - before);
        CheckShown(*dlg);
        std::fprintf(stderr, "run %d: shown in %.0f ms, its ReadHistory alone %.0f ms, bare reading %.0f ms; %.1f MB\n",
                     run + 1, shown.back() * 1e3, read.back() * 1e3, bare.back() * 1e3, memory.back() / 1e6);
    }
    const std::string rows = std::to_string(dlg->Table().rows.size());
    bench::PrintRow("the history window shown with 100,000 sessions in 100 archive files (" + rows + " rows)",
                    {bench::Median(shown) * 1e3, "ms"}, kRuns, "bare reading of the records (msf, every property)",
                    {bench::Median(bare) * 1e3, "ms"});
    // The first window's: the later ones find the heap that the one before left.
    bench::PrintRow("private bytes the history window adds while shown with 100,000 sessions",
                    {memory.front() / 1e6, "MB"}, 1, "the window's budget", {30, "MB"});
    ClickRow(*dlg);
    std::fprintf(stderr, "medians: shown in %.0f ms, its ReadHistory alone %.0f ms\n", bench::Median(shown) * 1e3,
                 bench::Median(read) * 1e3);
    LogParts(*dlg);
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
