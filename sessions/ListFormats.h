// Texts of the session list's cells: the start date, the duration and the client ID,
// the session type and the script cell of an open session from the texts of the
// language, and the fixed placeholders that a cell keeps when its value cannot be read.
// Portable: no Windows header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char* kDatePlaceholder = "????????????";   // COL_DATE
inline constexpr const char* kDurationPlaceholder = "????????";   // COL_DURATION
inline constexpr const char* kInitialsPlaceholder = "??";         // COL_INITIALS
inline constexpr const char* kClientIdPlaceholder = "??";         // COL_CLIENT_ID
inline constexpr const char* kTypePlaceholder = "??????";         // COL_TYPE
inline constexpr const char* kScriptPlaceholder = "????????";     // COL_SCRIPT
inline constexpr const char* kSerialPlaceholder = "??????";       // COL_SERIAL
// A device or session type not known here.
inline constexpr const char* kUnknownKind = "?????????";

// An OLE automation date (days since midnight of 30 December 1899, the fraction being
// the time of day) rounded to the nearest second, as "YYYY Mon DD HH:MM:SS" with the
// English month abbreviations and no time-zone conversion. The integer part counts the
// days; the fraction is the time of day whatever the sign, so -1.25 is 29 December 1899
// at 06:00. Dates from 1 January 100 to 31 December 9999 are shown, the year always with
// four digits; anything else (not a number, infinite, or outside that range once
// rounded) gives kDatePlaceholder.
std::string FormatSessionDate(double dDate);
// Whether FormatSessionDate shows the date rather than kDatePlaceholder.
bool IsShownSessionDate(double dDate);
// The date FormatSessionDate shows in ISO 8601, as every spreadsheet reads a date and
// time: "2026-11-26 11:34:47"; empty where FormatSessionDate shows kDatePlaceholder.
std::string FormatIsoDateTime(double dDate);

// The days FormatSessionDate shows, as OLE day numbers: 1 January 100 to 31 December 9999.
inline constexpr std::int64_t kFirstSessionDay = -657434;
inline constexpr std::int64_t kLastSessionDay = 2958465;

// A day of the proleptic Gregorian calendar.
struct CivilDate {
    int year;
    int month;  // 1 to 12
    int day;    // 1 to 31
};
// The date of an OLE day number (whole days since 30 December 1899), and back; for the
// days from kFirstSessionDay to kLastSessionDay.
CivilDate CivilFromOleDay(std::int64_t nDay);
std::int64_t OleDayFromCivil(const CivilDate& date);

// A duration in seconds as "HH:MM:SS", fractions of a second dropped and hours printed
// with all their digits from 100 on. The parts are those of the whole seconds cut toward
// zero, so a negative duration prints negative parts (-5.5 gives "00:00:-5"). Not a
// number, or whole seconds beyond the 32-bit range, gives kDurationPlaceholder.
std::string FormatSessionDuration(float fSeconds);
// Whether FormatSessionDuration shows the duration rather than kDurationPlaceholder.
bool IsShownSessionDuration(float fSeconds);
// The whole seconds FormatSessionDuration shows as a spreadsheet reads a duration,
// "h:mm:ss" ("0:14:30", "-0:00:05", "125:00:00"); empty where it shows kDurationPlaceholder.
std::string FormatHoursMinutesSeconds(float fSeconds);

// A client ID, at least two digits ("05", "123").
std::string FormatClientId(std::int32_t nId);
// Whether a text is taken for a client ID cell's: ASCII digits, with a '-' before them or
// not, or kClientIdPlaceholder. The export dialog names a profile section after the cell's
// text; any run of digits counts ("7", "007" too), so that no remembered name stays
// behind, and the program's own sections never look like one.
bool IsClientIdText(std::string_view text);

// The texts of the language that the type and script cells show, loaded once for a fill.
struct SessionListTexts {
    std::string emgBiofeedback;    // IDS_EMG_BIOFEEDBACK
    std::string stimulation;       // IDS_STIMULATION
    std::string typeNotSupported;  // IDS_TYPE_NOT_SUPPORTED: the script cell of any session but EMG biofeedback
    std::string lineGraph;         // IDS_LINE_GRAPH
    std::string barGraph;          // IDS_BAR_GRAPH
    std::string digitalGraph;      // IDS_DIGITAL_GRAPH
    std::string openSession;       // IDS_OPEN_SESSION: an open session of another graph
};

// The type cell of this device's session: its session type, kUnknownKind for a type not
// known here.
const std::string& SessionTypeCell(std::int32_t nType, const SessionListTexts& texts);
// The script cell of an open session (an EMG biofeedback session of no phases): the
// graph it was shown with on the device.
const std::string& OpenSessionScriptCell(std::int32_t nGraph, const SessionListTexts& texts);
