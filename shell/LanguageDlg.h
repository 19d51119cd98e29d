// The language dialog: a list of the installed languages and OK.
#pragma once

#include "framework/framework.h"
#include "shell/Language.h"

class CLanguageDlg : public CDialog {
public:
    explicit CLanguageDlg(CWnd* pParent = nullptr);

    int m_nLangIndex = -1;  // the language chosen with OK, or -1
    CComboBox m_cbLanguage;
    HICON m_hIcon;
    int m_nComboLang[LANGUAGE_COUNT] = {};  // language index of each combo position

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
