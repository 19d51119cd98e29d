// Opening, finding and closing the session file.
#include "res/resource.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/CurrentDirectoryKeeper.h"
#include "shell/Language.h"
#include "shell/SessionListColumns.h"

namespace {
// Lets the user pick a session file in the open dialog; false when it was cancelled.
bool AskForSessionFile(CString& strPath) {
    CurrentDirectoryKeeper keepCurrentDirectory;  // the dialog moves it to the chosen folder
    CString strFilter = LoadLangString(IDS_MSF_FILTER);
    strFilter += "|*.msf||";
    CFileDialog dlgFile(TRUE, nullptr, "*.msf", 0, strFilter, nullptr);
    if (dlgFile.DoModal() != IDOK)
        return false;
    strPath = dlgFile.GetPathName();
    return true;
}

// The store's description without the words up to the path and its colon, the first
// letter made a capital: "Cannot open e:\X.msf: it is a folder." gives "It is a folder.".
std::string ReasonAfterPath(std::string description, const std::string& path) {
    const std::string lead = path + ": ";
    const size_t at = path.empty() ? std::string::npos : description.find(lead);
    if (at == std::string::npos)
        return description;
    description.erase(0, at + lead.size());
    if (!description.empty() && description[0] >= 'a' && description[0] <= 'z')
        description[0] = static_cast<char>(description[0] - 'a' + 'A');
    return description;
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
        ReportFailedOpen(strPath, e);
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
        ReportFailedOpen(strPath, e);
    }
}

// The label keeps the message too, for the next open to replace. The store's reason
// usually names the file again ("Cannot open e:\X.msf: it is a folder."): only what
// follows the path is shown then.
void CCFUtilityDlg::ReportFailedOpen(const CString& strPath, const _com_error& e) {
    CloseSessionFile();
    CString strText = LoadLangString(IDS_CANNOT_OPEN_FILE);
    strText += ' ';
    strText += strPath;
    m_stFileName.SetWindowText(strText);
    const std::string strReason = ReasonAfterPath(e.Description(), strPath.str());
    if (!strReason.empty()) {
        strText += '\n';
        strText += strReason.c_str();
    }
    MessageBox(strText, nullptr, MB_OK | MB_ICONERROR);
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
