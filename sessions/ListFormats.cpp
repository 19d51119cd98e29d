#include "sessions/ListFormats.h"

#include "shell/TextFormat.h"
#include "store/SessionProperties.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kDay1970 = 25569;  // 1 January 1970

constexpr const char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The proleptic Gregorian date of a day counted from 1 January 1970, by whole 400-year
// eras whose years start on 1 March, so that the leap day ends a year.
CivilDate CivilFromDays(std::int64_t z) {
    z += 719468;  // days from 1 March of year 0
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;                                  // [0, 146096]
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);            // [0, 365]
    const std::int64_t mp = (5 * doy + 2) / 153;                                 // March = 0
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// The day of a time in seconds from 30 December 1899, whatever its sign.
std::int64_t DayOf(std::int64_t nSeconds) { return nSeconds / kSecondsPerDay - (nSeconds % kSecondsPerDay < 0 ? 1 : 0); }

// The date's seconds on a straight time line from 30 December 1899, rounded to the
// nearest second; nothing for a date FormatSessionDate does not show.
std::optional<std::int64_t> ShownDateSeconds(double dDate) {
    // Written so that a NaN fails the test too.
    if (!(dDate > static_cast<double>(kFirstSessionDay - 1) && dDate < static_cast<double>(kLastSessionDay + 1)))
        return std::nullopt;
    const double dWhole = std::trunc(dDate);
    const double dFraction = std::fabs(dDate - dWhole);  // exact: the integer part is removed
    // A time of day that rounds up to midnight carries into the next day.
    const std::int64_t nSeconds = static_cast<std::int64_t>(dWhole) * kSecondsPerDay +
                                  std::llround(dFraction * static_cast<double>(kSecondsPerDay));
    const std::int64_t nDay = DayOf(nSeconds);
    if (nDay < kFirstSessionDay || nDay > kLastSessionDay)
        return std::nullopt;
    return nSeconds;
}

// The whole seconds of a duration FormatSessionDuration shows, cut toward zero.
std::optional<int> ShownDurationSeconds(float fSeconds) {
    const double d = fSeconds;
    if (!(d > -2147483649.0 && d < 2147483648.0))
        return std::nullopt;
    return static_cast<int>(d);
}
}  // namespace

CivilDate CivilFromOleDay(std::int64_t nDay) { return CivilFromDays(nDay - kDay1970); }

// The inverse of CivilFromDays, by the same eras of years that start on 1 March.
std::int64_t OleDayFromCivil(const CivilDate& date) {
    const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yoe = year - era * 400;                                 // [0, 399]
    const std::int64_t mp = date.month > 2 ? date.month - 3 : date.month + 9;  // March = 0
    const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;                // [0, 365]
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;            // [0, 146096]
    return era * 146097 + doe - 719468 + kDay1970;  // days from 1 March of year 0, as CivilFromDays counts
}

namespace {
// The day and the second of the day of a date FormatSessionDate shows.
struct ShownDateTime {
    CivilDate date;
    int time;
};
std::optional<ShownDateTime> ShownDateTimeOf(double dDate) {
    const std::optional<std::int64_t> nSeconds = ShownDateSeconds(dDate);
    if (!nSeconds)
        return std::nullopt;
    const std::int64_t nDay = DayOf(*nSeconds);
    return ShownDateTime{CivilFromOleDay(nDay), static_cast<int>(*nSeconds - nDay * kSecondsPerDay)};
}
}  // namespace

std::string FormatSessionDate(double dDate) {
    const std::optional<ShownDateTime> shown = ShownDateTimeOf(dDate);
    if (!shown)
        return kDatePlaceholder;
    const auto [date, nTime] = *shown;
    return FormatText("%04d %s %02d %02d:%02d:%02d", date.year, kMonths[date.month - 1], date.day, nTime / 3600,
                      nTime / 60 % 60, nTime % 60);
}

bool IsShownSessionDate(double dDate) { return ShownDateSeconds(dDate).has_value(); }

std::string FormatIsoDateTime(double dDate) {
    const std::optional<ShownDateTime> shown = ShownDateTimeOf(dDate);
    if (!shown)
        return std::string();
    const auto [date, nTime] = *shown;
    return FormatText("%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day, nTime / 3600, nTime / 60 % 60,
                      nTime % 60);
}

std::string FormatSessionDuration(float fSeconds) {
    const std::optional<int> nTotal = ShownDurationSeconds(fSeconds);
    if (!nTotal)
        return kDurationPlaceholder;
    // Cutting toward zero once gives the same parts as cutting each remainder in turn.
    const int nHours = *nTotal / 3600;
    const int nMinutes = *nTotal % 3600 / 60;
    const int nSecondsPart = *nTotal % 60;
    return FormatText("%02d:%02d:%02d", nHours, nMinutes, nSecondsPart);
}

bool IsShownSessionDuration(float fSeconds) { return ShownDurationSeconds(fSeconds).has_value(); }

std::string FormatHoursMinutesSeconds(float fSeconds) {
    const std::optional<int> nTotal = ShownDurationSeconds(fSeconds);
    if (!nTotal)
        return std::string();
    // The sign once, before the parts of the whole seconds' size.
    const long long nSize = *nTotal < 0 ? -static_cast<long long>(*nTotal) : *nTotal;
    return FormatText("%s%lld:%02lld:%02lld", *nTotal < 0 ? "-" : "", nSize / 3600, nSize % 3600 / 60, nSize % 60);
}

std::string FormatClientId(std::int32_t nId) { return FormatText("%02d", static_cast<int>(nId)); }

bool IsClientIdText(std::string_view text) {
    if (text == kClientIdPlaceholder)
        return true;
    if (text.starts_with('-'))
        text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::string& SessionTypeCell(std::int32_t nType, const SessionListTexts& texts) {
    static const std::string unknown(kUnknownKind);
    switch (nType) {
    case SESSION_EMG_BIOFEEDBACK: return texts.emgBiofeedback;
    case SESSION_STIMULATION: return texts.stimulation;
    default: return unknown;
    }
}

const std::string& OpenSessionScriptCell(std::int32_t nGraph, const SessionListTexts& texts) {
    switch (nGraph) {
    case GRAPH_LINE: return texts.lineGraph;
    case GRAPH_BAR: return texts.barGraph;
    case GRAPH_DIGITAL: return texts.digitalGraph;
    default: return texts.openSession;
    }
}
