// Column widths of the session list for a given client width.
#pragma once

#include <array>

constexpr int SESSION_LIST_COLUMNS = 8;

// The width shared by columns 1 to 7: w x 0.94527364 - 20, truncated toward zero.
int SessionListSharedWidth(int nClientWidth);
// Width of every column in pixels; 0 or negative for a very narrow list.
std::array<int, SESSION_LIST_COLUMNS> SessionListColumnWidths(int nClientWidth);
