// The arithmetic of the memory gauge: how much of the session file is used and how
// much recording time is left, from its capacity and the end of its last session.
// Portable: no Windows header (the gauge itself is in MemoryGaugeView.cpp).
#pragma once

#include <cstdint>

// Which of the language's texts shows the use; each takes the share used and the time left.
enum class MemoryText : std::int32_t {
    None,       // an invalid use: nothing is shown
    HoursFine,  // IDS_MEMORY_HOURS_FINE: below 5% used, the share with two decimals
    Minutes,    // IDS_MEMORY_MINUTES: less than an hour left
    Hours,      // IDS_MEMORY_HOURS
};

struct MemoryUse {
    bool bValid = false;        // false for a damaged file: nothing is shown
    float fPercentUsed = 0;     // 0 to 100
    float fHoursLeft = 0;
    std::int32_t nBarPos = 0;   // 0 to 100
    MemoryText text = MemoryText::None;
    double dTimeLeft = 0;       // the text's second value: hours or minutes left
};

// Blocks are 512 bytes; the device records 20 blocks a second. An end beyond the
// capacity, or a capacity of 0, is a damaged file and gives an invalid use.
MemoryUse ComputeMemoryUse(std::uint32_t nCapacityBlocks, std::uint32_t nEndBlock);
