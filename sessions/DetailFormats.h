// Number texts of the session details: statistics in microvolts and phase durations.
// Portable: no Windows header.
#pragma once

#include <cstdint>
#include <string>

// One decimal below 100 (and for a value that is not a number), none from 100 on.
std::string FormatStatistic(float fValue);
// Open-session channel A minimum: one decimal whatever its size.
std::string FormatStatisticOneDecimal(float fValue);
// Whole seconds of a period given in milliseconds (read as an unsigned 32-bit count).
std::string FormatPeriod(std::int32_t nMilliseconds);
std::string FormatWorkRest(std::int32_t nWorkMilliseconds, std::int32_t nRestMilliseconds);
