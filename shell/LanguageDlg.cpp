/*
 * Lists the languages whose modules were found and hands back the one chosen with OK. OnInitDialog
 * notes the language index behind each combo position, and OnOK turns the selected position back
 * into that index. OnSelectLanguage then stores it, loads its module and sets the texts anew.
 */
#include "shell/LanguageDlg.h"

#include "res/resource.h"
#include "shell/CFUtilityDlg.h"

CLanguageDlg::CLanguageDlg(CWnd* pParent)
    : CDialog(IDD_LANGUAGE, pParent),
      m_hIcon(::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_APPICON))) {}

void CLanguageDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LANGUAGE_COMBO, m_cbLanguage);
}

BOOL CLanguageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, FALSE);
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        if (!g_bLangAvailable[i])
            continue;
        int nPos = m_cbLanguage.AddString(g_szLangName[i]);
        if (nPos < 0 || nPos >= LANGUAGE_COUNT)  // CB_ERR, CB_ERRSPACE: not listed, nothing to map
            continue;
        m_nComboLang[nPos] = i;
        if (i == g_nLangIndex)
            m_cbLanguage.SetCurSel(nPos);
    }
    // With no language settled yet the first entry is preselected, so that OK has a position to
    // return.
    if (g_nLangIndex == -1)
        m_cbLanguage.SetCurSel(0);
    return TRUE;
}

void CLanguageDlg::OnOK() {
    int nPos = m_cbLanguage.GetCurSel();
    m_nLangIndex = nPos >= 0 && nPos < LANGUAGE_COUNT ? m_nComboLang[nPos] : -1;
    CDialog::OnOK();
}

void CCFUtilityDlg::OnSelectLanguage() {
    CLanguageDlg dlg;
    dlg.DoModal();
    const int nIndex = dlg.m_nLangIndex >= 0 && dlg.m_nLangIndex < LANGUAGE_COUNT ? dlg.m_nLangIndex : 0;
    g_nLangIndex = nIndex;
    AfxGetApp()->WriteProfileInt(PROFILE_LANGUAGE_SECTION, PROFILE_LANGUAGE_ENTRY, nIndex);
    // Takes its file name from g_nLangIndex, so the index is set first.
    LoadLanguageModule();
    SetLocalizedTexts();
}
