#include "history/CopiedRows.h"

namespace history {
namespace {
void AppendCell(std::string& text, const std::string& cell) {
    for (const char c : cell)
        text += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
}

void AppendRow(std::string& text, const std::vector<std::string>& cells) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0)
            text += '\t';
        AppendCell(text, cells[c]);
    }
    text += "\r\n";
}
}  // namespace

std::string TabSeparatedRows(const HistoryTable& table, const std::vector<std::uint32_t>& rows,
                             const std::vector<std::string>& headings) {
    std::string text;
    AppendRow(text, headings);
    std::vector<std::string> cells(kHistoryColumns);
    for (const std::uint32_t r : rows) {
        for (std::size_t c = 0; c < kHistoryColumns; ++c)
            cells[c] = CellText(table, table.rows[r], static_cast<HistoryColumn>(c));
        AppendRow(text, cells);
    }
    return text;
}

}  // namespace history
