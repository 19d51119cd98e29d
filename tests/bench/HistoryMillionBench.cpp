// Benchmark: the session history window over ten years of a busy clinic, a million
// sessions in 1,000 archive files (bench::HistoryBenchFiles), owned by the main window:
// - from its creation until it is shown and painted, its reading going on, against the
//   window's template alone shown and painted;
// - from its creation until it is filled, against the bare reading of the same records;
//   the three run by run in turn, the floors first;
// - the longest that the window's thread was busy with one round of messages meanwhile;
// - the process's private bytes at their highest while it reads and fills (sampled, and
//   the process's own peak where Wine gives it), less those before it was made, against
//   the 150 MB it may take.
#include "history/HistoryView.h"
#include "tests/bench/BenchSupport.h"
#include "tests/bench/BenchWindow.h"
#include "tests/bench/HistoryBenchFiles.h"
#include "tests/bench/HistoryWindowSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kRuns = 3;

double g_before = 0, g_peak = 0;
void SamplePeak() { g_peak = std::max(g_peak, bench::PrivateBytes() - g_before); }

// What the filling does on the window's thread, each part again, to the log.
void LogParts(CHistoryDlg& dlg) {
    std::vector<std::uint32_t> listed;
    chart::ChartInput input;
    const struct {
        const char* name;
        std::function<void()> part;
    } parts[] = {
        {"FilterRows of every row", [&] { listed = history::FilterRows(dlg.Table(), {}); }},
        {"SortRows by date, the newest first", [&] { history::SortRows(dlg.Table(), listed, history::HistoryColumn::Date, false); }},
        {"SortRows by date, the oldest first", [&] { history::SortRows(dlg.Table(), listed, history::HistoryColumn::Date, true); }},
        {"HistoryChart of the first client's rows", [&] { input = HistoryChart(dlg.Table(), listed, 0u); }},
        {"the chart's SetData", [&] { dlg.m_chart.SetData(std::move(input)); }},
        {"the chart's first paint", [&] { bench::Repaint(dlg.m_chart.m_hWnd); }},
        {"the list's repaint", [&] { bench::Repaint(dlg.m_lcSessions.m_hWnd); }},
    };
    for (const auto& [name, part] : parts)
        std::fprintf(stderr, "%s: %.1f ms\n", name, bench::SecondsOf(part) * 1e3);
}

struct Filling {
    double shown, filled, longestRound, peak;
};

Filling ShowAndFill(const std::vector<std::string>& files, bench::BenchWindow& window) {
    bench::HandleWaitingMessages(window.dlg.m_hWnd);
    g_before = bench::PrivateBytes();
    g_peak = 0;
    Filling filling{};
    std::unique_ptr<CHistoryDlg> dlg;
    const auto start = std::chrono::steady_clock::now();
    filling.shown = bench::SecondsOf([&] { dlg = bench::ShowHistory(files, window); });
    if (!dlg->IsReading())
        throw std::runtime_error("the window had read the archive before it showed");
    // Each round of messages timed: the last, the table's filling, is the longest.
    const ULONGLONG until = ::GetTickCount64() + 600000;
    while (dlg->IsReading()) {
        if (::GetTickCount64() > until)
            throw std::runtime_error("the history window did not end its reading in 10 minutes");
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        SamplePeak();
        filling.longestRound = std::max(filling.longestRound, bench::SecondsOf([&] { bench::PaintAndSettle(dlg->m_hWnd); }));
    }
    SamplePeak();
    filling.filled = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The samples miss what a round of messages takes and gives back; the process's own
    // peak does not, but it is of the whole run: it counts in the first run alone.
    filling.peak = std::max(g_peak, bench::PeakPrivateBytes() - g_before);
    std::fprintf(stderr, "sampled peak %.1f MB, the process's peak %.1f MB over %.1f MB before\n", g_peak / 1e6,
                 bench::PeakPrivateBytes() / 1e6, g_before / 1e6);
    if (dlg->m_lcSessions.GetItemCount() != static_cast<int>(dlg->Table().rows.size()) || dlg->Table().rows.size() < 900000)
        throw std::runtime_error("the list does not show the million sessions");
    LogParts(*dlg);
    return filling;
}

int Run() {
    const std::vector<std::string> files = bench::HistoryBenchFiles(bench::kMillionHistoryFiles);
    bench::BenchWindow window;
    // The floors first in each run: the window's template, then the bare reading.
    std::vector<double> filled, longest;
    double firstPeak = 0;
    const auto [floorShownSeconds, bareSeconds, shownSeconds] = bench::MediansInTurn(
        kRuns, [&] { return bench::SecondsOf([&] { const bench::HistoryTemplate floor(window); }); },
        [&] { return bench::BareReadingSeconds(files); },
        [&] {
            const Filling filling = ShowAndFill(files, window);
            filled.push_back(filling.filled);
            longest.push_back(filling.longestRound);
            // The first window's: the later ones find the heap that the one before left.
            if (filled.size() == 1)
                firstPeak = filling.peak;
            std::fprintf(stderr, "run %zu: shown in %.0f ms, filled in %.0f ms, longest round of messages %.0f ms, "
                         "peak %.1f MB\n", filled.size(), filling.shown * 1e3, filling.filled * 1e3,
                         filling.longestRound * 1e3, filling.peak / 1e6);
            return filling.shown;
        });
    bench::PrintRow("the history window of 1,000,000 sessions in 1,000 archive files: shown, reading",
                    {shownSeconds * 1e3, "ms"}, kRuns, "the window's template alone, shown",
                    {floorShownSeconds * 1e3, "ms"});
    bench::PrintRow("the history window of 1,000,000 sessions: filled", {bench::Median(filled) * 1e3, "ms"}, kRuns,
                    "bare reading of the records (msf, every property)", {bareSeconds * 1e3, "ms"});
    bench::PrintRow("the history window of 1,000,000 sessions: its longest round of messages while reading and filling",
                    {bench::Median(longest) * 1e3, "ms"}, kRuns, "a tenth of a second", {100, "ms"}, 1.0);
    bench::PrintRow("private bytes at their highest, the history window of 1,000,000 sessions reading and filling",
                    {firstPeak / 1e6, "MB"}, 1, "the window's budget", {150, "MB"}, 1.0);
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
