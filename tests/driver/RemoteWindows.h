// Finding and driving the windows of another process by window messages only, as a
// user's clicks would: used by the end-to-end tests, the benchmarks and scripts/run.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace windriver {

constexpr DWORD kDefaultTimeoutMs = 30000;

// Checks the condition every pollMs until it holds or the time is up; true when it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kDefaultTimeoutMs, DWORD pollMs = 20);

// A shown top-level window with this caption, of process pid when pid is not 0.
HWND FindShownWindow(const char* caption, DWORD pid = 0);
// Waits for such a window, looking every pollMs; null when none was shown in time.
HWND WaitForShownWindow(const char* caption, DWORD pid = 0, DWORD timeoutMs = kDefaultTimeoutMs, DWORD pollMs = 20);

std::string WindowText(HWND hWnd);
std::string ItemText(HWND hDlg, int nId);
bool IsItemShown(HWND hDlg, int nId);
// The text control of a message box, and its text.
constexpr int kMessageBoxTextId = 0xFFFF;
std::string MessageBoxText(HWND hBox);

// Clicks a button: posted, because the handler may run a modal loop of its own.
void PressButton(HWND hDlg, int nId);
void SetItemText(HWND hDlg, int nId, const std::string& text);
void SetCheck(HWND hDlg, int nId, bool bChecked);
// Selects an entry of a drop-down list as the user does, so that the owner is told.
void SelectComboEntry(HWND hDlg, int nId, int nIndex);
// An entry of a drop-down list, in the ANSI code page as the other texts.
std::string ComboEntry(HWND hDlg, int nId, int nIndex);
// Asks a top-level window to close, as its close box does.
void AskToClose(HWND hWnd);

// A report-style list view of another process. Item texts and states travel in a
// buffer in that process's memory, since list-view messages carry pointers.
class RemoteListView {
public:
    explicit RemoteListView(HWND hList);
    ~RemoteListView();
    RemoteListView(const RemoteListView&) = delete;
    RemoteListView& operator=(const RemoteListView&) = delete;

    int RowCount() const;
    std::string Text(int nRow, int nColumn) const;
    // Selects and focuses the row as a click does; the owner is told of the change.
    bool Select(int nRow) const;

private:
    HWND m_hList;
    HANDLE m_hProcess = nullptr;
    char* m_pRemote = nullptr;
};

}  // namespace windriver
