/*
 * Builds a popup menu, waits for a choice and destroys the menu before returning.
 */
#include "shell/CommandMenu.h"

UINT TrackCommandMenu(HWND hOwner, POINT pt, const std::vector<MenuCommand>& commands, UINT nDefault) {
    HMENU hMenu = ::CreatePopupMenu();
    if (!hMenu)
        return 0;
    for (const MenuCommand& command : commands)
        ::AppendMenuA(hMenu, MF_STRING | (command.bEnabled ? MF_ENABLED : MF_GRAYED), command.nID, command.pszText);
    if (nDefault)
        ::SetMenuDefaultItem(hMenu, nDefault, FALSE);
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, so the caller must carry
    // it out. A command with id 0 would look like no choice.
    const UINT nCommand = static_cast<UINT>(
        ::TrackPopupMenu(hMenu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, 0, hOwner, nullptr));
    ::DestroyMenu(hMenu);
    return nCommand;
}
