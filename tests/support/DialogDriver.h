// Acts on a modal dialog from inside its own message loop: a thread timer looks for the
// dialog once it is shown and hands it to the action, which ends it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Runs action on the next visible dialog of this thread whose caption is pszCaption
// (any caption when null). Cancelled if no such dialog appears in the calling test.
void WhenDialogShows(std::function<void(HWND)> action, const char* pszCaption = nullptr);
// True once the last scheduled action has run.
bool DialogActionRan();
void CancelDialogAction();

// Picks a combo box entry by its text and presses a button, as a user would.
void SelectComboText(HWND hDlg, int nComboId, const char* pszText);
void PressButton(HWND hDlg, int nButtonId);
std::string WindowText(HWND hWnd);
// The entries of a combo box in order, and its selected position (-1 for none).
std::vector<std::string> ComboEntries(HWND hDlg, int nComboId);
int ComboSelection(HWND hDlg, int nComboId);
