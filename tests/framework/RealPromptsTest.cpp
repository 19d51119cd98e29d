// The real prompts reach the system's common dialogs and shell, which they load when first
// needed: a call that the system refuses at once shows that it got there.
#include "framework/Prompts.h"

#include <gtest/gtest.h>

#include <cderr.h>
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
