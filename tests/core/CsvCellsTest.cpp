// The history's CSV cells in the user's list separator and decimal symbol.
#include "report/CsvCells.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using csv::Style;

// Whether a text is quoted depends on the style as well as the text: "Knee, left" needs quotes
// where the comma separates and none where the semicolon does.
TEST(CsvCells, TextsAreQuotedWhereTheyHoldTheSeparatorAQuoteOrALineBreakNumbersTakeTheDecimal) {
    // The third style separates with an apostrophe, which makes an ordinary French word such as
    // l'épaule need quotes.
    const Style english{",", "."}, french{";", ","}, swiss{"'", "."};
    const struct {
        Style style;
        const char* value;
        bool number;
        const char* cell;
    } cases[] = {
        {english, "Knee, left", false, "\"Knee, left\""},
        {french, "Knee, left", false, "Knee, left"},
        {french, "Knee; left", false, "\"Knee; left\""},
        {french, "Say \"hi\"", false, "\"Say \"\"hi\"\"\""},
        {french, "two\r\nlines", false, "\"two\r\nlines\""},
        {french, "=1+2", false, "'=1+2"},  // a formula stays a text
        {french, "-5", false, "'-5"},
        {swiss, "l'\xC3\xA9paule", false, "\"l'\xC3\xA9paule\""},
        {english, "", false, ""},
        {english, "-12.5", true, "-12.5"},  // a number is never marked
        {french, "-12.5", true, "-12,5"},
        {french, "07", true, "07"},
        {french, "", true, ""},
        {Style{";", "\xC2\xB7"}, "3.5", true, "3\xC2\xB7" "5"},  // a decimal symbol of several bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " with '" + c.style.separator + "' and '" + c.style.decimal + "'");
        // The flag picks the function, and the sign shows why it matters: -5 as a text gets a
        // leading apostrophe, -12.5 as a number only has its decimal symbol replaced.
        EXPECT_EQ(c.number ? csv::NumberCell(c.value, c.style) : csv::TextCell(c.value, c.style), c.cell);
    }
    // Line joins finished cells: the empty one keeps its place between two separators, and 1,5 is
    // not quoted again.
    EXPECT_EQ(csv::Line({"a", "", "1,5"}, french), "a;;1,5\r\n");
}

// The decimal symbol is kept and the separator gives way: two commas become semicolon and comma,
// two semicolons become comma and semicolon. Only an empty decimal symbol is replaced, by a point.
TEST(CsvCells, ASeparatorEqualToTheDecimalSymbolOrNoneFallsBackToOneThatDiffers) {
    const struct {
        const char* separator;
        const char* decimal;
        const char* styleSeparator;
        const char* styleDecimal;
    } cases[] = {
        {",", ".", ",", "."}, {";", ",", ";", ","}, {",", ",", ";", ","}, {".", ".", ";", "."},
        {";", ";", ",", ";"}, {"", ",", ";", ","},  {",", "", ",", "."},  {"\t", ",", "\t", ","},
    };
    for (const auto& c : cases) {
        const Style style = csv::StyleOf(c.separator, c.decimal);
        EXPECT_EQ(style.separator, c.styleSeparator) << c.separator << " " << c.decimal;
        EXPECT_EQ(style.decimal, c.styleDecimal) << c.separator << " " << c.decimal;
    }
}

}  // namespace
