// A window's size and place kept in a section of the profile: saved as it closes, given
// back as it opens again, maximized too.
#pragma once

#include <windows.h>

void SaveWindowPlacement(HWND hWnd, const char* pszSection);
// The size and place saved, when there are: never smaller than minSize, and moved (and
// made smaller, down to minSize) into the work area of the monitor nearest to it, so that
// a monitor since unplugged or a changed resolution never leaves it out of reach.
void RestoreWindowPlacement(HWND hWnd, const char* pszSection, SIZE minSize);
