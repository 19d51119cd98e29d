#include "ChartFixtures.h"

#include "sessions/ListFormats.h"

#include <string>

namespace fixtures {

std::string SeriesLabel(std::size_t channel, chart::Measure measure) {
    static const char* const kMeasures[] = {"Work Mean", "Work Max", "Rest Mean"};
    return std::string("Channel ") + (channel == 0 ? "A " : "B ") + kMeasures[static_cast<int>(measure)];
}

chart::ChartInput SixSeries(const std::vector<double>& dates, float maxValue) {
    chart::ChartInput input;
    input.valueAxis = "uV";
    input.noSessions = "No sessions";
    for (std::size_t channel = 0; channel < 2; ++channel) {
        for (chart::Measure measure : {chart::Measure::WorkMean, chart::Measure::WorkMax, chart::Measure::RestMean}) {
            chart::Series series{channel, measure, SeriesLabel(channel, measure), {}};
            const float scale = (measure == chart::Measure::WorkMax ? 1.0f : measure == chart::Measure::WorkMean ? 0.6f : 0.2f) *
                                (channel == 0 ? 1.0f : 0.8f);
            for (std::size_t i = 0; i < dates.size(); ++i) {
                const float rise = static_cast<float>(i + 1) / static_cast<float>(dates.size());
                series.points.push_back({dates[i], maxValue * scale * rise, static_cast<std::uint32_t>(100 + i)});
            }
            input.series.push_back(std::move(series));
        }
    }
    return input;
}

history::ProgressReportTexts ReportTexts() { return {"Progress report", "Client", "Period", "Sessions"}; }

history::ProgressReportContent TwelveSessions() {
    std::vector<double> dates;
    for (int i = 0; i < 12; ++i)
        dates.push_back(kOct5_2026 + 7 * i + 0.4);  // Mondays at about half past nine
    history::ProgressReportContent content;
    content.client = "All clients";
    content.period = "2026 Oct 05 - 2026 Dec 21";
    content.chart = SixSeries(dates);
    // "Récupération", as the French texts spell it in the ANSI code page.
    content.chart.series[2].label = "Channel A R\xE9" "cup\xE9ration";
    content.headings = {"Date", "Duration", "Client", "Type", "Script", "Serial", "Work Mean A", "Work Max A",
                        "Rest Mean A", "Work Mean B", "Work Max B", "Rest Mean B"};
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const bool first = i % 2 == 0;
        std::vector<std::string> row = {FormatSessionDate(dates[i]), "00:20:00",
                                        first ? "AB 05 (Ana B\xE9la)" : "CD 07 (Chlo\xEB D\x80rk)",
                                        "EMG Biofeedback", "Pelvic Floor 1", "123456"};
        for (const chart::Series& series : content.chart.series)
            row.push_back(std::to_string(static_cast<int>(series.points[i].value)));
        content.rows.push_back(std::move(row));
    }
    return content;
}

}  // namespace fixtures
