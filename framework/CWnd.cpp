/*
 * Holds the window calls that need a text buffer, the prompt seam or a dialog's handle.
 */
#include "framework/CWnd.h"

#include "framework/CDialog.h"
#include "framework/CWinApp.h"
#include "framework/Prompts.h"

CString CWnd::GetWindowText() const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    // The count passed includes the terminator; the count returned does not, and it replaces the
    // earlier length, which may be an overestimate.
    n = ::GetWindowTextA(m_hWnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return CString(std::move(text));
}

int CWnd::MessageBox(const char* pszText, const char* pszCaption, UINT nType) {
    return GetPrompts().MessageBox(m_hWnd, pszText, pszCaption ? pszCaption : AfxGetAppName(), nType);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    rControl.m_hWnd = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
}
