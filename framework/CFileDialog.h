// The common open and save dialogs, run through the prompt seam.
#pragma once

#include "framework/CString.h"

#include <commdlg.h>

class CWnd;

class CFileDialog {
public:
    // pszFilter uses '|' between parts, as "Text (*.txt)|*.txt||".
    CFileDialog(BOOL bOpenFileDialog, const char* pszDefExt = nullptr, const char* pszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* pszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    INT_PTR DoModal();
    CString GetPathName() const { return CString(m_szFile); }

    OPENFILENAMEA m_ofn{};

private:
    BOOL m_bOpenFileDialog;
    std::string m_strFilter;
    std::string m_strDefExt;
    char m_szFile[MAX_PATH * 4] = "";
};
