// Benchmark: the progress chart's window over 100,000 sessions, the most the client
// history keeps in a window, both channels' three series each: taking the data (copied,
// laid out), the first paint of it and a repaint into a bitmap, against the tenth of a
// second a click or a resize may take before it feels slow; and the progress report's
// page of a year of weekly sessions.
#include "history/ChartWnd.h"
#include "history/ProgressReport.h"
#include "tests/bench/BenchSupport.h"

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kRuns = 5;
constexpr int kWidth = 800, kHeight = 400;

// Sessions half an hour apart from 2020 on, their values jumping as those of many
// clients do, so that every pixel column of a line spans most of the plot.
chart::ChartInput Sessions(int count) {
    chart::ChartInput input;
    input.valueAxis = "uV";
    for (std::size_t channel = 0; channel < 2; ++channel) {
        for (chart::Measure measure : {chart::Measure::WorkMean, chart::Measure::WorkMax, chart::Measure::RestMean}) {
            chart::Series series{channel, measure, "Channel Work Mean", {}};
            series.points.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                series.points.push_back({43831 + i / 50.0, static_cast<float>(20 + (i * 7919) % 60), static_cast<std::uint32_t>(i)});
            input.series.push_back(std::move(series));
        }
    }
    return input;
}

int Run() {
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    if (!RegisterProgressChartClass(instance))
        throw std::runtime_error("cannot register the chart's class");
    HWND popup = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    CProgressChart chart;
    chart.m_hWnd = ::CreateWindowExA(0, kProgressChartClass, "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, popup, nullptr,
                                     instance, nullptr);
    if (!chart.m_hWnd)
        throw std::runtime_error("cannot create the chart's window");
    const chart::ChartInput input = Sessions(100000);
    const double setSeconds = bench::MedianOf(kRuns, [&] { return bench::SecondsOf([&] { chart.SetData(input); }); });

    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    chart.Select(50000);
    auto paint = [&] {
        chart.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        ::GdiFlush();
    };
    // The first paint after new data draws the chart; the repaints after it copy what it drew.
    const double firstSeconds = bench::MedianOf(kRuns, [&] {
        chart.SetData(input);
        return bench::SecondsOf(paint);
    });
    const double paintSeconds = bench::MedianOf(kRuns, [&] { return bench::SecondsOf(paint); });
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(bitmap);
    ::DestroyWindow(popup);

    const bench::Figure tenth{100, "ms"};
    bench::PrintRow("chart of 100,000 sessions, six series: SetData (copy, layout)", {setSeconds * 1e3, "ms"}, kRuns,
                    "a tenth of a second", tenth, 1.0);
    bench::PrintRow("chart of 100,000 sessions, six series: first paint 800 x 400 after SetData", {firstSeconds * 1e3, "ms"},
                    kRuns, "a tenth of a second", tenth, 1.0);
    bench::PrintRow("chart of 100,000 sessions, six series: repaint 800 x 400", {paintSeconds * 1e3, "ms"}, kRuns,
                    "a tenth of a second", tenth, 1.0);

    history::ProgressReportContent report;
    report.chart = Sessions(52);
    report.columns.assign(12, {"Heading"});
    report.rowCount = 52;
    report.rowCells = [](std::size_t) { return std::vector<std::string>(12, "12.5"); };
    history::ProgressReportTexts texts;
    texts.title = "Progress report";
    std::size_t written = 0;
    const double reportSeconds = bench::MedianOf(kRuns, [&] {
        return bench::SecondsOf([&] {
            history::WriteProgressReport(texts, report, [&](std::string_view piece) { written += piece.size(); });
        });
    });
    bench::PrintRow("progress report page of 52 sessions", {reportSeconds * 1e3, "ms"}, kRuns);
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
