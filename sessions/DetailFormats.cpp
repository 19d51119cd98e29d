/*
 * Turns statistics and millisecond periods into short texts; both period formats share
 * WholeSeconds, so they cut part seconds alike.
 */
#include "sessions/DetailFormats.h"

#include "shell/TextFormat.h"

namespace {
int WholeSeconds(std::int32_t nMilliseconds) {
    // The division drops the remainder: 1999 gives 1. Read as unsigned, -1 gives 4294967, which
    // still fits an int.
    return static_cast<int>(static_cast<std::uint32_t>(nMilliseconds) / 1000u);
}
}  // namespace

std::string FormatStatistic(float fValue) {
    // The limit is tested before rounding: 99.96 gives "100.0", while 100.4 gives "100".
    return FormatText(fValue >= 100.0f ? "%2.0f" : "%2.1f", static_cast<double>(fValue));
}

std::string FormatStatisticOneDecimal(float fValue) { return FormatText("%2.1f", static_cast<double>(fValue)); }

std::string FormatPeriod(std::int32_t nMilliseconds) { return FormatText("%ds", WholeSeconds(nMilliseconds)); }

std::string FormatWorkRest(std::int32_t nWorkMilliseconds, std::int32_t nRestMilliseconds) {
    return FormatText("%ds/%ds", WholeSeconds(nWorkMilliseconds), WholeSeconds(nRestMilliseconds));
}
