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

#include "res/resource.h"
#include "shell/Language.h"

#include <initializer_list>
#include <string>
#include <string_view>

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

std::string Html(const CString& value) { return Html(std::string_view(value.str())); }

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// ---- CSV -------------------------------------------------------------------------------

// A spreadsheet runs a text cell that begins with one of these as a formula, or takes it
// specially; an apostrophe in front keeps it the text it is.
bool StartsLikeAFormula(std::string_view value) {
    return !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos;
}

// The cell quoted when it holds a separator, a quote or a line break, its quotes doubled.
std::string Quoted(std::string cell) {
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string out = "\"";
    for (char ch : cell) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
    return out;
}

// A cell the layout writes as text: a card value, a typed entry, a localized text.
std::string TextCell(std::string_view value) {
    std::string cell;
    if (StartsLikeAFormula(value))
        cell += '\'';
    cell += value;
    return Quoted(std::move(cell));
}

// A statistic: it stays a number, whatever its sign.
std::string NumberCell(std::string_view value) { return Quoted(std::string(value)); }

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

const std::string& S(const CString& text) { return text.str(); }

std::string PhaseNumber(int n) { return std::to_string(n); }

// The sets text of a phase done once; compared byte for byte, so "Error" is not once.
bool IsOnce(const CString& sets) { return sets == "1"; }

constexpr std::string_view kHtmlHeadCell = "<TD BGCOLOR=#004000CC valign=top><FONT COLOR=#FFFFFF><B>";
constexpr std::string_view kHtmlWhiteCell = "<TD BGCOLOR=#FFFFFF valign=top>";
constexpr std::string_view kHtmlPlainCell = "<TD valign=top>";
constexpr std::string_view kHtmlRule = "<HR SIZE=5 COLOR=#4000CC ALIGN=LEFT WIDTH=700>";
constexpr std::string_view kHtmlValueFont = "<FONT SIZE=4 COLOR=#004000CC>";
constexpr std::string_view kHtmlTypedFont = "<FONT FACE = COURIER NEW SIZE=4>";

// A statistics table row: the activity cell (already escaped), min, max and mean, and the
// standard deviation when the row has one.
std::string HtmlStatisticsRow(std::string_view name, const CString& min, const CString& max, const CString& mean,
                              const CString* sdev) {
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

CString PlainDocument(PlainKind kind, const ReportTexts& t, const ReportContent& c) {
    const bool csv = kind == PlainKind::Csv;
    // One cell of a line (the caller writes the line end), and a typed text of several lines.
    auto cell = [csv](std::string_view value) { return csv ? TextCell(value) : std::string(value); };
    auto lines = [csv](std::string_view value) { return csv ? CsvLines(value) : std::string(value); };

    std::string doc;
    doc += cell(S(t.sessionReport));
    doc += "\r\n\r\n";
    if (!c.clinicInfo.IsEmpty()) {
        doc += lines(S(c.clinicInfo));
        doc += "\r\n\r\n";
    }
    doc += cell(S(t.client) + " " + S(c.clientName) + " (ID: " + S(c.clientId) + ")");
    doc += kCrLf;
    doc += cell(S(t.dateTime) + ": " + S(c.dateTime));
    doc += kCrLf;
    doc += cell(S(t.duration) + ": " + S(c.duration));
    doc += kCrLf;
    doc += csv ? CsvDescription(S(c.description)) : S(c.description);
    if (!c.sessionDescription.IsEmpty()) {
        doc += lines(S(c.sessionDescription));
        doc += kCrLf;
    }
    doc += kCrLf;
    // Whether a sequence exists is read from its text fragment, whatever the layout.
    if (!c.sequenceText.IsEmpty()) {
        if (kind != PlainKind::Reduced)
            doc += S(csv ? c.sequenceCsv : c.sequenceText);
        doc += kCrLf;
    }
    if (kind != PlainKind::Reduced) {
        for (const CString* channel : {csv ? &c.channelACsv : &c.channelAText, csv ? &c.channelBCsv : &c.channelBText}) {
            if (!channel->IsEmpty()) {
                doc += S(*channel);
                doc += kCrLf;
            }
        }
    }
    if (!c.notes.IsEmpty()) {
        doc += cell(S(t.summaryNotes));
        doc += kCrLf;
        doc += lines(S(c.notes));
        doc += "\r\n\r\n\r\n";
    }
    return CString(std::move(doc));
}

CString HtmlDocument(const ReportTexts& t, const ReportContent& c) {
    std::string doc = "<TITLE>" + Html(t.sessionReport) + "</TITLE>\r\n<BODY>\r\n";
    if (!c.clinicInfo.IsEmpty())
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
    if (!c.sequenceText.IsEmpty())
        doc += S(c.sequenceHtml) + "</FONT></H3>\r\n</BLOCKQUOTE>\r\n";
    doc += kHtmlRule;
    doc += "\r\n<H3>" + Html(t.results) + "</H3>\r\n<BLOCKQUOTE>";
    if (!c.channelAHtml.IsEmpty())
        doc += S(c.channelAHtml) + "\r\n</TABLE>\r\n<BR>";
    if (!c.channelBHtml.IsEmpty())
        doc += S(c.channelBHtml) + "\r\n</TABLE>";
    doc += "\r\n</BLOCKQUOTE>\r\n<BR>";
    if (!c.notes.IsEmpty()) {
        doc += "<H3>" + Html(t.summaryNotes) + "<BR>";
        doc += kHtmlTypedFont;
        doc += Html(c.notes) + "</FONT></H3>\r\n";
    }
    doc += "<BR><BR><BR><H3>_______________________________<BR>" + Html(t.nameSignature) + "</FONT></H3>\r\n</BODY>";
    return CString(std::move(doc));
}

}  // namespace

ReportTexts LoadReportTexts() {
    ReportTexts t;
    t.dateTime = LoadLangString(IDS_COL_DATE_TIME);
    t.duration = LoadLangString(IDS_COL_DURATION);
    t.activity = LoadLangString(IDS_ACTIVITY);
    t.min = LoadLangString(IDS_MIN);
    t.max = LoadLangString(IDS_MAX);
    t.mean = LoadLangString(IDS_MEAN);
    t.sdev = LoadLangString(IDS_SDEV);
    t.work = LoadLangString(IDS_WORK);
    t.rest = LoadLangString(IDS_REST);
    t.channelA = LoadLangString(IDS_CHANNEL_A);
    t.channelB = LoadLangString(IDS_CHANNEL_B);
    t.summaryNotes = LoadLangString(IDS_SUMMARY_NOTES);
    t.sequence = LoadLangString(IDS_SEQUENCE);
    t.description = LoadLangString(IDS_DESCRIPTION);
    t.sessionReport = LoadLangString(IDS_SESSION_REPORT);
    t.client = LoadLangString(IDS_CLIENT);
    t.nameSignature = LoadLangString(IDS_NAME_SIGNATURE);
    t.results = LoadLangString(IDS_RESULTS);
    return t;
}

CString DescriptionLine(const ReportTexts& t, const CString& typeCell, const CString& scriptCell) {
    return CString("\r\n" + S(t.description) + ": " + S(typeCell) + " - " + S(scriptCell) + "\r\n");
}

CString SequenceHeading(Layout layout, const ReportTexts& t) {
    switch (layout) {
    case Layout::Text: return CString(S(t.sequence) + "\r\n");
    case Layout::Csv: return CString(CsvLine({TextCell(S(t.sequence))}));
    case Layout::Html:
        return CString("<H3>" + Html(t.sequence) + "</H3>\r\n<BLOCKQUOTE>\r\n<H3>" + std::string(kHtmlTypedFont));
    }
    return CString();
}

CString PhaseLine(Layout layout, int n, const CString& name, const CString& sets, const CString& duration) {
    const std::string number = PhaseNumber(n);
    switch (layout) {
    case Layout::Text:
        return CString(number + ". " + S(name) + ": " + (IsOnce(sets) ? "" : S(sets) + " x ") + S(duration) + "\r\n");
    case Layout::Csv: {
        const std::string activity = number + ". " + S(name);
        const std::string length = IsOnce(sets) ? S(duration) : S(sets) + " x " + S(duration);
        return CString(CsvLine({TextCell(activity), TextCell(length)}));
    }
    case Layout::Html:
        return CString(number + ". " + Html(name) + ": " + (IsOnce(sets) ? "" : Html(sets) + " x ") + Html(duration) +
                       "<BR>");
    }
    return CString();
}

CString ChannelHeader(Layout layout, const ReportTexts& t, const CString& caption, bool scriptSession) {
    switch (layout) {
    case Layout::Text: {
        std::string header = S(caption) + ":\r\n" + S(t.activity) + " (uV)\t" + S(t.min) + "\t" + S(t.max) + "\t" + S(t.mean);
        if (scriptSession)
            header += "\t" + S(t.sdev);
        return CString(header + "\r\n");
    }
    case Layout::Csv: {
        std::string header = CsvLine({TextCell(S(caption) + ":")});
        const std::string activity = TextCell(S(t.activity) + " (uV)");
        const std::string min = TextCell(S(t.min)), max = TextCell(S(t.max)), mean = TextCell(S(t.mean));
        header += scriptSession ? CsvLine({activity, min, max, mean, TextCell(S(t.sdev))})
                                : CsvLine({activity, min, max, mean});
        return CString(std::move(header));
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
        return CString(header + "</B></FONT>");
    }
    }
    return CString();
}

CString StatisticsRow(Layout layout, const CString& name, const CString& min, const CString& max, const CString& mean,
                      const CString& sdev) {
    switch (layout) {
    case Layout::Text:
        return CString(S(name) + "\t" + S(min) + "\t" + S(max) + "\t" + S(mean) + "\t" + S(sdev) + "\r\n");
    case Layout::Csv:
        return CString(CsvLine({TextCell(S(name)), NumberCell(S(min)), NumberCell(S(max)), NumberCell(S(mean)),
                                NumberCell(S(sdev))}));
    case Layout::Html: return CString(HtmlStatisticsRow(Html(name), min, max, mean, &sdev));
    }
    return CString();
}

CString WorkRestRow(Layout layout, const CString& label, const CString& min, const CString& max, const CString& mean,
                    const CString& sdev) {
    // In the text layout the label is followed by two tabs, unlike every other row.
    if (layout == Layout::Text)
        return CString(S(label) + "\t\t" + S(min) + "\t" + S(max) + "\t" + S(mean) + "\t" + S(sdev) + "\r\n");
    return StatisticsRow(layout, label, min, max, mean, sdev);
}

CString OpenSessionRow(Layout layout, const CString& min, const CString& max, const CString& mean) {
    // The activity cell stays empty.
    switch (layout) {
    case Layout::Text: return CString("\t" + S(min) + "\t" + S(max) + "\t" + S(mean) + "\r\n");
    case Layout::Csv: return CString(CsvLine({"", NumberCell(S(min)), NumberCell(S(max)), NumberCell(S(mean))}));
    case Layout::Html: return CString(HtmlStatisticsRow("", min, max, mean, nullptr));
    }
    return CString();
}

CString BuildDocument(int format, const ReportTexts& t, const ReportContent& c) {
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

}  // namespace report
