// The chart's SVG and the progress report's page: what they hold (the report's summary,
// panels and table), every text escaped, no script. That they parse, and show and print
// in a browser, svg_read_back.py and report_in_browser.py check.
#include "history/ProgressChart.h"
#include "history/ProgressReport.h"
#include "history/ProgressSummary.h"
#include "tests/history_chart/ChartFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

fixtures::HeldReport MarkedUp() {
    fixtures::HeldReport content = fixtures::TwelveSessions();
    content.lang = kMarkup;
    content.clinic = std::string(kMarkup) + "\r\n" + kMarkup + "\n" + kMarkup;
    content.clientName = kMarkup;
    content.period = kMarkup;
    content.notes = std::string(kMarkup) + "\n" + kMarkup;
    content.columns[1].heading = kMarkup;
    content.rows[7][4] = kMarkup;
    return content;
}

TEST(ProgressReport, IsAPrintablePageInTheLanguageWithEveryValueEscapedAndNoScript) {
    history::ProgressReportTexts texts = fixtures::ReportTexts();
    texts.title = kMarkup;
    texts.periodLabel = kMarkup;
    texts.bestNote = kMarkup;
    const std::string page = fixtures::ReportPage(texts, MarkedUp());
    EXPECT_TRUE(page.starts_with(std::string("<!DOCTYPE html>\n<html lang=\"") + kMarkupEscaped +
                                 "\">\n<head>\n<meta charset=\"windows-1252\">\n"));
    EXPECT_NE(page.find("@page { size: A4;"), std::string::npos);
    EXPECT_NE(page.find("hyphens: manual"), std::string::npos);
    EXPECT_EQ(page.find("anywhere"), std::string::npos);  // no word broken inside
    EXPECT_EQ(page.find("7pt"), std::string::npos);
    // The title twice (the window's and the heading), the language, the clinic's three
    // lines, the client's name in the title and the facts, the period and its label, the
    // notes' two lines, a heading, a cell, the legend of "best".
    EXPECT_EQ(Count(page, kMarkupEscaped), 2u + 1u + 3u + 2u + 2u + 2u + 1u + 1u + 1u);
    EXPECT_NE(page.find(std::string(kMarkupEscaped) + "<br>\n" + kMarkupEscaped + "<br>\n" + kMarkupEscaped + "</p>"),
              std::string::npos);
    EXPECT_EQ(page.find(kMarkup), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find(" on"), std::string::npos);  // no event attribute
    EXPECT_TRUE(page.ends_with("</html>\n"));
    // The code page's accents keep their bytes, which the charset names.
    EXPECT_NE(page.find("<b>Client:</b> " + std::string(kMarkupEscaped)), std::string::npos);
    EXPECT_NE(page.find("Channel A R\xE9" "cup\xE9ration"), std::string::npos);
}

TEST(ProgressReport, ItsTableShowsTheRecordedChannelsAndTellsConstantValuesOnceAbove) {
    fixtures::HeldReport content = fixtures::TwelveSessions();
    std::string page = fixtures::ReportPage(fixtures::ReportTexts(), content);
    EXPECT_NE(page.find("<p class=\"constants\"><b>Client:</b> AB 05 (Ana B\xE9la) &nbsp; <b>Type:</b> EMG Biofeedback &nbsp; "
                        "<b>Device S/N:</b> 123456</p>"),
              std::string::npos);
    EXPECT_NE(page.find("<thead><tr><th rowspan=\"2\">Date</th><th rowspan=\"2\">Duration</th><th rowspan=\"2\">Script</th>"
                        "<th colspan=\"3\">Channel A (uV)</th></tr>\n<tr><th>Work Mean</th><th>Work Max</th><th>Rest Mean</th>"
                        "</tr>\n</thead>"),
              std::string::npos);
    EXPECT_EQ(page.find("Channel B"), std::string::npos);
    EXPECT_EQ(Count(page, "<tr><td class=\"nowrap\">"), 12u);
    EXPECT_EQ(Count(page, "<td class=\"num\">"), 12u * 3u + 3u * 4u);  // the table's and the summary's
    EXPECT_NE(page.find("<td class=\"nowrap\">2026 Oct 05 09:36:00</td><td class=\"nowrap\">00:20:00</td>"
                        "<td class=\"text\">Pelvic Floor 1</td><td class=\"num\">4.00</td>"),
              std::string::npos);

    // A work mean of channel B, another device: their columns come back; no row, no constant.
    content.rows[3][9] = "1.5";
    content.rows[5][5] = "654321";
    page = fixtures::ReportPage(fixtures::ReportTexts(), content);
    EXPECT_NE(page.find("<th colspan=\"3\">Channel A (uV)</th><th colspan=\"1\">Channel B (uV)</th>"), std::string::npos);
    EXPECT_NE(page.find("<th rowspan=\"2\">Device S/N</th>"), std::string::npos);
    EXPECT_EQ(page.find("<b>Device S/N:</b>"), std::string::npos);
    content.rows.clear();
    page = fixtures::ReportPage(fixtures::ReportTexts(), content);
    EXPECT_EQ(page.find("class=\"constants\""), std::string::npos);
    EXPECT_NE(page.find("<b>Sessions:</b> 0</p>"), std::string::npos);
}

// The writing's progress: each row told once, in order, before it is written; a throw
// from it stops the page there.
TEST(ProgressReport, TellsEachRowOfTheTableBeforeWritingItAndStopsWhereThatThrows) {
    fixtures::HeldReport content = fixtures::TwelveSessions();
    std::vector<std::size_t> told;
    content.writingRow = [&](std::size_t row) { told.push_back(row); };
    fixtures::ReportPage(fixtures::ReportTexts(), content);
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    struct Stopped {};
    content.writingRow = [](std::size_t row) {
        if (row == 5)
            throw Stopped{};
    };
    content.rowCount = content.rows.size();
    content.rowCells = [&](std::size_t row) { return content.rows[row]; };
    std::string page;
    EXPECT_THROW(history::WriteProgressReport(fixtures::ReportTexts(), content, [&](std::string_view piece) { page += piece; }),
                 Stopped);
    EXPECT_EQ(Count(page, "<tr><td class=\"nowrap\">"), 5u);
}

TEST(ProgressReport, SummarisesEachRecordedChannelsFirstLatestChangeAndBestInTheLanguagesNumbers) {
    fixtures::HeldReport content = fixtures::TwelveSessions();
    // Channel A's work mean rises from 4.0 to 48.0, its maximum from 6.7 to 80.0, its rest
    // mean falls from 5.0 to 2.25, all at their best at the end; one work mean higher before.
    content.chart.series[0].points[6].value = 50;
    const std::vector<history::ChannelSummary> summaries = history::SummariseChannels(content.chart);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].channel, 0u);
    EXPECT_EQ(summaries[0].firstDate, content.chart.series[0].points.front().date);
    EXPECT_EQ(summaries[0].latestDate, content.chart.series[0].points.back().date);
    ASSERT_EQ(summaries[0].measures.size(), 3u);
    const struct {
        chart::Measure measure;
        float first, latest, best;
    } expected[] = {{chart::Measure::WorkMean, 4, 48, 50}, {chart::Measure::WorkMax, 80.0f / 12, 80, 80},
                    {chart::Measure::RestMean, 5, 2.25f, 2.25f}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(summaries[0].measures[i].measure, expected[i].measure);
        EXPECT_FLOAT_EQ(summaries[0].measures[i].first, expected[i].first);
        EXPECT_FLOAT_EQ(summaries[0].measures[i].latest, expected[i].latest);
        EXPECT_FLOAT_EQ(summaries[0].measures[i].best, expected[i].best);
    }

    // In French: the decimal comma, the days in its picture.
    content.chart.format.decimal = ",";
    content.chart.format.months[9] = "oct.";
    content.chart.format.months[11] = "d\xE9" "c.";
    content.chart.format.dayPattern = "d MMM yyyy";
    const std::string page = fixtures::ReportPage(fixtures::ReportTexts(), content);
    EXPECT_NE(page.find("<caption>Channel A (uV)</caption>\n<thead><tr><th></th><th>First session<br>5 oct. 2026</th>"
                        "<th>Latest session<br>21 d\xE9" "c. 2026</th><th>Change</th><th>Best</th></tr></thead>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><th>Work Mean</th><td class=\"num\">4,0</td><td class=\"num\">48,0</td>"
                        "<td class=\"num\">+44,0</td><td class=\"num\">50,0</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<tr><th>Rest Mean</th><td class=\"num\">5,0</td><td class=\"num\">2,2</td>"
                        "<td class=\"num\">-2,8</td><td class=\"num\">2,2</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("<p class=\"legend\">Best: the highest work mean"), std::string::npos);
}

// Two panels, each on a value axis of its own: the rest means of 2 to 5 uV fill theirs.
TEST(ProgressReport, DrawsTheWorkFiguresAndTheRestMeanInTwoPanels) {
    const std::string page = fixtures::ReportPage(fixtures::ReportTexts(), fixtures::TwelveSessions());
    ASSERT_EQ(Count(page, "<svg "), 2u);
    const std::size_t rest = page.find("<h3>Rest: mean (uV)</h3>");
    ASSERT_NE(rest, std::string::npos);
    const std::size_t workAt = page.find("<h3>Work: mean and maximum (uV)</h3>");
    ASSERT_LT(workAt, rest);
    const std::string work = page.substr(workAt, rest - workAt);
    const std::string restPanel = page.substr(rest, page.find("</svg>", rest) - rest);
    EXPECT_EQ(Count(work, "<polyline"), 2u);
    EXPECT_EQ(Count(restPanel, "<polyline"), 1u);
    EXPECT_NE(work.find(">80</text>"), std::string::npos);
    EXPECT_NE(restPanel.find(">5</text>"), std::string::npos);
    EXPECT_EQ(restPanel.find(">80</text>"), std::string::npos);
}

}  // namespace
