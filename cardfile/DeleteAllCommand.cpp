// Deleting all sessions of the open file.
#include "res/resource.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"

// After confirmation, has the store empty the open file (it keeps the file open) and
// fills the list again from it.
void CCFUtilityDlg::OnDeleteAllButton() {
    if (!m_bFileOpen)
        return;
    try {
        const CString path = m_stFileName.GetWindowText();
        if (MessageBox(LoadLangString(IDS_DELETE_CONFIRM), LoadLangString(IDS_DELETE_ALL),
                       MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return;
        // Repaint what the box covered before the long store call.
        ::UpdateWindow(m_hWnd);
        g_pSessionMgr->InitSessionFile(path, 0);
        ResetSessionList();
        FillSessionList();
    } catch (const _com_error&) {
        MessageBox(LoadLangString(IDS_DELETE_FAILED), nullptr, MB_OK);
    }
}
