// The report layouts: the fragments that the details view builds for a session and the
// whole documents that the report writer puts together, as functions of plain values.
// Every value that goes into an HTML layout is escaped (& < > "); a CSV cell that holds
// a comma, a double quote, a CR or a LF is quoted, its quotes doubled, and a text cell
// that begins with = + - @, a tab or a CR gets an apostrophe in front.
#pragma once

#include "framework/CString.h"

namespace report {

enum ReportFormat { RF_NONE = -1, RF_TEXT = 0, RF_CSV = 1, RF_HTML = 2 };
enum class Layout { Text, Csv, Html };

// The localized texts the layouts use, by their string ids.
struct ReportTexts {
    CString dateTime;        // 107
    CString duration;        // 109
    CString activity;        // 137
    CString min, max, mean;  // 145, 146, 147
    CString sdev;            // 148
    CString work, rest;      // 149, 150
    CString channelA;        // 152
    CString channelB;        // 153
    CString summaryNotes;    // 163
    CString sequence;        // 169
    CString description;     // 170
    CString sessionReport;   // 174
    CString client;          // 178
    CString nameSignature;   // 180
    CString results;         // 181
};
// The texts of the current language.
ReportTexts LoadReportTexts();

// "\r\n", S170, ": ", type cell, " - ", script cell, "\r\n" (the same in every layout; kept
// raw and escaped where a document uses it).
CString DescriptionLine(const ReportTexts& t, const CString& typeCell, const CString& scriptCell);

CString SequenceHeading(Layout layout, const ReportTexts& t);
// n. name: duration, or n. name: sets x duration when the sets text is not "1".
CString PhaseLine(Layout layout, int n, const CString& name, const CString& sets, const CString& duration);

// The channel's caption and column headings; scriptSession adds the S.Dev column.
CString ChannelHeader(Layout layout, const ReportTexts& t, const CString& caption, bool scriptSession);
CString StatisticsRow(Layout layout, const CString& name, const CString& min, const CString& max,
                      const CString& mean, const CString& sdev);
// A Work or Rest row: label is S149 or S150.
CString WorkRestRow(Layout layout, const CString& label, const CString& min, const CString& max,
                    const CString& mean, const CString& sdev);
CString OpenSessionRow(Layout layout, const CString& min, const CString& max, const CString& mean);

// Everything a document is made of: the fragments of the shown session and the entries
// of the export dialog (clinic information and notes may hold typed "\r\n").
struct ReportContent {
    CString description;  // m_strRptDescription
    CString dateTime, duration, clientId;
    CString sequenceText, sequenceCsv, sequenceHtml;
    CString channelAText, channelACsv, channelAHtml;
    CString channelBText, channelBCsv, channelBHtml;
    CString clientName, sessionDescription, clinicInfo, notes;
};

// The whole document of a format; RF_NONE gives the text layout's reduced document.
CString BuildDocument(int format, const ReportTexts& t, const ReportContent& c);

}  // namespace report
