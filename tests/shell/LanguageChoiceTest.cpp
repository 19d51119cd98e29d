/*
 * Checks how ChooseInterfaceLanguage settles the language at start-up from the installed modules
 * and the stored index. Each table row sets up modules, a stored value and, where a dialog is
 * expected, an action for it; after the call the globals and the store are compared with the row.
 * A single module wins over whatever is stored, several need a stored index that names one of
 * them, and otherwise the dialog decides.
 */
#include "res/resource.h"
#include "tests/support/ShellTest.h"

#include <algorithm>
#include <vector>

namespace {
// How a case stores its value. A whole DWORD is what the program writes; Wine drops a
// write of the data already stored, so a kept whole DWORD looks the same written or not.
// One byte reads as the same index, and only a write-back makes it a whole DWORD.
enum class StoredAs { Dword, OneByte };

struct ChoiceCase {
    const char* name;
    std::vector<int> installed;
    std::optional<int> stored;
    const char* pick;  // the language picked in the start-up dialog; "" closes it; null: no dialog expected
    // Expected in g_nLangIndex and in the store alike. -1 means no module at all; closing the
    // dialog gives 0 even where English is not installed.
    int expected;
    StoredAs storedAs = StoredAs::Dword;
};

const ChoiceCase kChoiceCases[] = {
    {"NoModule", {}, std::nullopt, nullptr, -1},
    {"OnlyFrench", {1}, std::nullopt, nullptr, 1},
    {"SeveralWithValidStoredChoice", {0, 2, 5}, 2, nullptr, 2},
    {"SeveralWithValidChoiceStoredInOneByte", {0, 2, 5}, 2, nullptr, 2, StoredAs::OneByte},
    {"OneModuleStoredChoiceNamesAnother", {1}, 5, nullptr, 1},
    {"SeveralStoredSeven", {0, 2}, 7, "Espa\xF1ol", 2},
    {"SeveralStoredMinusFive", {0, 2}, -5, "English", 0},
    {"SeveralStoredChoiceAbsent", {0, 2, 5}, 4, "Deutsch", 5},
    {"DialogClosedWithoutChoiceEnglishAbsent", {2, 5}, std::nullopt, "", 0},
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class LanguageChoiceTest : public ShellTest, public ::testing::WithParamInterface<ChoiceCase> {
protected:
    static void StoreLanguageIndexInOneByte(int n) {
        const BYTE value = static_cast<BYTE>(n);
        const std::string key = ProfileKey() + "\\Language";
        ASSERT_EQ(::RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "LanguageIndex", REG_DWORD, &value, sizeof value),
                  ERROR_SUCCESS);
        // Both reads are needed: the profile call gets n from the single byte, while
        // StoredLanguageIndex sees no whole DWORD. Without the second, the case could pass with
        // nothing written back.
        ASSERT_EQ(static_cast<int>(AfxGetApp()->GetProfileInt("Language", "LanguageIndex", -1)), n);
        ASSERT_EQ(StoredLanguageIndex(), std::nullopt);
    }
};
}  // namespace

TEST_P(LanguageChoiceTest, SettlesAndStoresTheIndex) {
    const ChoiceCase& c = GetParam();
    InstalledLanguages languages;
    for (int i : c.installed)
        languages.Install(i);
    if (c.stored && c.storedAs == StoredAs::OneByte)
        ASSERT_NO_FATAL_FAILURE(StoreLanguageIndexInOneByte(*c.stored));
    else if (c.stored)
        StoreLanguageIndex(*c.stored);
    // The action must be in place before ChooseInterfaceLanguage, because the dialog opens inside
    // that call.
    if (c.pick) {
        WhenDialogShows([&](HWND hDlg) {
            if (*c.pick) {
                SelectComboText(hDlg, IDC_LANGUAGE_COMBO, c.pick);
                PressButton(hDlg, IDOK);
            } else {
                PressButton(hDlg, IDCANCEL);
            }
        }, "Quillmark Ltd");
    }

    ChooseInterfaceLanguage();

    EXPECT_EQ(DialogActionRan(), c.pick != nullptr);
    EXPECT_EQ(g_nLangIndex, c.expected);
    // With no module the store must hold -1 itself; a missing value would be nullopt and fail.
    EXPECT_EQ(StoredLanguageIndex(), c.expected);
    EXPECT_EQ(g_bNoLangModule, c.installed.empty());
    EXPECT_EQ(g_bSeveralLangModules, c.installed.size() > 1);
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        EXPECT_EQ(g_bLangAvailable[i], std::count(c.installed.begin(), c.installed.end(), i) == 1) << i;
}

INSTANTIATE_TEST_SUITE_P(StartUp, LanguageChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ShellTest, StartUpDialogListsTheInstalledLanguagesWithTheFirstSelected) {
    InstalledLanguages languages{2, 3, 5};
    std::vector<std::string> entries;
    // Neither a list position nor CB_ERR (-1), so an action that did not run cannot pass for a
    // selection.
    int selected = -2;
    WhenDialogShows([&](HWND hDlg) {
        entries = ComboEntries(hDlg, IDC_LANGUAGE_COMBO);
        selected = ComboSelection(hDlg, IDC_LANGUAGE_COMBO);
        PressButton(hDlg, IDOK);
    });
    ChooseInterfaceLanguage();
    EXPECT_EQ(entries, (std::vector<std::string>{"Espa\xF1ol", "Portuguese", "Deutsch"}));
    EXPECT_EQ(selected, 0);
    // Position 0 of this list is language 2, so OK has to turn the position into an index.
    EXPECT_EQ(g_nLangIndex, 2);
}
