// The notes a clinician types for one progress report before it is written: a multi-line
// edit, empty each time; OK gives them, Cancel writes no report.
#pragma once

#include "framework/framework.h"

class CReportNotesDlg : public CDialog {
public:
    // strClient names the client whose report the notes go on, in the caption.
    CReportNotesDlg(const CString& strClient, CWnd* pParent);

    CString m_strNotes;  // out, lines split by "\r\n"

    CStatic m_stLabel;
    CEdit m_edNotes;
    CButton m_btnOK;
    CButton m_btnCancel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strClient;
};
