// Number texts of the session details: statistics in microvolts and phase durations.
#pragma once

#include "framework/CString.h"

// One decimal below 100 (and for a value that is not a number), none from 100 on.
CString FormatStatistic(float fValue);
// Open-session channel A minimum: one decimal whatever its size.
CString FormatStatisticOneDecimal(float fValue);
// Whole seconds of a period given in milliseconds (read as an unsigned 32-bit count).
CString FormatPeriod(long nMilliseconds);
CString FormatWorkRest(long nWorkMilliseconds, long nRestMilliseconds);
