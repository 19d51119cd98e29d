// Non-owning window wrappers: each member sends the real Win32 message or call.
#pragma once

#include "framework/CString.h"
#include "framework/MessageMap.h"

#include <windows.h>

class CWnd : public CCmdTarget {
public:
    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }

    void SetWindowText(const char* pszText) { ::SetWindowTextA(m_hWnd, pszText); }
    CString GetWindowText() const;
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    void GetClientRect(LPRECT pRect) const { ::GetClientRect(m_hWnd, pRect); }
    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    void SetDlgItemText(int nID, const char* pszText) { ::SetDlgItemTextA(m_hWnd, nID, pszText); }
    HMENU GetSystemMenu(BOOL bRevert) const { return ::GetSystemMenu(m_hWnd, bRevert); }
    HICON SetIcon(HICON hIcon, BOOL bBigIcon) {
        return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                                                   reinterpret_cast<LPARAM>(hIcon)));
    }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    void SetRedraw(BOOL bRedraw = TRUE) { SendMessage(WM_SETREDRAW, static_cast<WPARAM>(bRedraw)); }

    // A message box owned by this window, through the prompt seam.
    int MessageBox(const char* pszText, const char* pszCaption = nullptr, UINT nType = MB_OK);
};

class CDataExchange;
// Binds a control member to the dialog's control of that id.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
