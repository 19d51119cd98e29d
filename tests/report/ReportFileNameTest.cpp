// The report file's name from the typed name, with the ANSI code page of the machine
// passed in: Windows-1252 (Western European), where the superscript digits are one byte
// each, and a code page where those bytes are no superscript digits.
#include "report/ReportFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Windows-1252 for the bytes the names below hold: ASCII and the superscript digits.
std::u16string ReadWindows1252(std::string_view bytes) {
    std::u16string text;
    for (char ch : bytes)
        text += static_cast<char16_t>(static_cast<unsigned char>(ch));
    return text;
}

// A code page that reads every byte from 0x80 on as another character.
std::u16string ReadOtherCodePage(std::string_view bytes) {
    std::u16string text;
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        text += byte < 0x80 ? static_cast<char16_t>(byte) : static_cast<char16_t>(0x0400 + byte);
    }
    return text;
}

struct Case {
    const char* typed;
    const char* extension;
    const char* file;
};

void ExpectNames(std::initializer_list<Case> cases, AnsiToUtf16 readAnsi) {
    for (const Case& c : cases)
        EXPECT_EQ(SafeReportFileName(c.typed, c.extension, readAnsi), c.file) << "typed \"" << c.typed << "\"";
}

TEST(ReportFileName, ADeviceNameGetsAnUnderscoreAfterIt) {
    ExpectNames({{"NUL", ".txt", "NUL_.txt"},
                 {"COM1", "", "COM1_"},
                 {"aux", ".csv", "aux_.csv"},
                 {"CON", ".html", "CON_.html"},
                 {"pRn", "", "pRn_"},
                 {"Lpt9", ".txt", "Lpt9_.txt"},
                 {"CONIN$", "", "CONIN$_"},
                 {"conout$", ".txt", "conout$_.txt"},
                 // Windows reads the device name before the spaces that end it.
                 {"com5 ", ".txt", "com5_ .txt"},
                 {"NUL ", "", "NUL_"},
                 {"nul.txt", ".txt", "nul_txt.txt"},
                 // A dot after a device name becomes "_", which leaves no device name.
                 {"AUX..", "", "AUX__"}},
                ReadWindows1252);
}

TEST(ReportFileName, NamesCloseToADevicesAreFilesAsTheyAre) {
    ExpectNames({{"COM0", "", "COM0"},
                 {"LPT10", "", "LPT10"},
                 {"NULL", "", "NULL"},
                 {"CONSOLE", ".txt", "CONSOLE.txt"},
                 {"", ".txt", ".txt"},
                 {"CON1234567890123456", "", "CON1234567890123456"}},
                ReadWindows1252);
}

TEST(ReportFileName, TheFirstDotForbiddenCharactersAndTheDroppedEndBecomeUnderscores) {
    ExpectNames({{"report.v2.", "", "report_v2_"},
                 {"report  ", "", "report__"},
                 {"a. .", "", "a___"},
                 {"spaced ", ".txt", "spaced .txt"},
                 {"a.b..", ".html", "a_b...html"},
                 {"a\\b/c:d*e?f\"g<h>i|j", ".txt", "a_b_c_d_e_f_g_h_i_j.txt"},
                 {"tab\there\x01", "", "tab_here_"},
                 {"caf\xE9", ".csv", "caf\xE9.csv"}},
                ReadWindows1252);
}

// COM and LPT with a superscript digit are devices where the code page spells the digit.
TEST(ReportFileName, ASuperscriptPortNumberIsADeviceWhereTheCodePageReadsIt) {
    ExpectNames({{"COM\xB9", "", "COM\xB9_"}, {"COM\xB2", ".txt", "COM\xB2_.txt"}, {"lpt\xB3", "", "lpt\xB3_"}},
                ReadWindows1252);
    ExpectNames({{"COM\xB9", "", "COM\xB9"}, {"lpt\xB3", ".txt", "lpt\xB3.txt"}}, ReadOtherCodePage);
    // A code page that cannot read the bytes reads no device.
    ExpectNames({{"NUL", "", "NUL"}}, [](std::string_view) { return std::u16string(); });
}

}  // namespace
