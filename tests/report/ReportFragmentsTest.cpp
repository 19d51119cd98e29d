// The fragments of each layout, row by row (the texts they are built from are loaded as
// ReportTextsTest.cpp checks).
#include "tests/support/ReportFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace report;
using namespace report_test;

namespace {

// Gives an enum class value, which has no text form of its own, a word that the trace of a failing
// row can show.
const char* Name(Layout layout) {
    switch (layout) {
    case Layout::Text: return "text";
    case Layout::Csv: return "csv";
    case Layout::Html: return "html";
    }
    // Reached only by a value outside the three enumerators. With no default in the switch, a
    // compiler that checks enum switches can point out a layout added without a name here.
    return "?";
}

// One fragment and the bytes it must give.
struct Expectation {
    const char* what;
    // Held as a call rather than a finished string, so the fragment is built inside ExpectAll with
    // the row's trace already in place. Lambdas may capture the test's locals by reference,
    // because the table lives only until ExpectAll returns.
    std::function<std::string()> make;
    // Compared in full, so a line end, a tab or a missing closing tag counts as much as the words.
    std::string expected;
};

// Runs the rows in table order. EXPECT_EQ does not stop the test, so one run reports each row that
// differs, and the trace, which lasts for one turn of the loop, names it.
void ExpectAll(const std::vector<Expectation>& table) {
    for (const Expectation& row : table) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.make(), row.expected);
    }
}

// PhaseLine joins number and name, then sets and duration: "3" and "10s/20s" give "3 x 10s/20s",
// while "1" leaves the duration alone. Text and HTML put ": " between the two halves. CSV makes
// them two cells, so sets and duration share the second one and the row has two cells either way.
TEST(ReportFragments, PhaseLineShowsTheSetsUnlessTheyAreExactlyOne) {
    struct Row {
        Layout layout;
        int n;
        // The sets are a string like the rest, which lets a row pass "01" or "Error" and see it
        // come back unchanged.
        const char *name, *sets, *duration;
        std::string expected;
    };
    const Row rows[] = {
        {Layout::Text, 1, "Pre-baseline", "1", "60s", "1. Pre-baseline: 60s\r\n"},
        {Layout::Csv, 1, "Pre-baseline", "1", "60s", "1. Pre-baseline,60s\r\n"},
        {Layout::Html, 1, "Pre-baseline", "1", "60s", "1. Pre-baseline: 60s<BR>"},
        {Layout::Text, 2, "Work/Rest", "3", "10s/20s", "2. Work/Rest: 3 x 10s/20s\r\n"},
        {Layout::Csv, 2, "Work/Rest", "3", "10s/20s", "2. Work/Rest,3 x 10s/20s\r\n"},
        {Layout::Html, 2, "Work/Rest", "3", "10s/20s", "2. Work/Rest: 3 x 10s/20s<BR>"},
        // A phase of an unknown kind keeps its presets.
        {Layout::Text, 7, "Error", "Error", "Error", "7. Error: Error x Error\r\n"},
        {Layout::Csv, 7, "Error", "Error", "Error", "7. Error,Error x Error\r\n"},
        {Layout::Html, 7, "Error", "Error", "Error", "7. Error: Error x Error<BR>"},
        // The test is on the bytes "1", not on the number.
        {Layout::Text, 3, "Fast Flicks", "01", "2s", "3. Fast Flicks: 01 x 2s\r\n"},
        {Layout::Text, 12, "Endurance", "1", "30s", "12. Endurance: 30s\r\n"},
    };
    for (const Row& r : rows) {
        // Layout, number and sets together differ for each row of the table, so the trace points
        // to a single one. Add another field here if a new row repeats all three.
        SCOPED_TRACE(testing::Message() << Name(r.layout) << " " << r.n << " " << r.sets);
        EXPECT_EQ(PhaseLine(r.layout, r.n, r.name, r.sets, r.duration), r.expected);
    }
}

TEST(ReportFragments, SequenceHeadingAndDescriptionLine) {
    const ReportTexts t = EnglishTexts();
    // Text and CSV give the same heading because the English one holds nothing that needs quoting.
    // The HTML heading ends with BLOCKQUOTE, H3 and FONT still open, so whatever is appended to
    // it, such as the phase lines, takes their style.
    ExpectAll({
        {"heading text", [&] { return SequenceHeading(Layout::Text, t); }, "Sequence:\r\n"},
        {"heading csv", [&] { return SequenceHeading(Layout::Csv, t); }, "Sequence:\r\n"},
        {"heading html", [&] { return SequenceHeading(Layout::Html, t); },
         "<H3>Sequence:</H3>\r\n<BLOCKQUOTE>\r\n<H3><FONT FACE = COURIER NEW SIZE=4>"},
        // The description line is raw: each document writes it in its own way.
        {"description", [&] { return DescriptionLine(t, "EMG Biofeedback", "Open Session"); },
         "\r\nDescription: EMG Biofeedback - Open Session\r\n"},
        {"description raw", [&] { return DescriptionLine(t, "A, \"B\"", "<i>&"); }, "\r\nDescription: A, \"B\" - <i>&\r\n"},
    });
}

// The last argument of ChannelHeader decides the fifth column. It has to agree with the rows
// placed under the header: StatisticsRow and WorkRestRow fill five columns, OpenSessionRow four.
TEST(ReportFragments, ChannelHeaderHasSDevOnlyForAScriptSession) {
    const ReportTexts t = EnglishTexts();
    // The title row, up to the point where the channel's name goes. ChannelHeader itself adds the
    // colon after the name and "(uV)" after the activity label, so neither belongs in the texts
    // passed to it.
    const std::string htmlStart =
        "<TABLE BORDER=2 BORDERCOLOR=#000000 FRAME=BOX RULES=ALL WIDTH=650><TBODY><TR><TD COLSPAN=5 "
        "BGCOLOR=#004000CC><B><FONT COLOR=#FFFFFF>";
    // Opens one column label. Each label closes its own B, but FONT is closed just once, after the
    // last label, and the cells have no end tag, which HTML allows.
    const std::string cell = "<TD BGCOLOR=#004000CC valign=top><FONT COLOR=#FFFFFF><B>";
    // Stops right after "Mean", before its closing B, the last point the two HTML headers have in
    // common. A script session goes on with the S.Dev cell, an open session closes B and FONT at
    // once.
    const std::string htmlOpen = htmlStart + "Channel B:</FONT></B> <TR>" + cell + "Activity (uV)</B>" + cell + "Min.</B>" +
                                 cell + "Max.</B>" + cell + "Mean";
    ExpectAll({
        {"text script", [&] { return ChannelHeader(Layout::Text, t, t.channelA, true); },
         "Channel A:\r\nActivity (uV)\tMin.\tMax.\tMean\tS.Dev\r\n"},
        {"text open", [&] { return ChannelHeader(Layout::Text, t, t.channelA, false); },
         "Channel A:\r\nActivity (uV)\tMin.\tMax.\tMean\r\n"},
        {"csv script", [&] { return ChannelHeader(Layout::Csv, t, t.channelB, true); },
         "Channel B:\r\nActivity (uV),Min.,Max.,Mean,S.Dev\r\n"},
        {"csv open", [&] { return ChannelHeader(Layout::Csv, t, t.channelB, false); },
         "Channel B:\r\nActivity (uV),Min.,Max.,Mean\r\n"},
        {"html script", [&] { return ChannelHeader(Layout::Html, t, t.channelB, true); },
         htmlOpen + "</B>" + cell + "S.Dev</B></FONT>"},
        // Five spanned columns over the four of an open session.
        {"html open", [&] { return ChannelHeader(Layout::Html, t, t.channelB, false); }, htmlOpen + "</B></FONT>"},
    });
}

TEST(ReportFragments, RowsOfEachLayout) {
    // In an HTML row the name, minimum and maximum cells have the white background, and the mean
    // and deviation cells have none. Swapping the two strings in an expectation would therefore
    // describe another row.
    const std::string white = "<TD BGCOLOR=#FFFFFF valign=top>";
    const std::string plain = "<TD valign=top>";
    // The layout is the only parameter of these four helpers, so the three layouts of a row are
    // checked with the same values and differ in separators and markup alone.
    auto stats = [](Layout l) { return StatisticsRow(l, "Fast Flicks", "2.2", "120", "60.5", "30.0"); };
    auto work = [](Layout l) { return WorkRestRow(l, "Work", "5.2", "80.4", "40.1", "12.3"); };
    auto rest = [](Layout l) { return WorkRestRow(l, "Rest", "1.0", "9.9", "3.2", "1.1"); };
    // An open session has no activity name and no deviation. Its row still starts with an empty
    // first cell (a leading tab, a leading comma or an empty TD), which keeps 12.5 under "Min."
    // and not under "Activity (uV)".
    auto open = [](Layout l) { return OpenSessionRow(l, "12.5", "150.0", "48.2"); };
    ExpectAll({
        {"statistics text", [&] { return stats(Layout::Text); }, "Fast Flicks\t2.2\t120\t60.5\t30.0\r\n"},
        // Work and Rest are followed by two tabs in the text layout, and by one separator in CSV.
        {"work text", [&] { return work(Layout::Text); }, "Work\t\t5.2\t80.4\t40.1\t12.3\r\n"},
        {"rest text", [&] { return rest(Layout::Text); }, "Rest\t\t1.0\t9.9\t3.2\t1.1\r\n"},
        {"open text", [&] { return open(Layout::Text); }, "\t12.5\t150.0\t48.2\r\n"},
        {"statistics csv", [&] { return stats(Layout::Csv); }, "Fast Flicks,2.2,120,60.5,30.0\r\n"},
        {"work csv", [&] { return work(Layout::Csv); }, "Work,5.2,80.4,40.1,12.3\r\n"},
        {"rest csv", [&] { return rest(Layout::Csv); }, "Rest,1.0,9.9,3.2,1.1\r\n"},
        {"open csv", [&] { return open(Layout::Csv); }, ",12.5,150.0,48.2\r\n"},
        {"statistics html", [&] { return stats(Layout::Html); },
         "<TR>" + white + "Fast Flicks" + white + "2.2" + white + "120" + plain + "60.5" + plain + "30.0"},
        {"work html", [&] { return work(Layout::Html); },
         "<TR>" + white + "Work" + white + "5.2" + white + "80.4" + plain + "40.1" + plain + "12.3"},
        {"rest html", [&] { return rest(Layout::Html); },
         "<TR>" + white + "Rest" + white + "1.0" + white + "9.9" + plain + "3.2" + plain + "1.1"},
        {"open html", [&] { return open(Layout::Html); }, "<TR>" + white + white + "12.5" + white + "150.0" + plain + "48.2"},
    });
}

// HTML escapes every value and localized text, CSV quotes a cell that holds a comma, a
// quote, a CR or a LF and puts an apostrophe before a text cell that a spreadsheet would
// run, the text layout writes the bytes as they are.
TEST(ReportFragments, ValuesAreEscapedForHtmlAndQuotedForCsv) {
    // Only three texts are changed. Max. and Mean keep their English form, so the header rows also
    // show that plain cells stay unquoted next to quoted ones.
    ReportTexts t = EnglishTexts();
    // The unit is added before the cell is quoted, so "(uV)" ends up inside the quotes: "Act &
    // ""Co"" (uV)".
    t.activity = "Act & \"Co\"";
    t.min = "Min, <low>";
    // The colon is part of this text, unlike a channel's name, to which ChannelHeader adds one.
    t.sequence = "Sequence, \"steps\":";
    const std::string cell = "<TD BGCOLOR=#004000CC valign=top><FONT COLOR=#FFFFFF><B>";
    const std::string white = "<TD BGCOLOR=#FFFFFF valign=top>";
    const std::string plain = "<TD valign=top>";
    // In CSV the apostrophe goes in first and the quoting follows: @a,"b" becomes '@a,"b" and then
    // "'@a,""b""". A leading tab gets the apostrophe but no quotes, a leading CR gets both. A
    // phase name comes after its number and so never starts a cell, but sets other than "1" do,
    // hence '-3 x 5s. A statistic such as 1,5 is quoted for its comma, yet -1.5 gets no
    // apostrophe.
    ExpectAll({
        {"phase csv", [] { return PhaseLine(Layout::Csv, 2, "Work, Rest", "3", "10s/20s"); },
         "\"2. Work, Rest\",3 x 10s/20s\r\n"},
        {"phase csv quote", [] { return PhaseLine(Layout::Csv, 1, "Pre \"B\"", "1", "6,0s"); }, "\"1. Pre \"\"B\"\"\",\"6,0s\"\r\n"},
        {"phase html", [] { return PhaseLine(Layout::Html, 2, "<W&R>", "\"3\"", "10s>"); },
         "2. &lt;W&amp;R&gt;: &quot;3&quot; x 10s&gt;<BR>"},
        {"phase text", [] { return PhaseLine(Layout::Text, 2, "<W&R>, \"x\"", "3", "1s"); }, "2. <W&R>, \"x\": 3 x 1s\r\n"},
        {"statistics csv", [] { return StatisticsRow(Layout::Csv, "Fast \"Flicks\"", "1,5", "2", "3", "4"); },
         "\"Fast \"\"Flicks\"\"\",\"1,5\",2,3,4\r\n"},
        {"phase csv line breaks", [] { return PhaseLine(Layout::Csv, 1, "Pre\nB", "1", "6\r0s"); },
         "\"1. Pre\nB\",\"6\r0s\"\r\n"},
        {"phase csv negative sets", [] { return PhaseLine(Layout::Csv, 1, "Hold", "-3", "5s"); }, "1. Hold,'-3 x 5s\r\n"},
        // The name is text, the statistics stay numbers.
        {"statistics csv formula", [] { return StatisticsRow(Layout::Csv, "=Hold", "-1.5", "-0.0", "3", "4"); },
         "'=Hold,-1.5,-0.0,3,4\r\n"},
        {"statistics csv formula quoted", [] { return StatisticsRow(Layout::Csv, "@a,\"b\"", "1", "2", "3", "-4"); },
         "\"'@a,\"\"b\"\"\",1,2,3,-4\r\n"},
        {"work csv tab", [] { return WorkRestRow(Layout::Csv, "\tWork", "1", "2", "3", "4"); }, "'\tWork,1,2,3,4\r\n"},
        {"rest csv cr", [] { return WorkRestRow(Layout::Csv, "\rRest", "1", "2", "3", "4"); }, "\"'\rRest\",1,2,3,4\r\n"},
        {"statistics html", [] { return StatisticsRow(Layout::Html, "<i>", "&", "\"", ">", "a&b"); },
         "<TR>" + white + "&lt;i&gt;" + white + "&amp;" + white + "&quot;" + plain + "&gt;" + plain + "a&amp;b"},
        {"statistics text", [] { return StatisticsRow(Layout::Text, "<i>,", "&", "\"", ">", "1"); }, "<i>,\t&\t\"\t>\t1\r\n"},
        {"work csv", [] { return WorkRestRow(Layout::Csv, "Work, hard", "1", "2", "3", "4"); }, "\"Work, hard\",1,2,3,4\r\n"},
        {"work html", [] { return WorkRestRow(Layout::Html, "W&R", "1", "2", "3", "4"); },
         "<TR>" + white + "W&amp;R" + white + "1" + white + "2" + plain + "3" + plain + "4"},
        {"open csv", [] { return OpenSessionRow(Layout::Csv, "1,2", "\"", "3"); }, ",\"1,2\",\"\"\"\",3\r\n"},
        {"open html", [] { return OpenSessionRow(Layout::Html, "<", ">", "&"); },
         "<TR>" + white + white + "&lt;" + white + "&gt;" + plain + "&amp;"},
        {"header csv", [&] { return ChannelHeader(Layout::Csv, t, "Canal \"A\"", false); },
         "\"Canal \"\"A\"\":\"\r\n\"Act & \"\"Co\"\" (uV)\",\"Min, <low>\",Max.,Mean\r\n"},
        {"header csv formula", [&] { return ChannelHeader(Layout::Csv, t, "+A\nB", false); },
         "\"'+A\nB:\"\r\n\"Act & \"\"Co\"\" (uV)\",\"Min, <low>\",Max.,Mean\r\n"},
        {"header html", [&] { return ChannelHeader(Layout::Html, t, "A&B", false); },
         "<TABLE BORDER=2 BORDERCOLOR=#000000 FRAME=BOX RULES=ALL WIDTH=650><TBODY><TR><TD COLSPAN=5 "
         "BGCOLOR=#004000CC><B><FONT COLOR=#FFFFFF>A&amp;B:</FONT></B> <TR>" +
             cell + "Act &amp; &quot;Co&quot; (uV)</B>" + cell + "Min, &lt;low&gt;</B>" + cell + "Max.</B>" + cell +
             "Mean</B></FONT>"},
        {"header text", [&] { return ChannelHeader(Layout::Text, t, "A&B", false); },
         "A&B:\r\nAct & \"Co\" (uV)\tMin, <low>\tMax.\tMean\r\n"},
        {"heading csv", [&] { return SequenceHeading(Layout::Csv, t); }, "\"Sequence, \"\"steps\"\":\"\r\n"},
        {"heading html", [&] { return SequenceHeading(Layout::Html, t); },
         "<H3>Sequence, &quot;steps&quot;:</H3>\r\n<BLOCKQUOTE>\r\n<H3><FONT FACE = COURIER NEW SIZE=4>"},
    });
}

}  // namespace
