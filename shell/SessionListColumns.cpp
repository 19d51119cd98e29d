#include "shell/SessionListColumns.h"

#include <bit>
#include <cstddef>

namespace {
constexpr std::int32_t kNumberColumnWidth = 20;

// The first column kNumberColumnWidth wide, each other one its share of w out of nDivisor.
template <std::size_t N>
std::array<std::int32_t, N> ShareOut(std::int32_t w, const std::int32_t (&shares)[N - 1], std::int32_t nDivisor) {
    std::array<std::int32_t, N> widths{kNumberColumnWidth};
    for (std::size_t i = 1; i < N; ++i)
        widths[i] = w * shares[i - 1] / nDivisor;
    return widths;
}
}  // namespace

std::int32_t SessionListSharedWidth(std::int32_t nClientWidth) {
    // The single-precision value nearest to 190/201, widened to double for the arithmetic.
    const float fShare = std::bit_cast<float>(std::uint32_t{0x3F71FD74});
    return static_cast<std::int32_t>(static_cast<double>(nClientWidth) * static_cast<double>(fShare) - 20.0);
}

std::array<std::int32_t, SESSION_LIST_COLUMNS> SessionListColumnWidths(std::int32_t nClientWidth) {
    // Columns 1 to 7 divide the shared width in these proportions (adding up to 775).
    constexpr std::int32_t kShares[SESSION_LIST_COLUMNS - 1] = {160, 80, 50, 40, 150, 200, 95};
    return ShareOut<SESSION_LIST_COLUMNS>(SessionListSharedWidth(nClientWidth), kShares, 775);
}

std::array<std::int32_t, SCRIPT_LIST_COLUMNS> ScriptListColumnWidths(std::int32_t nSharedWidth) {
    constexpr std::int32_t kShares[SCRIPT_LIST_COLUMNS - 1] = {120, 80, 80};
    return ShareOut<SCRIPT_LIST_COLUMNS>(nSharedWidth, kShares, 280);
}

std::array<std::int32_t, CHANNEL_LIST_COLUMNS> ChannelListColumnWidths(std::int32_t nSharedWidth) {
    constexpr std::int32_t kShares[CHANNEL_LIST_COLUMNS - 1] = {110, 44, 44, 44, 46};
    return ShareOut<CHANNEL_LIST_COLUMNS>(nSharedWidth, kShares, 288);
}
