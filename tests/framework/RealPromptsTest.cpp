// The real prompts reach the system's common dialogs and shell, which they load when first
// needed: a call that the system refuses at once, or a dialog closed, shows that it got
// there.
#include "framework/Prompts.h"
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

#include <cderr.h>
#include <objbase.h>
#include <shellapi.h>

TEST(RealPrompts, TheFileDialogsReachTheCommonDialogs) {
    CPrompts real;
    for (const bool bOpen : {true, false}) {
        OPENFILENAMEA ofn{};  // a size of 0: refused before any window opens
        EXPECT_FALSE(real.FileDialog(ofn, bOpen));
        EXPECT_EQ(::CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE)) << (bOpen ? "open" : "save");
    }
}

TEST(RealPrompts, TheShellsOpenReachesTheShell) {
    CPrompts real;
    const HINSTANCE hResult = real.ShellOpen(nullptr, "C:\\no such folder\\no such report.txt");
    EXPECT_EQ(reinterpret_cast<INT_PTR>(hResult), SE_ERR_FNF);
}

// The system's folder picker comes up titled as asked; closed, it chooses nothing.
TEST(RealPrompts, TheFolderPickerIsTheSystemsAndClosedChoosesNothing) {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    CPrompts real;
    CString strFolder = "C:\\windows";
    WhenDialogShows([](HWND hDlg) { ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); }, "Choose the new archive folder");
    EXPECT_FALSE(real.ChooseFolder(nullptr, "Choose the new archive folder", strFolder));
    EXPECT_TRUE(DialogActionRan()) << "no picker of that title came up";
    EXPECT_EQ(strFolder.str(), "C:\\windows");
    ::CoUninitialize();
}
