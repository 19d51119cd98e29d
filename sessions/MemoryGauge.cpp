#include "sessions/MemoryGauge.h"

#include <bit>

MemoryUse ComputeMemoryUse(std::uint32_t nCapacityBlocks, std::uint32_t nEndBlock) {
    MemoryUse use;
    if (nCapacityBlocks == 0 || nEndBlock > nCapacityBlocks)
        return use;
    use.bValid = true;
    // The device records 36,864,000 bytes an hour (20 blocks a second): hours per byte is
    // the single-precision value nearest to 1/36,864,000.
    const float fHoursPerByte = std::bit_cast<float>(std::uint32_t{0x32E90453});
    const std::uint32_t nFreeBlocks = nCapacityBlocks - nEndBlock;
    const std::uint32_t nFreeBytes = nFreeBlocks * 512u;  // 32-bit, as the file's sizes are
    use.fHoursLeft = static_cast<float>(static_cast<double>(nFreeBytes) * static_cast<double>(fHoursPerByte));
    // The capacity taken as signed: one beyond 2^31 blocks gives a share above 100.
    const double dCapacity = static_cast<double>(static_cast<std::int32_t>(nCapacityBlocks));
    use.fPercentUsed = static_cast<float>(100.0 - static_cast<double>(nFreeBlocks) * 100.0 / dCapacity);
    if (use.fPercentUsed > 100.0f)
        use.fPercentUsed = 100.0f;

    // Any use at all shows on the bar.
    use.nBarPos = use.fPercentUsed > 0.0f && use.fPercentUsed < 1.0f ? 1 : static_cast<std::int32_t>(use.fPercentUsed);
    if (use.fPercentUsed < 5.0f) {
        use.text = MemoryText::HoursFine;
        use.dTimeLeft = use.fHoursLeft;
    } else if (use.fHoursLeft < 1.0f) {
        use.text = MemoryText::Minutes;
        use.dTimeLeft = static_cast<double>(use.fHoursLeft) * 60.0;
    } else {
        use.text = MemoryText::Hours;
        use.dTimeLeft = use.fHoursLeft;
    }
    return use;
}
