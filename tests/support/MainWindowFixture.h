// The main window created hidden and modeless, as the program's start-up would run it.
#pragma once

#include "shell/CFUtilityDlg.h"

#include <gtest/gtest.h>

struct MainWindow {
    MainWindow() { EXPECT_TRUE(dlg.Create()); }
    HWND Control(int nID) const { return ::GetDlgItem(dlg.m_hWnd, nID); }
    // The control's own visible flag: the hidden window hides all its children otherwise.
    bool Shown(int nID) const { return (::GetWindowLongA(Control(nID), GWL_STYLE) & WS_VISIBLE) != 0; }
    bool Enabled(int nID) const { return ::IsWindowEnabled(Control(nID)) != FALSE; }
    // A control's text, or with 0 the window's caption.
    std::string Text(int nID) const;
    // The About item of the system menu.
    std::string AboutItem() const;

    CCFUtilityDlg dlg;
};
