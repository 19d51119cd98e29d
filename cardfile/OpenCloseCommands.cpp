// Opening, finding and closing the session file.
#include "res/resource.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"
#include "shell/SessionListColumns.h"

namespace {
// Lets the user pick a session file in the open dialog; false when it was cancelled.
bool AskForSessionFile(CString& strPath) {
    CString strFilter = LoadLangString(IDS_MSF_FILTER);
    strFilter += "|*.msf||";
    CFileDialog dlgFile(TRUE, nullptr, "*.msf", 0, strFilter, nullptr);
    if (dlgFile.DoModal() != IDOK)
        return false;
    strPath = dlgFile.GetPathName();
    return true;
}

// The file-open state: everything about the open file shown, the start-up page hidden.
void EnterFileOpenState(CCFUtilityDlg& dlg) {
    CWnd* const shown[] = {&dlg.m_stFileName,    &dlg.m_stFindPrompt,   &dlg.m_btnFind,
                           &dlg.m_stSessionCountLabel, &dlg.m_stSessionCount, &dlg.m_lcSessions,
                           &dlg.m_stMemoryText,  &dlg.m_pcMemoryBar,    &dlg.m_btnDeleteAll,
                           &dlg.m_btnExport,     &dlg.m_stChannelALabel, &dlg.m_stChannelBLabel,
                           &dlg.m_stInstructions};
    CWnd* const hidden[] = {&dlg.m_btnCreate, &dlg.m_btnLanguage, &dlg.m_stPicture, &dlg.m_stWelcome};
    for (CWnd* pWnd : shown)
        pWnd->ShowWindow(SW_SHOW);
    for (CWnd* pWnd : hidden)
        pWnd->ShowWindow(SW_HIDE);
}

// A session file that could not be opened: the window goes back to the no-file state and
// the user is told which file it was and, when the store gave one, why.
void ReportFailedOpen(CCFUtilityDlg& dlg, const CString& strPath, const _com_error& e) {
    dlg.CloseSessionFile();
    CString strText = LoadLangString(IDS_CANNOT_OPEN_FILE);
    strText += ' ';
    strText += strPath;
    dlg.m_stFileName.SetWindowText(strText);
    const CString strReason = e.Description();
    if (!strReason.IsEmpty()) {
        strText += '\n';
        strText += strReason;
    }
    dlg.MessageBox(strText, nullptr, MB_OK | MB_ICONERROR);
}

// Has the store open the file, then marks it as the window's open file.
void OpenInStore(CCFUtilityDlg& dlg, const CString& strPath) {
    g_pSessionMgr->OpenSessionFile(strPath);
    dlg.m_btnOpen.SetWindowText(LoadLangString(IDS_CLOSE_FILE));
    dlg.m_bFileOpen = true;
    dlg.m_stFileName.SetWindowText(strPath);
}
}  // namespace

void CCFUtilityDlg::OnOpenButton() {
    if (m_bFileOpen) {
        CloseSessionFile();
        return;
    }
    CString strPath;
    if (ScanDrivesForSessionFile()) {
        strPath = m_stFileName.GetWindowText();
    } else {
        if (MessageBox(LoadLangString(IDS_FILE_NOT_FOUND_ASK), LoadLangString(IDS_FILE_NOT_FOUND), MB_YESNO) != IDYES)
            return;
        if (!AskForSessionFile(strPath))
            return;
    }
    try {
        OpenInStore(*this, strPath);
        EnterFileOpenState(*this);
        FillSessionList();
    } catch (const _com_error& e) {
        ReportFailedOpen(*this, strPath, e);
    }
}

void CCFUtilityDlg::OnFindButton() {
    CString strPath;
    if (!AskForSessionFile(strPath))
        return;
    try {
        // The store switches to the new file itself: the open one is not closed first.
        OpenInStore(*this, strPath);
        ResetSessionList();
        FillSessionList();
    } catch (const _com_error& e) {
        ReportFailedOpen(*this, strPath, e);
    }
}

void CCFUtilityDlg::CloseSessionFile() {
    m_btnOpen.SetWindowText(LoadLangString(IDS_OPEN_FILE));
    m_bFileOpen = false;
    m_stFileName.SetWindowText(LoadLangString(IDS_NO_FILE_OPENED));
    try {
        g_pSessionMgr->OpenSessionFile("");
    } catch (const _com_error&) {
        // Nothing is open on this side any more, whatever the store answered.
    }
    ResetSessionList();
    m_stSessionCount.SetWindowText("");
    EnterNoFileState();
    ShowSessionDetails(0);
}

void CCFUtilityDlg::ResetSessionList() {
    m_lcSessions.DeleteAllItems();
    for (int nCol = SESSION_LIST_COLUMNS - 1; nCol >= 0; --nCol)
        m_lcSessions.DeleteColumn(nCol);
    m_lcSessions.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    SetupSessionListColumns();
}
