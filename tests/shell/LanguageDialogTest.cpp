/*
 * Checks that the language dialog survives a combo box that refuses one of its entries. Three
 * modules are installed, one name is made to fail, and the dialog is run with an action that reads
 * the list and picks another language. The pick must still give that language's own index, and the
 * icon handle held by the dialog must be unchanged.
 */
#include "res/resource.h"
#include "shell/LanguageDlg.h"
#include "tests/support/ComboAddFailure.h"
#include "tests/support/ShellTest.h"

#include <vector>

namespace {
struct FailedAddCase {
    const char* name;
    int refused;     // the language whose entry the combo box refuses
    LRESULT result;  // how it refuses
    const char* pick;
    int expected;
};

// English, Spanish and German are installed. A refusal returns a negative position: the
// dialog's m_hIcon lies just below its table of positions.
const FailedAddCase kFailedAddCases[] = {
    {"FirstOutOfSpace", 0, CB_ERRSPACE, "Espa\xF1ol", 2},
    {"MiddleOutOfSpacePickFirst", 2, CB_ERRSPACE, "English", 0},
    {"MiddleOutOfSpacePickLast", 2, CB_ERRSPACE, "Deutsch", 5},
    {"LastRefusedPickSecond", 5, CB_ERR, "Espa\xF1ol", 2},
};

void PrintTo(const FailedAddCase& c, std::ostream* os) { *os << c.name; }

class LanguageDialogTest : public ShellTest, public ::testing::WithParamInterface<FailedAddCase> {};
}  // namespace

TEST_P(LanguageDialogTest, ALanguageTheComboRefusesIsLeftOutAndTheOthersKeepTheirIndexes) {
    const FailedAddCase& c = GetParam();
    InstalledLanguages languages{0, 2, 5};
    // A stored index that names an installed module keeps ChooseInterfaceLanguage from opening a
    // dialog of its own.
    StoreLanguageIndex(0);
    ChooseInterfaceLanguage();
    std::vector<std::string> expectedEntries;
    for (int i : {0, 2, 5}) {
        if (i != c.refused)
            expectedEntries.emplace_back(g_szLangName[i]);
    }

    CLanguageDlg dlg;
    const HICON hIcon = dlg.m_hIcon;
    ASSERT_NE(hIcon, nullptr);
    std::vector<std::string> entries;
    WhenDialogShows([&](HWND hDlg) {
        entries = ComboEntries(hDlg, IDC_LANGUAGE_COMBO);
        SelectComboText(hDlg, IDC_LANGUAGE_COMBO, c.pick);
        PressButton(hDlg, IDOK);
    });
    // Set up only now, so that the refusal meets the dialog under test.
    ComboAddFailure failure(g_szLangName[c.refused], c.result);
    dlg.DoModal();

    ASSERT_TRUE(DialogActionRan());
    EXPECT_EQ(failure.refused(), 1);
    EXPECT_EQ(entries, expectedEntries);
    // With Spanish refused, Deutsch moves up to position 1 but must still give index 5, not 2.
    EXPECT_EQ(dlg.m_nLangIndex, c.expected);
    EXPECT_EQ(dlg.m_hIcon, hIcon);
}

INSTANTIATE_TEST_SUITE_P(FailedAdd, LanguageDialogTest, ::testing::ValuesIn(kFailedAddCases),
                         [](const auto& param) { return std::string(param.param.name); });
