// Text put on the clipboard as Unicode, from which Windows gives it in every other text
// format too.
#pragma once

#include <windows.h>

#include <string>

// Replaces the clipboard's content with text in the ANSI code page, the window's own
// texts; ERROR_SUCCESS, or the system's error code when the clipboard could not take it.
DWORD CopyTextToClipboard(HWND hOwner, const std::string& ansi);
