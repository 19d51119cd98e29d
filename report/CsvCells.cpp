/*
 * Turns values into CSV cells and joins them into lines under one Style. StyleOf picks a separator
 * that differs from the decimal symbol, TextCell and NumberCell write and quote the cells, and
 * Line joins them as they are, so a raw value must pass through one of the two first.
 */
#include "report/CsvCells.h"

namespace csv {
namespace {

// A spreadsheet runs a text cell that begins with one of these as a formula, or takes it
// specially; an apostrophe in front keeps it the text it is.
bool StartsLikeAFormula(std::string_view value) {
    return !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos;
}

std::string Quoted(std::string cell, const Style& style) {
    // An empty separator would be found in every cell and quote them all; StyleOf gives none.
    if (cell.find(style.separator) == std::string::npos && cell.find_first_of("\"\r\n") == std::string::npos)
        return cell;
    std::string out = "\"";
    for (char ch : cell) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    return out + '"';
}

}  // namespace

Style StyleOf(std::string_view separator, std::string_view decimal) {
    const std::string_view point = decimal.empty() ? std::string_view(".") : decimal;
    const bool bUsable = !separator.empty() && separator != point;
    // With "," for both symbols, the separator becomes ";" and 12.5 is written 12,5.
    const std::string_view fallback = point == ";" ? std::string_view(",") : std::string_view(";");
    return Style{std::string(bUsable ? separator : fallback), std::string(point)};
}

std::string TextCell(std::string_view value, const Style& style) {
    std::string cell;
    // Marked before quoting, so that the apostrophe lands inside the quotes.
    if (StartsLikeAFormula(value))
        cell += '\'';
    cell += value;
    return Quoted(std::move(cell), style);
}

std::string NumberCell(std::string_view value, const Style& style) {
    std::string cell;
    for (char ch : value) {
        if (ch == '.')
            cell += style.decimal;
        else
            cell += ch;
    }
    return Quoted(std::move(cell), style);
}

std::string Line(const std::vector<std::string>& cells, const Style& style) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i != 0)
            line += style.separator;
        line += cells[i];
    }
    return line + "\r\n";
}

}  // namespace csv
