/*
 * Polls for a dialog with a thread timer, whose callback runs from whatever message loop the
 * thread is in, and so from a modal dialog's own. One action can be pending at a time, held in
 * globals with its caption filter, and scheduling again replaces it. The other helpers drive or
 * read controls by sending messages, so they return after the receiver has handled them.
 */
#include "tests/support/DialogDriver.h"

#include <string>

namespace {
std::function<void(HWND)> g_action;
std::string g_caption;
bool g_bMatchCaption = false;
bool g_bRan = false;
UINT_PTR g_timer = 0;

HWND FindShownDialog() {
    struct Search { HWND found; } search{nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND hWnd, LPARAM lParam) -> BOOL {
        char cls[32] = "";
        ::GetClassNameA(hWnd, cls, sizeof cls);
        if (std::string(cls) != "#32770" || !::IsWindowVisible(hWnd))
            return TRUE;
        if (g_bMatchCaption && WindowText(hWnd) != g_caption)
            return TRUE;
        reinterpret_cast<Search*>(lParam)->found = hWnd;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND hDlg = FindShownDialog();
    if (!hDlg || !g_action)
        return;
    // The timer stops and the action leaves the global before it runs, because it may pump
    // messages or schedule the next action, which clearing the global afterwards would lose.
    CancelDialogAction();
    auto action = std::move(g_action);
    g_action = nullptr;
    g_bRan = true;
    action(hDlg);
}
}  // namespace

void WhenDialogShows(std::function<void(HWND)> action, const char* pszCaption) {
    CancelDialogAction();
    g_action = std::move(action);
    g_bMatchCaption = pszCaption != nullptr;
    g_caption = pszCaption ? pszCaption : "";
    g_bRan = false;
    g_timer = ::SetTimer(nullptr, 0, 5, &OnTimer);
}

bool DialogActionRan() { return g_bRan; }

void CancelDialogAction() {
    if (g_timer)
        ::KillTimer(nullptr, g_timer);
    g_timer = 0;
}

void SelectComboText(HWND hDlg, int nComboId, const char* pszText) {
    HWND hCombo = ::GetDlgItem(hDlg, nComboId);
    // Starting at -1 searches the whole list. A text not found gives CB_ERR, which is -1, and
    // CB_SETCURSEL then clears the selection.
    LRESULT pos = ::SendMessageA(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszText));
    ::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(pos), 0);
}

// Sends the dialog the command a click would cause, so the button's enabled state plays no part.
void PressButton(HWND hDlg, int nButtonId) {
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nButtonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nButtonId)));
}

std::string WindowText(HWND hWnd) {
    char text[1024] = "";
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

std::vector<std::string> ComboEntries(HWND hDlg, int nComboId) {
    HWND hCombo = ::GetDlgItem(hDlg, nComboId);
    std::vector<std::string> entries;
    for (int i = 0; i < ::SendMessageA(hCombo, CB_GETCOUNT, 0, 0); ++i) {
        char text[64] = "";
        ::SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    return entries;
}

int ComboSelection(HWND hDlg, int nComboId) {
    return static_cast<int>(::SendDlgItemMessageA(hDlg, nComboId, CB_GETCURSEL, 0, 0));
}
