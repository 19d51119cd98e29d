// A right-click menu of commands, shown until the user picks one of them or none.
#pragma once

#include <windows.h>

#include <vector>

struct MenuCommand {
    UINT nID;
    const char* pszText;
    bool bEnabled = true;
};

// Shows the commands at pt (screen coordinates) over hOwner, nDefault's in bold (0: none
// is); the id of the one picked, 0 for none.
UINT TrackCommandMenu(HWND hOwner, POINT pt, const std::vector<MenuCommand>& commands, UINT nDefault = 0);
