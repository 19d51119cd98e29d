/*
 * Reads back window and menu text; AboutItem gives an empty string when the system menu has no
 * such command.
 */
#include "tests/support/MainWindowFixture.h"

#include "res/resource.h"
#include "tests/support/DialogDriver.h"

std::string MainWindow::Text(int nID) const { return WindowText(nID ? Control(nID) : dlg.m_hWnd); }

std::string MainWindow::AboutItem() const {
    char text[128] = "";
    ::GetMenuStringA(::GetSystemMenu(dlg.m_hWnd, FALSE), IDM_ABOUTBOX, text, sizeof text, MF_BYCOMMAND);
    return text;
}
