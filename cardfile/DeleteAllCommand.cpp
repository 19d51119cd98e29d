// Deleting all sessions of the open file.
#include "res/resource.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"

namespace {
// Whether the store still has a file open: one that lost its file (card pulled, file
// changed or damaged since it was opened) refuses to count.
bool StoreHasOpenFile() {
    try {
        g_pSessionMgr->GetSessionCount();
        return true;
    } catch (const _com_error&) {
        return false;
    }
}
}  // namespace

// After confirmation and archiving, has the store empty the open file (it keeps the file open) and
// fills the list again from it. The window never shows rows of a file the store no
// longer has open.
void CCFUtilityDlg::OnDeleteAllButton() {
    if (!m_bFileOpen)
        return;
    const CString path = m_stFileName.GetWindowText();
    const CString caption = LoadLangString(IDS_DELETE_ALL);
    if (RefuseArchiveFile(path, caption))
        return;
    if (MessageBox(LoadLangString(IDS_DELETE_CONFIRM), caption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    // Repaint what the box covered before the long calls.
    ::UpdateWindow(m_hWnd);
    if (!ArchiveBeforeDeleting(path, caption))
        return;
    try {
        g_pSessionMgr->InitSessionFile(path, 0);
    } catch (const _com_error&) {
        MessageBox(LoadLangString(IDS_DELETE_FAILED), nullptr, MB_OK);
        if (!StoreHasOpenFile())
            CloseSessionFile();
        return;
    }
    ResetSessionList();
    try {
        FillSessionList();
    } catch (const _com_error& e) {
        // The sessions are deleted, but the file cannot be read again.
        ReportFailedOpen(path, e);
    }
}
