#include "sessionstore/msf/OleDate.h"

#include <chrono>

namespace msf {
namespace {

std::chrono::year_month_day DateOf(const LocalTime& t) {
    using namespace std::chrono;
    return year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
}

}  // namespace

bool IsValidTime(const LocalTime& t) {
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.day >= 1 && DateOf(t).ok() && t.hour >= 0 &&
           t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

double OleDateOf(const LocalTime& t) {
    const long long dayNumber = std::chrono::sys_days{DateOf(t)}.time_since_epoch().count() + kOleEpochFromUnix;
    const long long seconds = t.hour * 3600LL + t.minute * 60LL + t.second;
    // Before 1899-12-30 the day counts down while the time of day still counts up.
    const long long total = dayNumber * 86400 + (dayNumber < 0 ? -seconds : seconds);
    return static_cast<double>(total) / 86400.0;  // exact numerator: one rounding
}

}  // namespace msf
