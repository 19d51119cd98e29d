/*
 * Builds the fixed input that chart and report tests share. SixSeries makes a chart from a list of
 * dates, and TwelveSessions takes that chart, alters some series and derives its table rows from
 * the result, so the chart and table agree. ReportPage then connects a report's held rows to the
 * writer and collects the output. No state is kept between calls, so a test can change what it
 * gets without affecting another.
 */
#include "tests/history_chart/ChartFixtures.h"

#include <string>

namespace fixtures {

std::string SeriesLabel(std::size_t channel, chart::Measure measure) {
    // Indexed by the enumerator's integer value, so the order here has to follow that of
    // chart::Measure.
    static const char* const kMeasures[] = {"Work Mean", "Work Max", "Rest Mean"};
    return std::string("Channel ") + (channel == 0 ? "A " : "B ") + kMeasures[static_cast<int>(measure)];
}

chart::ChartInput SixSeries(const std::vector<double>& dates, float maxValue) {
    chart::ChartInput input;
    input.valueAxis = "uV";
    input.noSessions = "No sessions";
    // The channel is the outer loop, so series 0 to 2 are channel A's and 3 to 5 channel B's;
    // TwelveSessions relies on this when it relabels series[2].
    for (std::size_t channel = 0; channel < 2; ++channel) {
        for (chart::Measure measure : {chart::Measure::WorkMean, chart::Measure::WorkMax, chart::Measure::RestMean}) {
            chart::Series series{channel, measure, SeriesLabel(channel, measure), {}};
            const float scale = (measure == chart::Measure::WorkMax ? 1.0f : measure == chart::Measure::WorkMean ? 0.6f : 0.2f) *
                                (channel == 0 ? 1.0f : 0.8f);
            for (std::size_t i = 0; i < dates.size(); ++i) {
                // Runs from 1/n to 1, so no session starts at zero. With no dates the loop is
                // skipped and the series is still added, without points.
                const float rise = static_cast<float>(i + 1) / static_cast<float>(dates.size());
                series.points.push_back({dates[i], maxValue * scale * rise, static_cast<std::uint32_t>(100 + i)});
            }
            input.series.push_back(std::move(series));
        }
    }
    return input;
}

history::ProgressReportTexts ReportTexts() {
    history::ProgressReportTexts t;
    t.title = "Progress report";
    t.clientLabel = "Client";
    t.idLabel = "ID";
    t.initialsLabel = "Initials";
    t.periodLabel = "Period";
    t.reportDateLabel = "Report date";
    t.sessionsLabel = "Sessions";
    t.notesLabel = "Notes";
    t.summaryHeading = "Progress summary";
    t.firstLabel = "First session";
    t.latestLabel = "Latest session";
    t.changeLabel = "Change";
    t.bestLabel = "Best";
    t.bestNote = "Best: the highest work mean and work maximum, the lowest rest mean.";
    t.workPanel = "Work: mean and maximum (uV)";
    t.restPanel = "Rest: mean (uV)";
    t.channels = {"Channel A", "Channel B"};
    t.measures = {"Work Mean", "Work Max", "Rest Mean"};
    return t;
}

HeldReport TwelveSessions() {
    std::vector<double> dates;
    // The last is 46300 + 77, 2026 Dec 21, where the period text below ends.
    for (int i = 0; i < 12; ++i)
        dates.push_back(kOct5_2026 + 7 * i + 0.4);  // Mondays at about half past nine
    HeldReport content;
    content.lang = "en";
    content.clinic = "Clinique du Lac\r\nSalle 4";
    content.clientName = "Ana B\xE9la";
    content.clientId = "05";
    content.initials = "AB";
    content.period = "2026 Oct 05 - 2026 Dec 21";
    content.reportDate = "2026 Dec 22";
    content.chart = SixSeries(dates);
    // Channel B not recorded; channel A's rest means of 2 to 5 uV.
    for (chart::Series& series : content.chart.series) {
        // Channel B's series are emptied, not removed, so the six series still match the six
        // figure columns. The rest means fall from 5.0 to 2.25.
        if (series.channel == 1)
            series.points.clear();
        else if (series.measure == chart::Measure::RestMean)
            for (std::size_t i = 0; i < series.points.size(); ++i)
                series.points[i].value = 5.0f - 0.25f * static_cast<float>(i);
    }
    // "Récupération", as the French texts spell it in the ANSI code page.
    content.chart.series[2].label = "Channel A R\xE9" "cup\xE9ration";
    using history::CellKind;
    using history::ColumnRule;
    content.columns = {{"Date", "", ColumnRule::Always, CellKind::NoWrap},
                       {"Duration", "", ColumnRule::Always, CellKind::NoWrap},
                       {"Client", "", ColumnRule::HeadingWhenConstant, CellKind::Text},
                       {"Type", "", ColumnRule::HeadingWhenConstant, CellKind::Text},
                       {"Script", "", ColumnRule::HeadingWhenConstant, CellKind::Text},
                       {"Device S/N", "", ColumnRule::HeadingWhenConstant, CellKind::NoWrap}};
    // Same channel and measure order as the chart's series, which fill these cells by position.
    for (const char* channel : {"Channel A (uV)", "Channel B (uV)"})
        for (const char* figure : {"Work Mean", "Work Max", "Rest Mean"})
            content.columns.push_back({figure, channel, ColumnRule::LeftOutWhenEmpty, CellKind::Number});
    for (std::size_t i = 0; i < dates.size(); ++i) {
        std::vector<std::string> row = {chart::LocalDateTime(dates[i], content.chart.format), "00:20:00", "AB 05 (Ana B\xE9la)",
                                        "EMG Biofeedback", i % 2 ? "Endurance 10/10" : "Pelvic Floor 1", "123456"};
        // An empty series gives an empty cell and is never indexed. Others are cut, not rounded,
        // to four characters: 2.250000 becomes 2.25, 80.000000 becomes 80.0.
        for (const chart::Series& series : content.chart.series)
            row.push_back(series.points.empty() ? std::string() : std::to_string(series.points[i].value).substr(0, 4));
        content.rows.push_back(std::move(row));
    }
    return content;
}

std::string ReportPage(const history::ProgressReportTexts& texts, HeldReport content) {
    // Counted here, so a test may add or remove rows freely.
    content.rowCount = content.rows.size();
    // Refers to this function's own copy, so it is valid only until the return.
    content.rowCells = [&](std::size_t row) { return content.rows[row]; };
    std::string page;
    history::WriteProgressReport(texts, content, [&](std::string_view piece) { page += piece; });
    return page;
}

}  // namespace fixtures
