// The export dialog: format, clinic information, client name, description, notes, file
// name and the open-after-export choice; remembers its settings in the profile and builds
// the path of the report file inside the export folder.
#pragma once

#include "framework/framework.h"

class CExportDlg : public CDialog {
public:
    explicit CExportDlg(CWnd* pParent = nullptr);

    CString m_strClientId;       // in: the session's client ID text
    CString m_strInitials;       // in: the session's initials text
    CString m_strClientName;     // out
    CString m_strDescription;    // out
    CString m_strFilePath;       // out: full path of the report file
    CString m_strNotes;          // out, may hold "\r\n"
    CString m_strSessionNumber;  // in: the session number text
    CString m_strClinicInfo;     // out, may hold "\r\n"
    int m_nFormat = -1;          // out: ReportFormat, -1 when nothing is selected
    BOOL m_bOpenFile = FALSE;    // out: open the report after writing it

    CButton m_btnOpenFile;
    CStatic m_stDescription;
    CEdit m_edDescription;
    CStatic m_stClinic;
    CEdit m_edClinicInfo;
    CButton m_btnOK;
    CButton m_btnCancel;
    CEdit m_edNotes;
    CStatic m_stNotes;
    CStatic m_stFileName;
    CEdit m_edFileName;
    CStatic m_stFormat;
    CComboBox m_cbFormat;
    CEdit m_edClientName;
    CStatic m_stClient;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Profile section and entries of the export settings.
inline constexpr const char* PROFILE_EXPORT_SECTION = "Export";
inline constexpr const char* PROFILE_EXPORT_FORMAT = "ExportFormatIndex";
inline constexpr const char* PROFILE_EXPORT_CLINIC = "ClinicInfo";
inline constexpr const char* PROFILE_EXPORT_OPEN = "OpenFile";


// The client name the dialog proposes for a session's client ID and initials texts: the
// one last exported with, else the initials.
CString RememberedClientName(const CString& strClientId, const CString& strInitials);
