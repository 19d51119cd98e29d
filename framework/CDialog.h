// Dialogs from templates: a static dialog procedure forwarding to virtual handlers
// and to the derived class's message map.
#pragma once

#include "framework/CWnd.h"

class CDialog;

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
};

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr)
        : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog modally from the current resource handle's template, over its owner:
    // the window given, else the application's main window when there is one. Returns the
    // value given to EndDialog, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless (hidden unless its template says visible); used by tests.
    BOOL Create(CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);
    // The value given to EndDialog, for modeless dialogs too.
    INT_PTR GetResult() const { return m_nResult; }

    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Dialogs open centred over their owner, or on the screen when they have none.
    void CenterWindow();

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange*) {}
    // Default processing of the message being handled.
    LRESULT Default();
    void OnSysCommand(UINT, LPARAM) { Default(); }
    void OnPaint() { Default(); }

    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // OnMessage, with a handler's exception caught and shown in a message box.
    INT_PTR DispatchReportingFailure(UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    HWND ParentHwnd() const { return m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr; }
    HWND ModalOwner() const;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    bool m_bModeless = false;
    INT_PTR m_nResult = -1;
    MSG m_current{};  // the message being dispatched, for Default()
};
