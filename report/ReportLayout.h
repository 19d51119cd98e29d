// The report layouts: the fragments that the details view builds for a session and the
// whole documents that the report writer puts together, as functions of plain values.
// Every value that goes into an HTML layout is escaped (& < > "); a CSV cell that holds
// a comma, a double quote, a CR or a LF is quoted, its quotes doubled, and a text cell
// that begins with = + - @, a tab or a CR gets an apostrophe in front.
// Portable: no Windows header; the texts of the language are passed in (ReportTexts.h
// loads them).
#pragma once

#include <string>
#include <string_view>

namespace report {

enum ReportFormat { RF_NONE = -1, RF_TEXT = 0, RF_CSV = 1, RF_HTML = 2 };
enum class Layout { Text, Csv, Html };

// The localized texts the layouts use, by their string ids.
struct ReportTexts {
    std::string dateTime;        // 107
    std::string duration;        // 109
    std::string activity;        // 137
    std::string min, max, mean;  // 145, 146, 147
    std::string sdev;            // 148
    std::string work, rest;      // 149, 150
    std::string channelA;        // 152
    std::string channelB;        // 153
    std::string summaryNotes;    // 163
    std::string sequence;        // 169
    std::string description;     // 170
    std::string sessionReport;   // 174
    std::string client;          // 178
    std::string nameSignature;   // 180
    std::string results;         // 181
};

// "\r\n", S170, ": ", type cell, " - ", script cell, "\r\n" (the same in every layout; kept
// raw and escaped where a document uses it).
std::string DescriptionLine(const ReportTexts& t, std::string_view typeCell, std::string_view scriptCell);

std::string SequenceHeading(Layout layout, const ReportTexts& t);
// n. name: duration, or n. name: sets x duration when the sets text is not "1".
std::string PhaseLine(Layout layout, int n, std::string_view name, std::string_view sets, std::string_view duration);

// The channel's caption and column headings; scriptSession adds the S.Dev column.
std::string ChannelHeader(Layout layout, const ReportTexts& t, std::string_view caption, bool scriptSession);
std::string StatisticsRow(Layout layout, std::string_view name, std::string_view min, std::string_view max,
                          std::string_view mean, std::string_view sdev);
// A Work or Rest row: label is S149 or S150.
std::string WorkRestRow(Layout layout, std::string_view label, std::string_view min, std::string_view max,
                        std::string_view mean, std::string_view sdev);
std::string OpenSessionRow(Layout layout, std::string_view min, std::string_view max, std::string_view mean);

// Everything a document is made of: the fragments of the shown session and the entries
// of the export dialog (clinic information and notes may hold typed "\r\n").
struct ReportContent {
    std::string description;  // m_strRptDescription
    std::string dateTime, duration, clientId;
    std::string sequenceText, sequenceCsv, sequenceHtml;
    std::string channelAText, channelACsv, channelAHtml;
    std::string channelBText, channelBCsv, channelBHtml;
    std::string clientName, sessionDescription, clinicInfo, notes;
};

// The whole document of a format; RF_NONE gives the text layout's reduced document.
std::string BuildDocument(int format, const ReportTexts& t, const ReportContent& c);

// A value as the HTML layout writes it (& < > " escaped), for other HTML and XML documents.
std::string HtmlEscaped(std::string_view value);

}  // namespace report
