// Every language module against the English one, read from the built modules as the
// program maps them: a translator's slip has to show here, not as an empty control or
// as a format that takes the wrong argument.
#include "tests/lang/LanguageParams.h"
#include "tests/lang/ModuleStrings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
class StringTableTest : public ::testing::TestWithParam<LanguageParam> {
protected:
    MappedModule english{0};
    MappedModule module{GetParam().index};
    const std::vector<UINT> englishIds = StringTableIds(english.handle());
};
}  // namespace

TEST_P(StringTableTest, HoldsATextForEveryEnglishIdAndNoOtherIds) {
    ASSERT_FALSE(englishIds.empty()) << "the English table was not read";
    for (UINT id : englishIds)
        EXPECT_FALSE(TableText(module.handle(), id).empty()) << "no text for id " << id;
    for (UINT id : StringTableIds(module.handle()))
        EXPECT_TRUE(std::binary_search(englishIds.begin(), englishIds.end(), id)) << "id " << id << " is not English";
}

TEST_P(StringTableTest, KeepsTheEnglishConversionsInTheirOrder) {
    for (UINT id : englishIds) {
        const std::wstring text = TableText(module.handle(), id);
        EXPECT_EQ(PrintfConversions(text), PrintfConversions(TableText(english.handle(), id)))
            << "id " << id << ": " << Utf8(text);
    }
}

// The program reads its texts in the ANSI code page, Windows-1252 for these languages:
// a character outside it would show as "?", as would a byte the UTF-8 source got wrong.
TEST_P(StringTableTest, WritesEveryTextInWindows1252) {
    for (UINT id : englishIds) {
        const std::wstring text = TableText(module.handle(), id);
        BOOL bLost = FALSE;
        ::WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, &bLost);
        EXPECT_FALSE(bLost) << "id " << id << ": " << Utf8(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, StringTableTest, ::testing::ValuesIn(kLanguageParams), LanguageParamName);

TEST(PrintfConversions, ReadsEachConversionAsPrintfWould) {
    using V = std::vector<std::string>;
    const struct { const wchar_t* text; V conversions; } cases[] = {
        {L"Memory: %2.2f%% used (%1.1f hours left)", V{"%2.2f", "%%", "%1.1f"}},
        {L"Mémoire : %2.2f %% utilisée", V{"%2.2f", "%%"}},
        {L"52 % utilisée", V{"% u"}},  // a space is a flag: this reads an argument
        {L"Session #%d: %s ", V{"%d", "%s"}},
        {L"%-5ld|%lld|%I64d", V{"%-5ld", "%lld", "%I64d"}},
        {L"ends with %", V{"%"}},
        {L"no conversion", V{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintfConversions(c.text), c.conversions) << Utf8(c.text);
}

// The ids read from the table's blocks are exactly those the system's loader finds.
TEST(StringTableIds, AreTheIdsLoadStringFinds) {
    MappedModule english(0);
    std::vector<UINT> found;
    for (UINT id = 0; id <= 0xFFFF; ++id) {
        if (!TableText(english.handle(), id).empty())
            found.push_back(id);
    }
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(StringTableIds(english.handle()), found);
}
