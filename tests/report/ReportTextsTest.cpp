// The report layouts' texts as the window code loads them from the language.
#include "tests/support/ReportFixtures.h"

#include "report/ReportTexts.h"
#include "shell/Language.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace report;
using namespace report_test;

namespace {

// Without a language module the texts come from the program's own English table.
TEST(ReportTexts, EachTextComesFromItsStringId) {
    // A language module left loaded by another test would replace the English texts and make the
    // comparisons meaningless, so the test stops here.
    ASSERT_EQ(g_hLangModule, nullptr);
    const ReportTexts loaded = LoadReportTexts();
    const ReportTexts english = EnglishTexts();
    // A pointer to member lets one loop read the same field from both objects. A loader that
    // stored the text for max in min would show up as a mismatch in both fields.
    const std::pair<const char*, std::string ReportTexts::*> fields[] = {
        {"dateTime", &ReportTexts::dateTime},       {"duration", &ReportTexts::duration},
        {"activity", &ReportTexts::activity},       {"min", &ReportTexts::min},
        {"max", &ReportTexts::max},                 {"mean", &ReportTexts::mean},
        {"sdev", &ReportTexts::sdev},               {"work", &ReportTexts::work},
        {"rest", &ReportTexts::rest},               {"channelA", &ReportTexts::channelA},
        {"channelB", &ReportTexts::channelB},       {"summaryNotes", &ReportTexts::summaryNotes},
        {"sequence", &ReportTexts::sequence},       {"description", &ReportTexts::description},
        {"sessionReport", &ReportTexts::sessionReport}, {"client", &ReportTexts::client},
        {"nameSignature", &ReportTexts::nameSignature}, {"results", &ReportTexts::results},
    };
    for (const auto& [name, field] : fields) {
        // The trace names the field in the failure message, and the loop goes on after a mismatch,
        // so one run reports them all.
        SCOPED_TRACE(name);
        EXPECT_EQ(loaded.*field, english.*field);
    }
}

}  // namespace
