// The About box: the application's name and the session store's interface version.
#pragma once

#include "framework/framework.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg() : CDialog(IDD) {}
    enum { IDD = 100 };

    CStatic m_stApiVersion;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

// "API Version:" followed by " major.minor.build" of a packed version.
CString FormatApiVersion(const CString& strLabel, long nVersion);
