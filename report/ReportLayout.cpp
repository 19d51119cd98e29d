// The report layouts. Every piece is built from plain values; nothing here touches a
// window, a file or the session store.
//
// Values keep their bytes in the text layout. In the HTML layout every value (a cell of
// the session list, a statistic, a typed entry, a localized text) is escaped, while the
// fixed tags stay as written. In the CSV layout each line is built from its cells, and a
// cell that holds a comma, a double quote or a line break (CR or LF) is quoted with its
// quotes doubled; a text cell that a spreadsheet would take for a formula gets an
// apostrophe in front, while statistics stay numbers; a typed entry of several lines
// gives one cell per line.
#include "report/ReportLayout.h"

#include "report/CsvCells.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace report {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// ---- HTML ------------------------------------------------------------------------------

std::string Html(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch; break;
        }
    }
    return out;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// ---- CSV -------------------------------------------------------------------------------

// The report's CSV is always in commas and points, whatever the user's settings.
const csv::Style kReportCsv;

// A cell the layout writes as text: a card value, a typed entry, a localized text.
std::string TextCell(std::string_view value) { return csv::TextCell(value, kReportCsv); }

// A statistic: it stays a number, whatever its sign.
std::string NumberCell(std::string_view value) { return csv::NumberCell(value, kReportCsv); }

// The cells, each written already, joined by the separator, then the line end.
std::string CsvLine(std::initializer_list<std::string> cells) {
    std::string line;
    bool first = true;
    for (const std::string& cell : cells) {
        if (!first)
            line += ',';
        line += cell;
        first = false;
    }
    line += kCrLf;
    return line;
}

// A text of several lines ("\r\n" between them): each line a text cell of its own, the
// line breaks kept where they were, no line end added.
std::string CsvLines(std::string_view text) {
    std::string out;
    for (;;) {
        const size_t end = text.find(kCrLf);
        out += TextCell(text.substr(0, end));
        if (end == std::string_view::npos)
            return out;
        out += kCrLf;
        text.remove_prefix(end + kCrLf.size());
    }
}

// The description line (see DescriptionLine): the line breaks around it kept, the line
// itself one cell, whatever its type and script cells hold.
std::string CsvDescription(std::string_view line) {
    std::string out;
    if (line.starts_with(kCrLf)) {
        out += kCrLf;
        line.remove_prefix(kCrLf.size());
    }
    const bool bLineEnd = line.ends_with(kCrLf);
    if (bLineEnd)
        line.remove_suffix(kCrLf.size());
    out += TextCell(line);
    if (bLineEnd)
        out += kCrLf;
    return out;
}

// ---- Shared pieces ---------------------------------------------------------------------

// The pieces one after the other.
std::string Cat(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view piece : pieces)
        out += piece;
    return out;
}

std::string PhaseNumber(int n) { return std::to_string(n); }

// The sets text of a phase done once; compared byte for byte, so "Error" is not once.
bool IsOnce(std::string_view sets) { return sets == "1"; }

constexpr std::string_view kHtmlHeadCell = "<TD BGCOLOR=#004000CC valign=top><FONT COLOR=#FFFFFF><B>";
constexpr std::string_view kHtmlWhiteCell = "<TD BGCOLOR=#FFFFFF valign=top>";
constexpr std::string_view kHtmlPlainCell = "<TD valign=top>";
constexpr std::string_view kHtmlRule = "<HR SIZE=5 COLOR=#4000CC ALIGN=LEFT WIDTH=700>";
constexpr std::string_view kHtmlValueFont = "<FONT SIZE=4 COLOR=#004000CC>";
constexpr std::string_view kHtmlTypedFont = "<FONT FACE = COURIER NEW SIZE=4>";

// A statistics table row: the activity cell (already escaped), min, max and mean, and the
// standard deviation when the row has one.
std::string HtmlStatisticsRow(std::string_view name, std::string_view min, std::string_view max,
                              std::string_view mean, const std::string_view* sdev) {
    std::string row = "<TR>";
    row += kHtmlWhiteCell;
    row += name;
    row += kHtmlWhiteCell;
    row += Html(min);
    row += kHtmlWhiteCell;
    row += Html(max);
    row += kHtmlPlainCell;
    row += Html(mean);
    if (sdev) {
        row += kHtmlPlainCell;
        row += Html(*sdev);
    }
    return row;
}

// ---- Documents -------------------------------------------------------------------------

// The text layout, its reduced form (no format chosen) and the CSV layout share one
// order of pieces; they differ in the fragments they take and in how values are written.
enum class PlainKind { Text, Reduced, Csv };

std::string PlainDocument(PlainKind kind, const ReportTexts& t, const ReportContent& c) {
    const bool csv = kind == PlainKind::Csv;
    // One cell of a line (the caller writes the line end), and a typed text of several lines.
    auto cell = [csv](std::string_view value) { return csv ? TextCell(value) : std::string(value); };
    auto lines = [csv](std::string_view value) { return csv ? CsvLines(value) : std::string(value); };

    std::string doc;
    doc += cell(t.sessionReport);
    doc += "\r\n\r\n";
    if (!c.clinicInfo.empty()) {
        doc += lines(c.clinicInfo);
        doc += "\r\n\r\n";
    }
    doc += cell(t.client + " " + c.clientName + " (ID: " + c.clientId + ")");
    doc += kCrLf;
    doc += cell(t.dateTime + ": " + c.dateTime);
    doc += kCrLf;
    doc += cell(t.duration + ": " + c.duration);
    doc += kCrLf;
    doc += csv ? CsvDescription(c.description) : c.description;
    if (!c.sessionDescription.empty()) {
        doc += lines(c.sessionDescription);
        doc += kCrLf;
    }
    doc += kCrLf;
    // Whether a sequence exists is read from its text fragment, whatever the layout.
    if (!c.sequenceText.empty()) {
        if (kind != PlainKind::Reduced)
            doc += csv ? c.sequenceCsv : c.sequenceText;
        doc += kCrLf;
    }
    if (kind != PlainKind::Reduced) {
        for (const std::string* channel : {csv ? &c.channelACsv : &c.channelAText, csv ? &c.channelBCsv : &c.channelBText}) {
            if (!channel->empty()) {
                doc += *channel;
                doc += kCrLf;
            }
        }
    }
    if (!c.notes.empty()) {
        doc += cell(t.summaryNotes);
        doc += kCrLf;
        doc += lines(c.notes);
        doc += "\r\n\r\n\r\n";
    }
    return doc;
}

std::string HtmlDocument(const ReportTexts& t, const ReportContent& c) {
    std::string doc = "<TITLE>" + Html(t.sessionReport) + "</TITLE>\r\n<BODY>\r\n";
    if (!c.clinicInfo.empty())
        doc += "<H3>" + ReplaceAll(Html(c.clinicInfo), kCrLf, "<BR>") + "</H3>";
    doc += kHtmlRule;
    doc += "\r\n<H3><UL>\r\n<LI>" + Html(t.client) + " ";
    doc += kHtmlValueFont;
    doc += Html(c.clientName) + " (ID: " + Html(c.clientId) + ")</FONT>\r\n";
    doc += "<LI>" + Html(t.dateTime) + ": ";
    doc += kHtmlValueFont;
    doc += Html(c.dateTime) + "</FONT>\r\n";
    doc += "<LI>" + Html(t.duration) + ": ";
    doc += kHtmlValueFont;
    doc += Html(c.duration) + "</FONT>\r\n</UL></H3>\r\n";
    doc += kHtmlRule;
    doc += "<H3>" + Html(c.description) + "<BR>";
    doc += kHtmlTypedFont;
    doc += Html(c.sessionDescription) + "</FONT></H3>";
    // Whether a sequence exists is read from its text fragment, whatever the layout.
    if (!c.sequenceText.empty())
        doc += c.sequenceHtml + "</FONT></H3>\r\n</BLOCKQUOTE>\r\n";
    doc += kHtmlRule;
    doc += "\r\n<H3>" + Html(t.results) + "</H3>\r\n<BLOCKQUOTE>";
    if (!c.channelAHtml.empty())
        doc += c.channelAHtml + "\r\n</TABLE>\r\n<BR>";
    if (!c.channelBHtml.empty())
        doc += c.channelBHtml + "\r\n</TABLE>";
    doc += "\r\n</BLOCKQUOTE>\r\n<BR>";
    if (!c.notes.empty()) {
        doc += "<H3>" + Html(t.summaryNotes) + "<BR>";
        doc += kHtmlTypedFont;
        doc += Html(c.notes) + "</FONT></H3>\r\n";
    }
    doc += "<BR><BR><BR><H3>_______________________________<BR>" + Html(t.nameSignature) + "</FONT></H3>\r\n</BODY>";
    return doc;
}

}  // namespace

std::string DescriptionLine(const ReportTexts& t, std::string_view typeCell, std::string_view scriptCell) {
    return Cat({"\r\n", t.description, ": ", typeCell, " - ", scriptCell, "\r\n"});
}

std::string SequenceHeading(Layout layout, const ReportTexts& t) {
    switch (layout) {
    case Layout::Text: return t.sequence + "\r\n";
    case Layout::Csv: return CsvLine({TextCell(t.sequence)});
    case Layout::Html: return "<H3>" + Html(t.sequence) + "</H3>\r\n<BLOCKQUOTE>\r\n<H3>" + std::string(kHtmlTypedFont);
    }
    return std::string();
}

std::string PhaseLine(Layout layout, int n, std::string_view name, std::string_view sets, std::string_view duration) {
    const std::string number = PhaseNumber(n);
    switch (layout) {
    case Layout::Text: return Cat({number, ". ", name, ": ", IsOnce(sets) ? "" : Cat({sets, " x "}), duration, "\r\n"});
    case Layout::Csv: {
        const std::string activity = Cat({number, ". ", name});
        const std::string length = IsOnce(sets) ? std::string(duration) : Cat({sets, " x ", duration});
        return CsvLine({TextCell(activity), TextCell(length)});
    }
    case Layout::Html:
        return number + ". " + Html(name) + ": " + (IsOnce(sets) ? "" : Html(sets) + " x ") + Html(duration) + "<BR>";
    }
    return std::string();
}

std::string ChannelHeader(Layout layout, const ReportTexts& t, std::string_view caption, bool scriptSession) {
    switch (layout) {
    case Layout::Text: {
        std::string header = Cat({caption, ":\r\n", t.activity, " (uV)\t", t.min, "\t", t.max, "\t", t.mean});
        if (scriptSession)
            header += "\t" + t.sdev;
        return header + "\r\n";
    }
    case Layout::Csv: {
        std::string header = CsvLine({TextCell(Cat({caption, ":"}))});
        const std::string activity = TextCell(t.activity + " (uV)");
        const std::string min = TextCell(t.min), max = TextCell(t.max), mean = TextCell(t.mean);
        header += scriptSession ? CsvLine({activity, min, max, mean, TextCell(t.sdev)}) : CsvLine({activity, min, max, mean});
        return header;
    }
    case Layout::Html: {
        // The caption cell spans five columns, also in the four-column table of an open session.
        std::string header =
            "<TABLE BORDER=2 BORDERCOLOR=#000000 FRAME=BOX RULES=ALL WIDTH=650><TBODY><TR><TD COLSPAN=5 "
            "BGCOLOR=#004000CC><B><FONT COLOR=#FFFFFF>";
        header += Html(caption) + ":</FONT></B> <TR>";
        header += kHtmlHeadCell;
        header += Html(t.activity) + " (uV)</B>";
        header += kHtmlHeadCell;
        header += Html(t.min) + "</B>";
        header += kHtmlHeadCell;
        header += Html(t.max) + "</B>";
        header += kHtmlHeadCell;
        header += Html(t.mean);
        if (scriptSession) {
            header += "</B>";
            header += kHtmlHeadCell;
            header += Html(t.sdev);
        }
        return header + "</B></FONT>";
    }
    }
    return std::string();
}

std::string StatisticsRow(Layout layout, std::string_view name, std::string_view min, std::string_view max,
                          std::string_view mean, std::string_view sdev) {
    switch (layout) {
    case Layout::Text: return Cat({name, "\t", min, "\t", max, "\t", mean, "\t", sdev, "\r\n"});
    case Layout::Csv:
        return CsvLine({TextCell(name), NumberCell(min), NumberCell(max), NumberCell(mean), NumberCell(sdev)});
    case Layout::Html: return HtmlStatisticsRow(Html(name), min, max, mean, &sdev);
    }
    return std::string();
}

std::string WorkRestRow(Layout layout, std::string_view label, std::string_view min, std::string_view max,
                        std::string_view mean, std::string_view sdev) {
    // In the text layout the label is followed by two tabs, unlike every other row.
    if (layout == Layout::Text)
        return Cat({label, "\t\t", min, "\t", max, "\t", mean, "\t", sdev, "\r\n"});
    return StatisticsRow(layout, label, min, max, mean, sdev);
}

std::string OpenSessionRow(Layout layout, std::string_view min, std::string_view max, std::string_view mean) {
    // The activity cell stays empty.
    switch (layout) {
    case Layout::Text: return Cat({"\t", min, "\t", max, "\t", mean, "\r\n"});
    case Layout::Csv: return CsvLine({"", NumberCell(min), NumberCell(max), NumberCell(mean)});
    case Layout::Html: return HtmlStatisticsRow("", min, max, mean, nullptr);
    }
    return std::string();
}

std::string BuildDocument(int format, const ReportTexts& t, const ReportContent& c) {
    switch (format) {
    case RF_TEXT: return PlainDocument(PlainKind::Text, t, c);
    case RF_CSV: return PlainDocument(PlainKind::Csv, t, c);
    case RF_HTML: return HtmlDocument(t, c);
    default:
        // RF_NONE, nothing chosen in the export dialog. The dialog gives no other value; any
        // other one is taken the same way, so that a document is always written.
        return PlainDocument(PlainKind::Reduced, t, c);
    }
}

std::string HtmlEscaped(std::string_view value) { return Html(value); }

}  // namespace report
