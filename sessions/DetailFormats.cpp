#include "sessions/DetailFormats.h"

#include <cstdint>

namespace {
int WholeSeconds(long nMilliseconds) { return static_cast<int>(static_cast<std::uint32_t>(nMilliseconds) / 1000u); }
}  // namespace

CString FormatStatistic(float fValue) {
    CString text;
    text.Format(fValue >= 100.0f ? "%2.0f" : "%2.1f", static_cast<double>(fValue));
    return text;
}

CString FormatStatisticOneDecimal(float fValue) {
    CString text;
    text.Format("%2.1f", static_cast<double>(fValue));
    return text;
}

CString FormatPeriod(long nMilliseconds) {
    CString text;
    text.Format("%ds", WholeSeconds(nMilliseconds));
    return text;
}

CString FormatWorkRest(long nWorkMilliseconds, long nRestMilliseconds) {
    CString text;
    text.Format("%ds/%ds", WholeSeconds(nWorkMilliseconds), WholeSeconds(nRestMilliseconds));
    return text;
}
