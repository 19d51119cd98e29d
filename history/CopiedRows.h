// The history's rows as the clipboard takes them, for a spreadsheet or a letter: portable.
#pragma once

#include "history/HistoryTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace history {

// The headings' row, then each of rows (indexes into table.rows) in their order, each cell
// as CellText shows it, tab-separated, every row ended by CRLF. A tab or a line break inside
// a cell (a remembered client name may hold one) becomes a space, so that every cell stays
// in its column and every row on its line.
std::string TabSeparatedRows(const HistoryTable& table, const std::vector<std::uint32_t>& rows,
                             const std::vector<std::string>& headings);

}  // namespace history
