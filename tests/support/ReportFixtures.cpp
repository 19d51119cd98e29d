/*
 * Builds the fixed texts and sessions that report tests compare against. A session is put together
 * from fragments: each heading or row is made once per layout by the report's own layout functions
 * and appended to the matching string, and Session then copies the strings into a ReportContent.
 * The order of the Add calls is therefore the order of the lines in the report.
 */
#include "tests/support/ReportFixtures.h"

#include <string>
#include <utility>

namespace report_test {

using report::Layout;
using report::ReportContent;

namespace {

// The same piece of a report in its three layouts, grown in step so that none lacks a row the
// others have.
struct Fragments {
    std::string text, csv, html;

    // Calls make three times, once per layout, so it must give the same row each time and change
    // nothing between calls.
    template <class Make>
    void Add(Make make) {
        text += make(Layout::Text);
        csv += make(Layout::Csv);
        html += make(Layout::Html);
    }
};

// Figures are finished text, so they reach the report exactly as written here.
struct Stats {
    const char *min, *max, *mean, *sdev;
};

// Fills what both kinds of session share. The clinic information, session description and notes
// are not set here; WithEntries adds them.
ReportContent Session(const char* scriptCell, const Fragments& sequence, const Fragments& a, const Fragments& b) {
    ReportContent c;
    c.description = report::DescriptionLine(EnglishTexts(), "EMG Biofeedback", scriptCell);
    c.dateTime = "12/03/2024 09:41";
    c.duration = "00:12:30";
    c.clientId = "07";
    c.clientName = "Jo Smith";
    c.sequenceText = sequence.text;
    c.sequenceCsv = sequence.csv;
    c.sequenceHtml = sequence.html;
    c.channelAText = a.text;
    c.channelACsv = a.csv;
    c.channelAHtml = a.html;
    c.channelBText = b.text;
    c.channelBCsv = b.csv;
    c.channelBHtml = b.html;
    return c;
}

}  // namespace

report::ReportTexts EnglishTexts() {
    report::ReportTexts t;
    t.dateTime = "Date and Time";
    t.duration = "Duration";
    t.activity = "Activity";
    t.min = "Min.";
    t.max = "Max.";
    t.mean = "Mean";
    t.sdev = "S.Dev";
    t.work = "Work";
    t.rest = "Rest";
    t.channelA = "Channel A";
    t.channelB = "Channel B";
    t.summaryNotes = "Summary Notes:";
    t.sequence = "Sequence:";
    t.description = "Description";
    t.sessionReport = "SESSION REPORT";
    t.client = "Client:";
    t.nameSignature = "Name and Signature";
    t.results = "Results:";
    return t;
}

summary::SummaryTexts EnglishSummaryTexts() {
    summary::SummaryTexts t;
    // Seven headings, in column order.
    t.listHeadings = {"Date and Time", "Duration", "Initials", "ID", "Type", "Script / Open Session", "Device S/N"};
    t.work = "Work";
    t.rest = "Rest";
    t.clientName = "Client Name";
    t.phase = "Phase";
    t.channel = "Channel";
    t.report = EnglishTexts();
    return t;
}

SessionListTexts EnglishListTexts() {
    SessionListTexts t;
    t.emgBiofeedback = "EMG Biofeedback";
    t.stimulation = "Stimulation";
    t.typeNotSupported = "Session type not supported";
    t.lineGraph = "Line graph open session";
    t.barGraph = "Bar graph open session";
    t.digitalGraph = "Digital graph open session";
    t.openSession = "Open session";
    return t;
}

details::DetailTexts EnglishDetailTexts() {
    details::DetailTexts t;
    t.error = "Error";
    t.preBaseline = "Pre-baseline";
    t.fastFlicks = "Fast Flicks";
    t.workRest = "Work/Rest";
    t.endurance = "Endurance";
    t.postBaseline = "Post-baseline";
    t.openSession = "Open session";
    t.report = EnglishTexts();
    return t;
}

// The mask picks the channels: with 2, the test against bit 1 fails and channel A's fragments stay
// empty, while channel B gets a header and one row. With 0 both stay empty.
ReportContent OpenSession(int channels, const char* scriptCell) {
    const report::ReportTexts t = EnglishTexts();
    struct Channel {
        int bit;
        std::string caption;
        Stats values;
    };
    // Values run min, max, mean, deviation. The deviation is empty because OpenSessionRow is not
    // given one.
    const Channel layout[] = {{kChannelA, t.channelA, {"12.5", "150.0", "48.2", ""}},
                              {kChannelB, t.channelB, {"3.1", "150", "20.4", ""}}};
    Fragments channel[2];
    for (int ch = 0; ch < 2; ++ch) {
        const Channel& c = layout[ch];
        if ((channels & c.bit) == 0)
            continue;
        channel[ch].Add([&](Layout l) { return report::ChannelHeader(l, t, c.caption, false); });
        channel[ch].Add([&](Layout l) { return report::OpenSessionRow(l, c.values.min, c.values.max, c.values.mean); });
    }
    // An open session has no phases, hence the empty sequence.
    return Session(scriptCell, Fragments{}, channel[0], channel[1]);
}

// The sequence lists all five phases whatever the mask; channels decides only whose statistics are
// filled in.
ReportContent ScriptSession(int channels) {
    const report::ReportTexts t = EnglishTexts();
    struct Phase {
        const char *name, *sets, *duration;
    };
    const Phase phases[] = {{"Pre-baseline", "1", "60s"},
                            {"Work/Rest", "3", "10s/20s"},
                            {"Fast Flicks", "5", "2s"},
                            {"Endurance", "1", "30s"},
                            {"Post-baseline", "1", "60s"}};
    Fragments sequence;
    sequence.Add([&](Layout l) { return report::SequenceHeading(l, t); });
    int n = 0;
    for (const Phase& p : phases) {
        // Raised before use, so numbering starts at 1: Pre-baseline is 1 and Post-baseline 5.
        ++n;
        sequence.Add([&](Layout l) { return report::PhaseLine(l, n, p.name, p.sets, p.duration); });
    }

    // The baselines have no rows; Work/Rest has a Work and a Rest row.
    struct Channel {
        int bit;
        std::string caption;
        Stats work, rest, flicks, endurance;
    };
    // Per channel: work, rest, flicks, endurance, each as min, max, mean, deviation. Channel A's
    // Work row thus reads 5.2, 80.4, 40.1, 12.3.
    const Channel layout[] = {{kChannelA, t.channelA, {"5.2", "80.4", "40.1", "12.3"}, {"1.0", "9.9", "3.2", "1.1"},
                               {"2.2", "120", "60.5", "30.0"}, {"4.4", "55.0", "25.5", "8.8"}},
                              {kChannelB, t.channelB, {"6.1", "70.2", "35.0", "10.4"}, {"0.9", "8.8", "2.9", "0.7"},
                               {"1.8", "101", "50.3", "25.1"}, {"3.3", "44.4", "20.2", "6.6"}}};
    Fragments channel[2];
    for (int ch = 0; ch < 2; ++ch) {
        const Channel& c = layout[ch];
        if ((channels & c.bit) == 0)
            continue;
        Fragments& f = channel[ch];
        // The last argument is true here and false for the open session, whose rows carry no
        // deviation.
        f.Add([&](Layout l) { return report::ChannelHeader(l, t, c.caption, true); });
        // (Not structured bindings: clang 14 does not capture them in a lambda.)
        for (const auto& row : {std::pair{t.work, c.work}, std::pair{t.rest, c.rest}}) {
            const Stats& s = row.second;
            f.Add([&](Layout l) { return report::WorkRestRow(l, row.first, s.min, s.max, s.mean, s.sdev); });
        }
        // These phases have one row each, made by StatisticsRow instead of WorkRestRow. Their
        // names must match those in the phases table above.
        for (const auto& row : {std::pair{"Fast Flicks", c.flicks}, std::pair{"Endurance", c.endurance}}) {
            const Stats& s = row.second;
            f.Add([&](Layout l) { return report::StatisticsRow(l, row.first, s.min, s.max, s.mean, s.sdev); });
        }
    }
    return Session("Pelvic Floor 1", sequence, channel[0], channel[1]);
}

// Works on its own copy, so the caller's content stays as it was. The \r\n pairs make the clinic
// information and the notes two lines long.
ReportContent WithEntries(ReportContent content) {
    content.clinicInfo = "Riverside Clinic\r\nPelvic Health Unit";
    content.sessionDescription = "Week 3 review";
    content.notes = "Good progress.\r\nContinue home exercises.";
    return content;
}

std::string Visible(const std::string& bytes) {
    std::string out;
    for (char ch : bytes) {
        switch (ch) {
        case '\r': out += "\\r"; break;
        // The spelled-out mark is followed by a real line break: "a\r\nb" comes out as a\r\n on
        // one line and b on the next.
        case '\n': out += "\\n\n"; break;
        case '\t': out += "\\t"; break;
        default: out += ch; break;
        }
    }
    return out;
}

}  // namespace report_test
