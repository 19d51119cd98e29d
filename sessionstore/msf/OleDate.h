// Local dates and times as the format records them: OLE automation dates, days since
// 1899-12-30 with the time of day as the fraction.
#pragma once

namespace msf {

constexpr long long kOleEpochFromUnix = 25569;  // 1899-12-30 is day -25569 of the Unix epoch

// A local date and time to the second.
struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};

// Whether t is a date and time of years 1 to 9999.
bool IsValidTime(const LocalTime& t);
// The OLE automation date of a valid t: the days plus the seconds of the day / 86400, the
// double nearest that value.
double OleDateOf(const LocalTime& t);

}  // namespace msf
