// The main window: every control of the utility, the report texts that the commands
// leave for each other, and the file-open flag.
#pragma once

#include "framework/framework.h"

class CCFUtilityDlg : public CDialog {
public:
    explicit CCFUtilityDlg(CWnd* pParent = nullptr);

    // Report fragments of the selected session and the entries of the last export.
    CString m_strRptDescription;
    CString m_strRptDateTime;
    CString m_strRptDuration;
    CString m_strRptInitials;
    CString m_strRptClientId;
    CString m_strRptClientName;
    CString m_strRptSequenceText;
    CString m_strRptSequenceHtml;
    CString m_strRptSequenceCsv;
    CString m_strRptChannelAText;
    CString m_strRptChannelAHtml;
    CString m_strRptChannelACsv;
    CString m_strRptChannelBText;
    CString m_strRptChannelBHtml;
    CString m_strRptChannelBCsv;
    CString m_strRptFilePath;
    CString m_strRptNotes;
    CString m_strRptSessionNumber;
    CString m_strRptClinicInfo;
    CString m_strRptSessionDescription;

    bool m_bFileOpen = false;  // a session file is open

    BOOL m_bRptOpenFile = FALSE;  // open the report after the last export
    int m_nRptFormat = 0;         // layout of the last export

    CStatic m_stInstructions;
    CStatic m_stWelcome;
    CStatic m_stPicture;
    CButton m_btnLanguage;
    CButton m_btnCreate;
    CListCtrl m_lcChannelB;
    CStatic m_stChannelBLabel;
    CStatic m_stChannelALabel;
    CButton m_btnExport;
    CListCtrl m_lcChannelA;
    CStatic m_stScriptLabel;
    CListCtrl m_lcScript;
    CStatic m_stSessionTitle;
    CStatic m_stMemoryText;
    CProgressCtrl m_pcMemoryBar;
    CButton m_btnDeleteAll;
    CStatic m_stSessionCount;
    CStatic m_stFindPrompt;
    CButton m_btnFind;
    CListCtrl m_lcSessions;
    CStatic m_stSessionCountLabel;
    CStatic m_stFileName;
    CButton m_btnOpen;
    CButton m_btnExit;

    HICON m_hIcon;

    BOOL OnInitDialog() override;
    void SetLocalizedTexts();
    void SetupSessionListColumns();
    void ShowSessionDetails(int nSession);
    void FillSessionList();
    void UpdateMemoryGauge();
    bool ScanDrivesForSessionFile();
    void CloseSessionFile();
    void ResetSessionList();
    // A session file that cannot be read: the close sequence, then a message naming the
    // file once with the store's reason.
    void ReportFailedOpen(const CString& strPath, const _com_error& e);

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnOpenButton();
    void OnFindButton();
    void OnDeleteAllButton();
    void OnSessionListChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnCreateButton();
    void OnSelectLanguage();
    void OnExport();
    // Writes the report of the last export's entries to m_strRptFilePath, then opens it or
    // says where it went; a failure is reported and leaves no file.
    void ExportReport();
    // Archives the open file's sessions and says what came of it.
    void OnArchiveCard();
    // The session history over the archive and the open file.
    void OnHistory();
    // The sessions of a damaged file that still check, saved into a new archive file.
    void OnRecover();
    // Where the archive is, and moving it to another folder.
    void OnArchiveFolder();
    // Before a command that would delete the sessions of strPath: false, with the user
    // told why, when the file is an archive file or its sessions could not be archived
    // first (unless the profile says not to archive them).
    bool RefuseArchiveFile(const CString& strPath, const CString& strCaption);
    bool ArchiveBeforeDeleting(const CString& strPath, const CString& strCaption);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ConnectSessionStore();
    void AddArchiveMenuItem();
    void AddHistoryMenuItem();
    void AddRecoverMenuItem();
    LRESULT OnInitMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    void EnterNoFileState();

    DECLARE_MESSAGE_MAP()
};
