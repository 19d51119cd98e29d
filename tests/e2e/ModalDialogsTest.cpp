// Every dialog of the utility runs modal over its main window: the main window takes no
// clicks while one is up, so no command can start a second dialog or change the file
// under the one that is open.
#include "res/resource.h"
#include "tests/e2e/UtilityTest.h"
#include "tests/support/BuiltFiles.h"

#include <functional>

using namespace windriver;

namespace {
// Answers the message box that comes before a dialog.
void Answer(const std::string& caption, DWORD pid, int nButton) {
    if (HWND hBox = WaitForWindowWith(caption.c_str(), pid, kMessageBoxTextId))
        PressButton(hBox, nButton);
}

POINT Centre(HWND hWnd) {
    RECT rc{};
    ::GetWindowRect(hWnd, &rc);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

struct DialogCase {
    const char* name;
    bool bFileOpen;        // the command needs a file open
    std::string caption;   // of the dialog
    int nControl;          // a control the dialog holds, 0 for any
    bool bOwnTemplate;     // a dialog of the utility's own, which opens centred over its owner
    std::function<void(HWND hMain, DWORD pid)> open;
};

TEST_F(EndToEndTest, EveryDialogIsModalOverTheMainWindow) {
    const DialogCase cases[] = {
        {"About box", false, ModuleString(0, IDS_ABOUTBOX), IDC_API_VERSION, true,
         [](HWND hMain, DWORD) { ::PostMessageA(hMain, WM_SYSCOMMAND, IDM_ABOUTBOX, 0); }},
        {"language dialog", false, kLanguageDialogCaption, IDC_LANGUAGE_COMBO, true,
         [](HWND hMain, DWORD) { PressButton(hMain, IDC_LANGUAGE_BUTTON); }},
        {"create's save dialog", false, "Save As", 0, false,
         [](HWND hMain, DWORD pid) {
             PressButton(hMain, IDC_CREATE_BUTTON);
             Answer(ModuleString(0, IDS_CREATE_FILE), pid, IDOK);
         }},
        {"open's file dialog", false, "Open", 0, false,
         [](HWND hMain, DWORD pid) {
             PressButton(hMain, IDC_OPEN_BUTTON);
             Answer(ModuleString(0, IDS_FILE_NOT_FOUND), pid, IDYES);
         }},
        {"export dialog", true, "Export", IDC_FORMAT_COMBO, true,
         [](HWND hMain, DWORD) { PressButton(hMain, IDC_EXPORT_BUTTON); }},
        {"find's file dialog", true, "Open", 0, false,
         [](HWND hMain, DWORD) { PressButton(hMain, IDC_FIND_BUTTON); }},
    };
    SetUtilityLanguageIndex(0);
    HWND hMain = StartUtility();  // E: is empty: create takes it, open finds no file
    ASSERT_TRUE(hMain) << "the main window did not come";
    bool bFileOpen = false;
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bFileOpen && !bFileOpen) {
            ASSERT_EQ(0, Msftool("build", {TestProgramFolder() + "card_clinic.json", "E:\\Clinic.msf"}));
            PressButton(hMain, IDC_OPEN_BUTTON);
            ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_SESSION_COUNT) == "3"; }));
            bFileOpen = true;
        }
        c.open(hMain, pid());
        HWND hDialog = c.nControl ? WaitForWindowWith(c.caption.c_str(), pid(), c.nControl)
                                  : WaitForShownWindow(c.caption.c_str(), pid());
        ASSERT_TRUE(hDialog) << "the dialog did not come";
        EXPECT_EQ(hMain, ::GetWindow(hDialog, GW_OWNER));
        EXPECT_FALSE(::IsWindowEnabled(hMain));
        if (c.bOwnTemplate) {
            const POINT dialog = Centre(hDialog), main = Centre(hMain);
            EXPECT_LE(std::abs(dialog.x - main.x), 1);
            EXPECT_LE(std::abs(dialog.y - main.y), 1);
        }
        PressButton(hDialog, IDCANCEL);
        ASSERT_TRUE(WaitUntilGone(hDialog));
        EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(hMain) != FALSE; }));
    }
}
}  // namespace
