// The arithmetic of the memory gauge: how much of the session file is used and how
// much recording time is left, from its capacity and the end of its last session.
#pragma once

#include <windows.h>

#include <cstdint>

struct MemoryUse {
    bool bValid = false;        // false for a damaged file: nothing is shown
    float fPercentUsed = 0;     // 0 to 100
    float fHoursLeft = 0;
    int nBarPos = 0;            // 0 to 100
    UINT nFormatId = 0;         // string id of the text's format
    double dTimeLeft = 0;       // the format's second value: hours or minutes left
};

// Blocks are 512 bytes; the device records 20 blocks a second. An end beyond the
// capacity, or a capacity of 0, is a damaged file and gives an invalid use.
MemoryUse ComputeMemoryUse(std::uint32_t nCapacityBlocks, std::uint32_t nEndBlock);
