/*
 * Checks where interface texts come from: the chosen language module, or the program's own table
 * when no module is loaded. ChooseInterfaceLanguage settles the index, LoadLanguageModule then
 * loads that module into g_hLangModule, and LoadLangString reads from what is loaded. Besides
 * complete modules the tests install a partial one, a damaged one and a library with code in it,
 * and see which files the program still holds.
 */
#include "res/resource.h"
#include "tests/fixtures/planted_module.h"
#include "tests/support/BuiltFiles.h"
#include "tests/support/ShellTest.h"

#include <cstdio>

namespace {
// Whether the planted library's DllMain ran in this process.
bool PlantedModuleRan() {
    char name[64];
    // The process id in the event's name keeps traces of other running test processes apart from
    // this one's.
    std::snprintf(name, sizeof name, PLANTED_MODULE_TRACE_FORMAT, ::GetCurrentProcessId());
    HANDLE h = ::OpenEventA(SYNCHRONIZE, FALSE, name);
    if (h)
        ::CloseHandle(h);
    // The event can be opened only if it already exists, so a handle is the proof. It was closed
    // above so that this check does not keep the trace alive itself.
    return h != nullptr;
}

struct ModuleTextCase {
    const char* name;
    int language;
    const char* openFile;  // IDS_OPEN_FILE as the module's string table has it
};

// The German literal is split after \xD6 because F is a hexadecimal digit and would otherwise be
// read as part of the escape.
const ModuleTextCase kModuleTexts[] = {
    {"English", 0, "OPEN COMPACT FLASH FILE"},        {"French", 1, "OUVRIR LE FICHIER COMPACT FLASH"},
    {"Spanish", 2, "ABRIR ARCHIVO COMPACT FLASH"},    {"Portuguese", 3, "ABRIR FICHEIRO COMPACT FLASH"},
    {"Italian", 4, "APRI FILE COMPACT FLASH"},        {"German", 5, "COMPACT-FLASH-DATEI \xD6" "FFNEN"},
};

void PrintTo(const ModuleTextCase& c, std::ostream* os) { *os << c.name; }

class ModuleTextTest : public ShellTest, public ::testing::WithParamInterface<ModuleTextCase> {};
}  // namespace

TEST_P(ModuleTextTest, EachModuleFoundInTheCurrentDirectoryGivesItsOwnTexts) {
    // With a single module installed, it is chosen without a dialog or a stored index.
    InstalledLanguages languages{GetParam().language};
    ChooseInterfaceLanguage();
    ASSERT_EQ(g_nLangIndex, GetParam().language);
    ASSERT_TRUE(LoadLanguageModule());
    EXPECT_STREQ(LoadLangString(IDS_OPEN_FILE), GetParam().openFile);
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleTextTest, ::testing::ValuesIn(kModuleTexts),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ShellTest, WithoutAModuleTextsComeFromTheProgramsOwnTable) {
    InstalledLanguages languages;
    ChooseInterfaceLanguage();
    // Having no module to load counts as success here, unlike a chosen module that is absent,
    // which gives false in a later test.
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
    // This check and the next make sure that the expected text is really there and really French;
    // otherwise the comparison after them would prove nothing.
    EXPECT_FALSE(french.empty());
    EXPECT_NE(french, "OPEN COMPACT FLASH FILE");
    EXPECT_EQ(LoadLangString(IDS_OPEN_FILE).str(), french);
    // The resource handle must be the program's own again, or later resource loads would look in
    // the language module.
    EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleA(nullptr));
}

TEST_F(ShellTest, AnIdMissingFromTheModuleShowsEmptyWithoutFallingBackToEnglish) {
    InstalledLanguages languages;
    languages.InstallFile(1, TestProgramFolder() + "fixtures\\partial_lang_module.dll");
    ChooseInterfaceLanguage();
    LoadLanguageModule();
    EXPECT_STREQ(LoadLangString(IDS_EXIT), "SORTIE");
    // The text is missing from the module, and the program's table, which serves when no module is
    // loaded, is not consulted for it.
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

TEST_F(ShellTest, ALibraryPlantedUnderAModulesNameIsReadForItsStringsAndRunsNoCode) {
    const std::string planted = TestProgramFolder() + "fixtures\\planted_lang_module.dll";
    InstalledLanguages languages{0};
    languages.InstallFile(5, planted);
    StoreLanguageIndex(5);
    ChooseInterfaceLanguage();
    EXPECT_TRUE(g_bLangAvailable[5]);
    EXPECT_EQ(g_nLangIndex, 5);
    ASSERT_TRUE(LoadLanguageModule());
    EXPECT_STREQ(LoadLangString(IDS_EXIT), "PLANTED EXIT");
    // Must come before the library is loaded as code below, since that load leaves the trace.
    EXPECT_FALSE(PlantedModuleRan());
    // The trace is real: the same library loaded as code leaves it.
    HMODULE hCode = ::LoadLibraryA(planted.c_str());
    ASSERT_NE(hCode, nullptr);
    EXPECT_TRUE(PlantedModuleRan());
    ::FreeLibrary(hCode);
}

// A mapped module's file cannot be removed, which shows what the program still holds.
TEST_F(ShellTest, OnlyTheModuleInUseStaysLoaded) {
    InstalledLanguages languages{0, 1, 5};
    StoreLanguageIndex(1);
    ChooseInterfaceLanguage();
    ASSERT_TRUE(LoadLanguageModule());
    // Asking deletes the file when it can be deleted, so a yes holds only once for each module.
    // Module 1 can be asked twice because the first attempt fails and leaves the file in place.
    auto removable = [&](int nIndex) { return ::DeleteFileA(languages.ModulePath(nIndex).c_str()) != FALSE; };
    EXPECT_TRUE(removable(0));   // probed, not chosen
    EXPECT_FALSE(removable(1));  // in use
    // Loading another module must release the one before it, which the second attempt on module 1
    // shows.
    ASSERT_TRUE(LoadLangLibrary(g_strLangModule[5]));
    EXPECT_TRUE(removable(1));   // replaced
    EXPECT_STREQ(LoadLangString(IDS_EXIT), "BEENDEN");
}
