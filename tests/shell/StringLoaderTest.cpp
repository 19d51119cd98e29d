#include "shell/ShellTest.h"

#include "res/resource.h"

TEST_F(ShellTest, WithoutAModuleTextsComeFromTheProgramsOwnTable) {
    InstalledLanguages languages;
    ChooseInterfaceLanguage();
    EXPECT_TRUE(LoadLanguageModule());
    EXPECT_EQ(g_hLangModule, nullptr);
    EXPECT_STREQ(LoadLangString(IDS_OPEN_FILE), "OPEN COMPACT FLASH FILE");
}

TEST_F(ShellTest, ALoadedModuleGivesItsTextsAndTheResourceHandleIsPutBack) {
    InstalledLanguages languages{1};
    ChooseInterfaceLanguage();
    ASSERT_TRUE(LoadLanguageModule());
    ASSERT_NE(g_hLangModule, nullptr);
    const std::string french = ModuleText(1, IDS_OPEN_FILE);
    EXPECT_FALSE(french.empty());
    EXPECT_NE(french, "OPEN COMPACT FLASH FILE");
    EXPECT_EQ(LoadLangString(IDS_OPEN_FILE).str(), french);
    EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleA(nullptr));
}

TEST_F(ShellTest, AnIdMissingFromTheModuleShowsEmptyWithoutFallingBackToEnglish) {
    InstalledLanguages languages;
    languages.InstallFile(1, TestProgramFolder() + "fixtures\\partial_lang_module.dll");
    ChooseInterfaceLanguage();
    LoadLanguageModule();
    EXPECT_STREQ(LoadLangString(IDS_EXIT), "SORTIE");
    EXPECT_STREQ(LoadLangString(IDS_FIND), "");
}

TEST_F(ShellTest, ADamagedModuleCountsAsNotInstalled) {
    InstalledLanguages languages{0};
    languages.InstallBytes(5, std::string("MZ\x90\0this is not a library", 28));
    ChooseInterfaceLanguage();
    EXPECT_FALSE(g_bLangAvailable[5]);
    EXPECT_FALSE(g_bSeveralLangModules);
    EXPECT_EQ(g_nLangIndex, 0);
}

TEST_F(ShellTest, AChosenModuleThatCannotLoadLeavesTheEnglishTexts) {
    InstalledLanguages languages{2, 5};
    WhenDialogShows([](HWND hDlg) { PressButton(hDlg, IDCANCEL); });
    ChooseInterfaceLanguage();  // closed without a choice: index 0, whose module is absent
    EXPECT_FALSE(LoadLanguageModule());
    EXPECT_EQ(g_hLangModule, nullptr);
    EXPECT_STREQ(LoadLangString(IDS_EXIT), "EXIT");
}
