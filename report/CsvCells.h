// The cells of the history's CSV documents as the user's spreadsheet reads them: its list
// separator between cells and its decimal symbol in numbers (RFC 4180 otherwise: a cell
// holding the separator, a quote or a line break is quoted, its quotes doubled; CRLF line
// ends). Portable: the separator and the decimal symbol are passed in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace csv {

// A UTF-8 document starts with it, so that a spreadsheet opened on it reads UTF-8.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Style {
    std::string separator = ",";
    std::string decimal = ".";
};
// The style of the user's list separator and decimal symbol. A spreadsheet cannot tell
// cells from decimals when the two are equal (a setting seen rarely, but possible), nor
// cells apart without a separator: then the cells are separated by ';' (by ',' where the
// decimal symbol is ';'). No decimal symbol is taken as '.'.
Style StyleOf(std::string_view separator, std::string_view decimal);

// A text: a card value, a name, a localized text. One that a spreadsheet would take for
// a formula gets an apostrophe in front.
std::string TextCell(std::string_view value, const Style& style);
// A number written with '.' as its decimal point ("-12.5"), with the style's decimal
// symbol; it stays a number (never marked, quoted only where the style leaves no choice).
std::string NumberCell(std::string_view value, const Style& style);
// The cells, each written already, joined by the separator, then CRLF.
std::string Line(const std::vector<std::string>& cells, const Style& style);

}  // namespace csv
