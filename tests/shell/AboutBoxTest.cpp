/*
 * Checks what the About box shows and how it is opened. The tests choose the interface language
 * and load its module before creating a box, and a fake store supplies or refuses the version
 * number. The box is then judged by the texts of its windows. The last test goes through the main
 * window's system menu command instead of creating the box directly.
 */
#include "res/resource.h"
#include "shell/AboutDlg.h"
#include "tests/support/FakeSessionMgr.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ShellTest.h"

namespace {
// Makes a new box on each call, so the line reflects what the store answers at that moment.
// EXPECT_TRUE is used because ASSERT_TRUE cannot be used in a function that returns a value.
std::string ApiVersionLine() {
    CAboutDlg about;
    EXPECT_TRUE(about.Create());
    return WindowText(about.m_stApiVersion);
}
}  // namespace

TEST_F(ShellTest, TheAboutBoxShowsTheStoresPackedVersion) {
    InstalledLanguages languages{0};
    ChooseInterfaceLanguage();
    LoadLanguageModule();
    FakeSessionMgr store;
    store.Install();
    // The top byte is the major number, the next byte the minor, and the low 16 bits the last
    // part: 0x0A0B000C gives 10, 11 and 12. The all-ones value is negative as a long, yet its
    // parts must come out unsigned.
    const struct { long version; const char* line; } cases[] = {
        {0x01020003, "API Version: 1.2.3"},
        {0x0A0B000C, "API Version: 10.11.12"},
        {0, "API Version: 0.0.0"},
        {0x0001FFFF, "API Version: 0.1.65535"},
        {static_cast<long>(0xFFFFFFFF), "API Version: 255.255.65535"},
    };
    for (const auto& c : cases) {
        store.Answer(SLOT_GET_API_VERSION, c.version);
        EXPECT_EQ(ApiVersionLine(), c.line) << std::hex << c.version;
    }
}

TEST_F(ShellTest, TheAboutBoxLeavesOutTheVersionWhenTheStoreCannotGiveIt) {
    InstalledLanguages languages{0};
    ChooseInterfaceLanguage();
    LoadLanguageModule();
    EXPECT_EQ(ApiVersionLine(), "API Version:");  // no store connected
    FakeSessionMgr store;
    store.Install();
    store.Fail(SLOT_GET_API_VERSION, E_FAIL);
    EXPECT_EQ(ApiVersionLine(), "API Version:");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ShellTest, TheAboutBoxFollowsTheLanguageExceptTheApplicationVersion) {
    InstalledLanguages languages{0, 4};
    StoreLanguageIndex(4);
    ChooseInterfaceLanguage();
    LoadLanguageModule();
    CAboutDlg about;
    ASSERT_TRUE(about.Create());
    EXPECT_EQ(WindowText(about.m_hWnd), ModuleText(4, IDS_ABOUTBOX));
    // No store is installed in this test, so the line is the module's bare label with no number
    // after it.
    EXPECT_EQ(WindowText(about.m_stApiVersion), ModuleText(4, IDS_API_VERSION));
    bool found = false;
    ::EnumChildWindows(about.m_hWnd, [](HWND h, LPARAM p) -> BOOL {
        if (WindowText(h) == "Application Version 1.0")
            *reinterpret_cast<bool*>(p) = true;
        return TRUE;
    }, reinterpret_cast<LPARAM>(&found));
    EXPECT_TRUE(found);
}

TEST_F(ShellTest, SystemCommandsOfTheAboutItemOpenTheAboutBox) {
    InstalledLanguages languages{0};
    ChooseInterfaceLanguage();
    MainWindow w;
    // Windows uses the low four bits of a WM_SYSCOMMAND value itself, so 0x0013 and 0x001F must be
    // recognised as the item 0x0010.
    for (UINT command : {0x0010u, 0x0013u, 0x001Fu}) {
        std::string caption;
        WhenDialogShows([&](HWND hDlg) {
            caption = WindowText(hDlg);
            PressButton(hDlg, IDOK);
        }, "About Tenvora Orvexa Compact Flash Utility");
        w.dlg.SendMessage(WM_SYSCOMMAND, command, 0);
        EXPECT_TRUE(DialogActionRan()) << std::hex << command;
        CancelDialogAction();
    }
}
