// How the interface language writes dates and numbers in the progress chart and the
// progress report: its abbreviated month names, the order of a day's parts and its
// decimal symbol. Portable: the window code reads them from the language's locale; the
// defaults are the session list's own English formats ("2026 Dec 18", "3.5").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace chart {

struct LocalFormat {
    std::array<std::string, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A day as a date picture: "yyyy" the year, "MMM" the month's name, "dd" the day of
    // two digits, "d" of one or two; any other character is written as it is.
    std::string dayPattern = "yyyy MMM dd";
    std::string decimal = ".";
};

// An OLE day (whole days since 30 December 1899) in a picture of LocalFormat::dayPattern's
// kind: FormatDay(46374, "d MMM yyyy", french) is "18 déc. 2026".
std::string FormatDay(std::int64_t day, std::string_view pattern, const LocalFormat& format);
// The day in the format's own picture.
std::string LocalDay(std::int64_t day, const LocalFormat& format);
// A session's start as the session list shows it, its day in the format's picture:
// "26 nov. 2026 11:34:47"; the list's placeholder for a date it does not show.
std::string LocalDateTime(double date, const LocalFormat& format);
// A number written with a decimal point, with the format's decimal symbol instead.
std::string LocalDecimal(std::string_view number, const LocalFormat& format);

}  // namespace chart
