#include "shell/SessionListColumns.h"

#include <bit>
#include <cstdint>

int SessionListSharedWidth(int nClientWidth) {
    // The single-precision value nearest to 190/201, widened to double for the arithmetic.
    const float fShare = std::bit_cast<float>(std::uint32_t{0x3F71FD74});
    return static_cast<int>(static_cast<double>(nClientWidth) * static_cast<double>(fShare) - 20.0);
}

std::array<int, SESSION_LIST_COLUMNS> SessionListColumnWidths(int nClientWidth) {
    // Columns 1 to 7 divide the shared width in these proportions (adding up to 775).
    constexpr int kShares[SESSION_LIST_COLUMNS - 1] = {160, 80, 50, 40, 150, 200, 95};
    const int a = SessionListSharedWidth(nClientWidth);
    std::array<int, SESSION_LIST_COLUMNS> widths{20};
    for (int i = 1; i < SESSION_LIST_COLUMNS; ++i)
        widths[static_cast<size_t>(i)] = a * kShares[i - 1] / 775;
    return widths;
}
