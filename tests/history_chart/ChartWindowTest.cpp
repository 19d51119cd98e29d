// The chart's window, real, in a popup of its own: painted into a bitmap it shows every
// series in its colour; a click where a marker was painted selects that session and tells
// the parent, as Left and Right do in date order.
#include "history/ChartWnd.h"
#include "tests/history_chart/ChartFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int kChartId = 1234;
constexpr int kWidth = 640, kHeight = 400;

// The WM_COMMANDs the popup got from its chart.
std::vector<std::pair<WPARAM, LPARAM>> g_commands;

LRESULT CALLBACK PopupProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        g_commands.emplace_back(wParam, lParam);
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// A hidden popup holding a chart of the client area's size, twelve weekly sessions on it.
class ChartWindow : public testing::Test {
protected:
    void SetUp() override {
        const HINSTANCE instance = ::GetModuleHandleA(nullptr);
        ASSERT_TRUE(RegisterProgressChartClass(instance));
        ASSERT_TRUE(RegisterProgressChartClass(instance));  // again: no harm
        WNDCLASSA popupClass{};
        popupClass.lpfnWndProc = PopupProc;
        popupClass.hInstance = instance;
        popupClass.lpszClassName = "ChartTestPopup";
        ::RegisterClassA(&popupClass);
        popup = ::CreateWindowExA(0, "ChartTestPopup", "Chart", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr, instance, nullptr);
        ASSERT_NE(popup, nullptr);
        chart.m_hWnd = ::CreateWindowExA(0, kProgressChartClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, kWidth, kHeight,
                                         popup, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kChartId)), instance, nullptr);
        ASSERT_NE(chart.m_hWnd, nullptr);
        for (int i = 0; i < 12; ++i)
            dates.push_back(fixtures::kOct5_2026 + 7 * i + 0.4);
        chart.SetData(fixtures::SixSeries(dates));
        g_commands.clear();
    }
    void TearDown() override {
        if (popup)
            ::DestroyWindow(popup);
    }

    // The chart as WM_PRINTCLIENT paints it, as 0xRRGGBB pixels row by row.
    std::vector<std::uint32_t> Painted() {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        chart.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        ::GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        std::vector<std::uint32_t> image(pixels, pixels + kWidth * kHeight);
        for (std::uint32_t& pixel : image)
            pixel &= 0xFFFFFF;
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(bitmap);
        return image;
    }

    void Click(POINT at) { chart.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
    void Press(UINT key) { chart.SendMessage(WM_KEYDOWN, key, 0); }

    // The notifications since the last call, each checked to be the chart's selection change.
    std::size_t Notifications() {
        for (const auto& command : g_commands) {
            EXPECT_EQ(command.first, MAKEWPARAM(kChartId, CHN_SELCHANGE));
            EXPECT_EQ(command.second, reinterpret_cast<LPARAM>(chart.m_hWnd));
        }
        const std::size_t n = g_commands.size();
        g_commands.clear();
        return n;
    }

    HWND popup = nullptr;
    CProgressChart chart;
    std::vector<double> dates;
};

// The centre of the highest marker of a colour: the top rows of its pixels, the line
// into it being below.
std::optional<POINT> HighestMarker(const std::vector<std::uint32_t>& image, std::uint32_t colour) {
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (image[static_cast<std::size_t>(y * kWidth + x)] == colour)
                return POINT{x, y + 3};  // a marker's radius at 96 DPI
        }
    }
    return std::nullopt;
}

TEST_F(ChartWindow, PaintsEverySeriesInItsColourOnWhite) {
    const std::vector<std::uint32_t> image = Painted();
    std::map<std::uint32_t, std::size_t> counts;
    for (std::uint32_t pixel : image)
        ++counts[pixel];
    EXPECT_GT(counts[0xFFFFFF], image.size() / 2);  // the background
    EXPECT_GT(counts[0x000000], 500u);              // the axes and the labels
    for (std::size_t channel : {0u, 1u}) {
        for (chart::Measure measure : {chart::Measure::WorkMean, chart::Measure::WorkMax, chart::Measure::RestMean}) {
            SCOPED_TRACE(fixtures::SeriesLabel(channel, measure));
            EXPECT_GT(counts[chart::SeriesColour(channel, measure)], 300u);
        }
    }
    // The highest values at the top: nothing of them above the plot.
    const std::uint32_t workMax = chart::SeriesColour(0, chart::Measure::WorkMax);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_NE(image[static_cast<std::size_t>(y * kWidth + x)], workMax) << x << "," << y;
}

TEST_F(ChartWindow, AClickOnAPaintedMarkerSelectsItsSessionAndTellsTheParent) {
    EXPECT_EQ(chart.Selected(), std::nullopt);
    // Channel A's work maximum of the last session is the highest point.
    const std::optional<POINT> top = HighestMarker(Painted(), chart::SeriesColour(0, chart::Measure::WorkMax));
    ASSERT_TRUE(top);
    Click(*top);
    EXPECT_EQ(chart.Selected(), 111u);
    EXPECT_EQ(Notifications(), 1u);
    EXPECT_EQ(::GetFocus(), chart.m_hWnd);
    // Far from every point: the selection stays, nobody is told.
    Click({5, 5});
    EXPECT_EQ(chart.Selected(), 111u);
    EXPECT_EQ(Notifications(), 0u);
}

TEST_F(ChartWindow, LeftAndRightMoveTheSelectionInDateOrder) {
    EXPECT_EQ(chart.SendMessage(WM_GETDLGCODE) & DLGC_WANTARROWS, DLGC_WANTARROWS);
    Press(VK_LEFT);  // from none: the newest
    EXPECT_EQ(chart.Selected(), 111u);
    Press(VK_LEFT);
    EXPECT_EQ(chart.Selected(), 110u);
    EXPECT_EQ(Notifications(), 2u);
    Press(VK_RIGHT);
    Press(VK_RIGHT);  // the newest already: stays, untold
    EXPECT_EQ(chart.Selected(), 111u);
    EXPECT_EQ(Notifications(), 1u);

    // By date, not by the series' order: a chart whose sessions come newest first.
    chart::ChartInput input = fixtures::SixSeries({dates[2], dates[5]});
    for (chart::Series& series : input.series)
        std::swap(series.points[0].date, series.points[1].date);
    chart.SetData(input);
    chart.Select(std::nullopt);
    Press(VK_RIGHT);  // from none: the oldest
    EXPECT_EQ(chart.Selected(), 101u);
    Press(VK_RIGHT);
    EXPECT_EQ(chart.Selected(), 100u);
    chart.Select(101);
    EXPECT_EQ(chart.Selected(), 101u);
    EXPECT_EQ(Notifications(), 2u);  // Select tells nobody
}

// The selected session's markers are drawn bigger, with a ring, where they were small.
TEST_F(ChartWindow, TheSelectedSessionIsRinged) {
    const std::uint32_t colour = chart::SeriesColour(0, chart::Measure::WorkMax);
    auto countOfColour = [&](const std::vector<std::uint32_t>& image) {
        return std::count(image.begin(), image.end(), colour);
    };
    const std::size_t before = static_cast<std::size_t>(countOfColour(Painted()));
    chart.Select(111);
    EXPECT_GT(static_cast<std::size_t>(countOfColour(Painted())), before + 20);
}

TEST_F(ChartWindow, WithoutPointsItPaintsTheTextAlone) {
    chart::ChartInput input = fixtures::SixSeries({});
    input.noSessions = "No sessions";
    chart.SetData(input);
    // The text in the middle, nothing else.
    const std::vector<std::uint32_t> image = Painted();
    std::size_t text = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (image[static_cast<std::size_t>(y * kWidth + x)] == 0xFFFFFF)
                continue;
            ++text;
            EXPECT_LT(std::abs(y - kHeight / 2), 20) << x << "," << y;
            EXPECT_LT(std::abs(x - kWidth / 2), 100) << x << "," << y;
        }
    }
    EXPECT_GT(text, 20u);
    Press(VK_RIGHT);
    EXPECT_EQ(chart.Selected(), std::nullopt);
    EXPECT_EQ(Notifications(), 0u);
}

}  // namespace
