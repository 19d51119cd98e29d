// Whole documents: each case is compared byte for byte with its file under golden/.
// With REPORT_UPDATE_GOLDEN=1 in the environment the files are rewritten instead.
#include "tests/support/ReportFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

using namespace report;
using namespace report_test;

namespace {

struct GoldenCase {
    const char* file;
    int format;
    ReportContent (*content)();
};

const GoldenCase kGoldenCases[] = {
    // An open session on channel A alone, no clinic information, no notes.
    {"open_session_channel_a.txt", RF_TEXT, [] { return OpenSession(kChannelA); }},
    // A script session with every entry, in both plain layouts.
    {"script_session.txt", RF_TEXT, [] { return WithEntries(ScriptSession(kChannelA | kChannelB)); }},
    {"script_session.csv", RF_CSV, [] { return WithEntries(ScriptSession(kChannelA | kChannelB)); }},
    // Nothing chosen in the export dialog: no sequence and no results.
    {"no_format.txt", RF_NONE, [] { return WithEntries(ScriptSession(kChannelA | kChannelB)); }},
    {"clinic_two_lines.html", RF_HTML,
     [] {
         ReportContent c = ScriptSession(kChannelA | kChannelB);
         c.clinicInfo = "Riverside Clinic\r\nPelvic Health Unit";
         return c;
     }},
    {"notes_two_lines.html", RF_HTML,
     [] {
         ReportContent c = OpenSession(kChannelA | kChannelB);
         c.notes = "Good progress.\r\nContinue home exercises.";
         return c;
     }},
    {"channel_b_only.html", RF_HTML, [] { return ScriptSession(kChannelB); }},
    // Commas and quotes in cells and in typed lines.
    {"comma_and_quote.csv", RF_CSV,
     [] {
         ReportContent c = OpenSession(kChannelA, "Open, free");
         c.clientName = "Smith, Jo \"JJ\"";
         c.clinicInfo = "Riverside Clinic, Unit 2\r\nTel. 555 0100";
         c.sessionDescription = "Review, \"week 3\"";
         c.notes = "Left weaker, right fine.\r\nRe-test \"slow\" contractions";
         return c;
     }},
    // Markup in a card cell and in every typed entry.
    {"markup_in_values.html", RF_HTML,
     [] {
         ReportContent c = OpenSession(kChannelA, "<script>alert(1)</script>");
         c.clientName = "Smith & Jones <JJ>";
         c.clinicInfo = "A&B \"Clinic\"\r\n<Unit 2>";
         c.sessionDescription = "Review & <b>";
         c.notes = "x < y & \"z\"\r\n> done";
         return c;
     }},
};

// Names the case by its file in test listings and failures.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.file; }

std::string GoldenPath(const char* file) { return std::string(REPORT_GOLDEN_DIR) + "/" + file; }

bool UpdatingGoldens() {
    const char* value = std::getenv("REPORT_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

class ReportGolden : public testing::TestWithParam<GoldenCase> {};

TEST_P(ReportGolden, DocumentMatchesItsFile) {
    const GoldenCase& param = GetParam();
    const std::string actual = BuildDocument(param.format, EnglishTexts(), param.content());
    const std::string path = GoldenPath(param.file);
    if (UpdatingGoldens()) {
        std::ofstream(path, std::ios::binary) << actual;
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << path;
    const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(Visible(actual), Visible(expected)) << path;
}

std::string CaseName(const testing::TestParamInfo<GoldenCase>& info) {
    std::string name = info.param.file;
    for (char& ch : name) {
        if (ch == '.')
            ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Documents, ReportGolden, testing::ValuesIn(kGoldenCases), CaseName);

TEST(ReportDocument, AFormatOutsideTheListIsWrittenLikeNoFormat) {
    const ReportContent c = WithEntries(ScriptSession(kChannelA | kChannelB));
    const std::string reduced = BuildDocument(RF_NONE, EnglishTexts(), c);
    for (int format : {-2, 3, 5, 1000}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(BuildDocument(format, EnglishTexts(), c), reduced);
    }
}

// Text and CSV put the same pieces in the same order: with no comma or quote anywhere and
// the text fragments in the CSV members, the two documents are the same bytes.
TEST(ReportDocument, CsvIsTheTextLayoutWhenNothingNeedsQuoting) {
    for (ReportContent c : {WithEntries(ScriptSession(kChannelA | kChannelB)), OpenSession(kChannelB)}) {
        c.sequenceCsv = c.sequenceText;
        c.channelACsv = c.channelAText;
        c.channelBCsv = c.channelBText;
        EXPECT_EQ(Visible(BuildDocument(RF_CSV, EnglishTexts(), c)), Visible(BuildDocument(RF_TEXT, EnglishTexts(), c)));
    }
}

// The sequence piece is written, or left out, by the text fragment alone in every layout.
TEST(ReportDocument, TheSequenceIsWrittenWhenItsTextFragmentHoldsIt) {
    const std::string marker = "<SEQUENCE>";
    for (int format : {RF_CSV, RF_HTML}) {
        for (bool withText : {true, false}) {
            SCOPED_TRACE(testing::Message() << "format " << format << (withText ? " with" : " without") << " text");
            ReportContent c = ScriptSession(kChannelA);
            c.sequenceCsv = marker;
            c.sequenceHtml = marker;
            if (!withText)
                c.sequenceText.clear();
            EXPECT_EQ(BuildDocument(format, EnglishTexts(), c).find(marker) != std::string::npos, withText);
        }
    }
}

}  // namespace
