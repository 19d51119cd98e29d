// The chart's SVG and the progress report's page: what they hold, every text escaped,
// no script. That they parse, and show in a browser, svg_read_back.py and
// report_in_browser.py check.
#include "ChartFixtures.h"

#include "history/ProgressChart.h"
#include "history/ProgressReport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

std::size_t Count(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string_view::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

// A text that breaks HTML and XML unless escaped.
constexpr const char* kMarkup = "<b>Tom & \"Jerry\"</b>";
constexpr const char* kMarkupEscaped = "&lt;b&gt;Tom &amp; &quot;Jerry&quot;&lt;/b&gt;";

TEST(ChartSvg, DrawsEachSeriesAndPointAndEscapesEveryText) {
    chart::ChartInput input = fixtures::SixSeries({fixtures::kOct5_2026, fixtures::kOct5_2026 + 30, fixtures::kDec18_2026});
    input.series[4].label = kMarkup;
    input.valueAxis = std::string("uV ") + kMarkup;
    const std::string svg = chart::ChartSvg(input, 680, 340);
    EXPECT_TRUE(svg.starts_with(R"(<svg xmlns="http://www.w3.org/2000/svg" width="680" height="340" viewBox="0 0 680 340")"));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_EQ(Count(svg, "<polyline"), 6u);
    EXPECT_EQ(Count(svg, "<circle"), 18u);
    EXPECT_EQ(Count(svg, "<title>"), 18u);
    EXPECT_EQ(Count(svg, "stroke-dasharray"), 8u);  // the maximum's and the rest's lines and swatches
    EXPECT_NE(svg.find(">Channel A Work Mean, 2026 Oct 05 00:00:00: 16.0 uV &lt;b&gt;"), std::string::npos);
    // The label in the legend and in its points' titles, the caption, all escaped.
    EXPECT_EQ(Count(svg, kMarkupEscaped), 1u + 3u + 1u + 18u);
    EXPECT_EQ(svg.find(kMarkup), std::string::npos);
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    EXPECT_EQ(svg.find(" on"), std::string::npos);  // no event attribute
}

TEST(ChartSvg, WithoutSessionsShowsTheTextAlone) {
    chart::ChartInput input;
    input.series.push_back({0, chart::Measure::WorkMean, "Channel A Work Mean", {}});
    input.noSessions = kMarkup;
    const std::string svg = chart::ChartSvg(input, 400, 200);
    EXPECT_NE(svg.find(std::string(">") + kMarkupEscaped + "</text>"), std::string::npos);
    EXPECT_EQ(Count(svg, "<text"), 1u);
    EXPECT_EQ(Count(svg, "<polyline"), 0u);
}

TEST(ProgressReport, IsOnePrintablePageOfEveryRowWithEveryValueEscaped) {
    history::ProgressReportContent content = fixtures::TwelveSessions();
    content.client = kMarkup;
    content.period = kMarkup;
    content.headings[4] = kMarkup;
    content.rows[7][4] = kMarkup;
    history::ProgressReportTexts texts = fixtures::ReportTexts();
    texts.title = kMarkup;
    texts.periodLabel = kMarkup;
    const std::string page = history::ProgressReportHtml(texts, content);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n"));
    EXPECT_NE(page.find("@page { size: A4;"), std::string::npos);
    EXPECT_EQ(Count(page, "<svg "), 1u);
    EXPECT_EQ(Count(page, "<tr>"), 13u);  // the headings and a row per session
    EXPECT_EQ(Count(page, "<th>"), 12u);
    EXPECT_EQ(Count(page, "<td>"), 12u * 12u);
    EXPECT_NE(page.find("<b>Sessions:</b> 12</p>"), std::string::npos);
    // Title twice (the window's and the heading), client twice, the period and its label,
    // a heading and a cell.
    EXPECT_EQ(Count(page, kMarkupEscaped), 2u + 2u + 2u + 1u + 1u);
    EXPECT_EQ(page.find(kMarkup), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    // The code page's accents keep their bytes, which the charset names.
    EXPECT_NE(page.find("<td>CD 07 (Chlo\xEB D\x80rk)</td>"), std::string::npos);
}

}  // namespace
