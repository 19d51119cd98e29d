/*
 * Prepares the system's file dialog structure and runs it through the prompt seam. The structure
 * points into the object's own strings and buffer, so it is valid only as long as the object
 * lives. Callers may change m_ofn before DoModal, and the chosen path comes back in m_szFile.
 */
#include "framework/CFileDialog.h"

#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/Prompts.h"

#include <algorithm>
#include <cstring>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* pszDefExt, const char* pszFileName, DWORD dwFlags,
                         const char* pszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_strFilter(pszFilter ? pszFilter : ""), m_strDefExt(pszDefExt ? pszDefExt : "") {
    if (pszFileName)
        ::lstrcpynA(m_szFile, pszFileName, sizeof m_szFile);
    // The system wants null-separated parts ended by two nulls: "Text (*.txt)|*.txt||" becomes two
    // strings and that double end.
    std::replace(m_strFilter.begin(), m_strFilter.end(), '|', '\0');
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    m_ofn.lpstrFilter = m_strFilter.empty() ? nullptr : m_strFilter.c_str();
    m_ofn.lpstrFile = m_szFile;
    m_ofn.nMaxFile = sizeof m_szFile;
    m_ofn.lpstrDefExt = pszDefExt ? m_strDefExt.c_str() : nullptr;
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal() {
    // With no owner given the dialog is modal over the application's main window.
    if (!m_ofn.hwndOwner)
        m_ofn.hwndOwner = AfxGetMainWindow();
    return GetPrompts().FileDialog(m_ofn, m_bOpenFileDialog != FALSE) ? IDOK : IDCANCEL;
}
