// The keyboard mnemonics of the windows that have them, in every language: each label and
// button shows exactly one, no two of a window share one, and a label comes just before
// the control it names in the tab order (its mnemonic moves there). The list's menu in
// the session history is held to the same.
#include "archive/ArchiveProgressDlg.h"
#include "history/HistoryDlg.h"
#include "history/ReportNotesDlg.h"
#include "res/resource.h"
#include "shell/SafeFormat.h"
#include "tests/lang/LanguageParams.h"
#include "tests/lang/ModuleStrings.h"
#include "tests/support/ShellTest.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A window with mnemonics: its name and how it is made (created over no owner).
const struct {
    const char* name;
    std::function<std::unique_ptr<CDialog>()> make;
} kWindows[] = {
    {"session history", [] { return std::make_unique<CHistoryDlg>(HistorySources{}); }},
    {"archive progress",
     [] { return std::make_unique<CArchiveProgressDlg>([](const msf::ArchiveProgress&) { return msf::ArchiveResult{}; }); }},
    {"progress report notes", [] { return std::make_unique<CReportNotesDlg>(CString("AB 05"), nullptr); }},
};

// The character after the one '&' of a text that is no "&&"; 0 where there is none, or
// more than one.
char Mnemonic(const std::string& text) {
    char mnemonic = 0;
    int nFound = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&') {
            mnemonic = text[i + 1];
            ++nFound;
        }
        ++i;
    }
    return nFound == 1 ? mnemonic : 0;
}

std::string ClassOf(HWND hWnd) {
    char name[64] = "";
    ::GetClassNameA(hWnd, name, sizeof name);
    return name;
}

// A static that shows a text as it is (SS_NOPREFIX) is no label.
bool IsLabel(HWND hWnd) {
    const LONG style = ::GetWindowLongA(hWnd, GWL_STYLE);
    return ClassOf(hWnd) == "Static" && (style & SS_TYPEMASK) <= SS_RIGHT && !(style & SS_NOPREFIX);
}

class MnemonicsTest : public ShellTest, public ::testing::WithParamInterface<LanguageParam> {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StoreLanguageIndex(GetParam().index);
        ChooseInterfaceLanguage();
    }
    // Each text's mnemonic; what is wrong with them, one line each, in failures.
    void Check(const std::string& where, const std::vector<std::string>& texts) {
        std::map<char, std::string> taken;
        for (const std::string& text : texts) {
            const char mnemonic = Mnemonic(text);
            if (!mnemonic) {
                failures += "\n  " + where + ": \"" + AnsiToUtf8(text) + "\" has no single mnemonic";
                continue;
            }
            char upper[2] = {mnemonic, 0};
            ::CharUpperA(upper);
            if (!taken.emplace(upper[0], text).second)
                failures += "\n  " + where + ": \"" + AnsiToUtf8(text) + "\" and \"" + AnsiToUtf8(taken[upper[0]]) +
                            "\" share one mnemonic";
        }
    }

    InstalledLanguages languages{0, 1, 2, 3, 4, 5};
    std::string failures;
};

TEST_P(MnemonicsTest, EveryLabelAndButtonHasItsOwn) {
    for (const auto& window : kWindows) {
        SCOPED_TRACE(window.name);
        const std::unique_ptr<CDialog> dlg = window.make();
        ASSERT_TRUE(dlg->Create());
        std::vector<std::string> texts;
        for (HWND hChild = ::GetWindow(dlg->m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            if (!IsLabel(hChild) && ClassOf(hChild) != "Button")
                continue;
            char text[256] = "";
            ::GetWindowTextA(hChild, text, sizeof text);
            texts.push_back(text);
            HWND hNext = ::GetWindow(hChild, GW_HWNDNEXT);
            if (IsLabel(hChild) && !(hNext && (::GetWindowLongA(hNext, GWL_STYLE) & WS_TABSTOP)))
                failures += std::string("\n  ") + window.name + ": \"" + AnsiToUtf8(text) + "\" names no control after it";
        }
        EXPECT_FALSE(texts.empty());
        Check(window.name, texts);
    }
    Check("session list's menu", {LoadLangString(IDS_HISTORY_EXPORT_REPORT_ITEM).str(), LoadLangString(IDS_HISTORY_COPY_ITEM).str()});
    EXPECT_TRUE(failures.empty()) << failures;
}

INSTANTIATE_TEST_SUITE_P(Languages, MnemonicsTest, ::testing::ValuesIn(kLanguageParams), LanguageParamName);

}  // namespace
