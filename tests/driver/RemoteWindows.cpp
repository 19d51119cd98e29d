/*
 * Windows are looked up by exact caption through EnumWindows, and the waiting calls repeat that
 * lookup until a deadline. Texts and settings travel as sent messages, which return once the owner
 * has handled them, while button presses and close requests are posted and return at once, so a
 * caller has to wait for their effect. RemoteListView adds a buffer allocated in the list's own
 * process: Text and Select write an LVITEMA there and send a message that points to it. Both use
 * the same buffer, so each call overwrites what the last one left.
 */
#include "tests/driver/RemoteWindows.h"

#include <commctrl.h>

#include <cstring>

namespace windriver {

namespace {
// Room for one item's text behind the LVITEMA in the remote buffer, terminator included: a longer
// text comes back cut to 1023 characters.
constexpr SIZE_T kRemoteTextSize = 1024;

struct WindowSearch {
    const char* caption;
    DWORD pid;
    HWND found;
};

// TRUE goes on to the next window and FALSE ends the enumeration, so the first match wins and
// found stays null when there is none. Hidden windows are ruled out before their text is asked
// for, which saves a message to each of them.
BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM lParam) {
    auto& search = *reinterpret_cast<WindowSearch*>(lParam);
    if (!::IsWindowVisible(hWnd) || WindowText(hWnd) != search.caption)
        return TRUE;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (search.pid != 0 && pid != search.pid)
        return TRUE;
    search.found = hWnd;
    return FALSE;
}
}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs, DWORD pollMs) {
    // The condition is tested before the clock, so it is tried at least once even with a timeout
    // of 0, and once more after the last sleep. With 50 ms and a poll of 20 it runs at about 0,
    // 20, 40 and 60 ms.
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition())
            return true;
        if (::GetTickCount64() >= deadline)
            return false;
        ::Sleep(pollMs);
    }
}

HWND FindShownWindow(const char* caption, DWORD pid) {
    WindowSearch search{caption, pid, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForShownWindow(const char* caption, DWORD pid, DWORD timeoutMs, DWORD pollMs) {
    HWND hWnd = nullptr;
    WaitUntil([&] { return (hWnd = FindShownWindow(caption, pid)) != nullptr; }, timeoutMs, pollMs);
    return hWnd;
}

std::string WindowText(HWND hWnd) {
    char text[4096] = "";
    // WM_GETTEXT is carried across processes; the reply waits for the owner, within limits.
    DWORD_PTR nLength = 0;
    // A hung owner or one that takes over 5 seconds gives an empty string, the same as a window
    // without text. nLength receives the characters copied without the terminator, at most 4095.
    if (!::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                               &nLength))
        return {};
    return std::string(text, nLength);
}

std::string ItemText(HWND hDlg, int nId) {
    HWND hItem = ::GetDlgItem(hDlg, nId);
    return hItem ? WindowText(hItem) : std::string();
}

bool IsItemShown(HWND hDlg, int nId) {
    HWND hItem = ::GetDlgItem(hDlg, nId);
    // Reads the control's own style bit. IsWindowVisible would also need the parents to be
    // visible, so a control of a hidden dialog would never count as shown.
    return hItem && (::GetWindowLongA(hItem, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string MessageBoxText(HWND hBox) { return ItemText(hBox, kMessageBoxTextId); }

// The notification goes to the dialog and not to the button, so the button's enabled state is not
// consulted.
void PressButton(HWND hDlg, int nId) {
    ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
}

void SetItemText(HWND hDlg, int nId, const std::string& text) {
    ::SendMessageA(::GetDlgItem(hDlg, nId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void SetCheck(HWND hDlg, int nId, bool bChecked) {
    ::SendMessageA(::GetDlgItem(hDlg, nId), BM_SETCHECK, bChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// CB_SETCURSEL does not notify the parent by itself, so CBN_SELCHANGE is sent after it; the
// owner's handler has run when this returns.
void SelectComboEntry(HWND hDlg, int nId, int nIndex) {
    HWND hCombo = ::GetDlgItem(hDlg, nId);
    ::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

std::string ComboEntry(HWND hDlg, int nId, int nIndex) {
    // Asked in UTF-16: Wine carries CB_GETLBTEXTA across processes as the wide text.
    HWND hCombo = ::GetDlgItem(hDlg, nId);
    const LRESULT nLength = ::SendMessageW(hCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0);
    // CB_ERR is negative: no such entry. A valid length leaves out the terminator, hence the extra
    // character below.
    if (nLength < 0)
        return {};
    std::wstring wide(static_cast<size_t>(nLength) + 1, L'\0');
    ::SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(wide.data()));
    char text[1024] = "";
    // A source length of -1 converts the terminator too, so nBytes counts it and one is taken off.
    // An entry that does not fit the buffer yields 0 and so an empty string.
    const int nBytes = ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text, sizeof text, nullptr, nullptr);
    return nBytes > 0 ? std::string(text, static_cast<size_t>(nBytes - 1)) : std::string();
}

void AskToClose(HWND hWnd) { ::PostMessageA(hWnd, WM_CLOSE, 0, 0); }

// When the process cannot be opened or the memory not allocated, m_pRemote stays null: Text then
// returns an empty string and Select false, while RowCount still works because its message carries
// no pointer.
RemoteListView::RemoteListView(HWND hList) : m_hList(hList) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hList, &pid);
    m_hProcess = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (m_hProcess)
        m_pRemote = static_cast<char*>(
            ::VirtualAllocEx(m_hProcess, nullptr, sizeof(LVITEMA) + kRemoteTextSize, MEM_COMMIT, PAGE_READWRITE));
}

RemoteListView::~RemoteListView() {
    // The memory goes before the handle, which VirtualFreeEx needs; MEM_RELEASE requires a size of
    // 0.
    if (m_pRemote)
        ::VirtualFreeEx(m_hProcess, m_pRemote, 0, MEM_RELEASE);
    if (m_hProcess)
        ::CloseHandle(m_hProcess);
}

int RemoteListView::RowCount() const { return static_cast<int>(::SendMessageA(m_hList, LVM_GETITEMCOUNT, 0, 0)); }

std::string RemoteListView::Text(int nRow, int nColumn) const {
    if (!m_pRemote)
        return {};
    LVITEMA item{};
    item.iSubItem = nColumn;
    // An address in the other process, just behind the struct, not to be dereferenced here. The
    // struct is written in this program's layout, so both processes must have the same pointer
    // size.
    item.pszText = m_pRemote + sizeof(LVITEMA);
    item.cchTextMax = static_cast<int>(kRemoteTextSize);
    if (!::WriteProcessMemory(m_hProcess, m_pRemote, &item, sizeof item, nullptr))
        return {};
    const LRESULT nLength = ::SendMessageA(m_hList, LVM_GETITEMTEXTA, static_cast<WPARAM>(nRow),
                                           reinterpret_cast<LPARAM>(m_pRemote));
    char text[kRemoteTextSize] = "";
    if (nLength <= 0 || !::ReadProcessMemory(m_hProcess, item.pszText, text, static_cast<SIZE_T>(nLength), nullptr))
        return {};
    return std::string(text, static_cast<size_t>(nLength));
}

bool RemoteListView::Select(int nRow) const {
    if (!m_pRemote)
        return false;
    LVITEMA item{};
    // stateMask names the bits to change, so the row's other state bits stay as they are.
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    return ::WriteProcessMemory(m_hProcess, m_pRemote, &item, sizeof item, nullptr) &&
           ::SendMessageA(m_hList, LVM_SETITEMSTATE, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(m_pRemote));
}

}  // namespace windriver
