// Texts of the session list's cells: the start date, the duration and the client ID,
// and the fixed placeholders that a cell keeps when its value cannot be read.
#pragma once

#include "framework/CString.h"

inline constexpr const char* kDatePlaceholder = "????????????";   // column 1
inline constexpr const char* kDurationPlaceholder = "????????";   // column 2
inline constexpr const char* kInitialsPlaceholder = "??";         // column 3
inline constexpr const char* kClientIdPlaceholder = "??";         // column 4
inline constexpr const char* kTypePlaceholder = "??????";         // column 5
inline constexpr const char* kScriptPlaceholder = "????????";     // column 6
inline constexpr const char* kSerialPlaceholder = "??????";       // column 7

// An OLE automation date (days since midnight of 30 December 1899, the fraction being
// the time of day) rounded to the nearest second, as "YYYY Mon DD HH:MM:SS" with the
// English month abbreviations and no time-zone conversion. The integer part counts the
// days; the fraction is the time of day whatever the sign, so -1.25 is 29 December 1899
// at 06:00. Dates from 1 January 100 to 31 December 9999 are shown, the year always with
// four digits; anything else (not a number, infinite, or outside that range once
// rounded) gives kDatePlaceholder.
CString FormatSessionDate(double dDate);

// A duration in seconds as "HH:MM:SS", fractions of a second dropped and hours printed
// with all their digits from 100 on. The parts are those of the whole seconds cut toward
// zero, so a negative duration prints negative parts (-5.5 gives "00:00:-5"). Not a
// number, or whole seconds beyond the 32-bit range, gives kDurationPlaceholder.
CString FormatSessionDuration(float fSeconds);

// A client ID, at least two digits ("05", "123").
CString FormatClientId(long nId);
