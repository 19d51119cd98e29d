/*
 * Runs template dialogs by tying each window to its C++ object and turning window messages into
 * handler calls. The object's address travels as the creation parameter, is stored in the window
 * at WM_INITDIALOG and is looked up for later messages. Each message then passes through the
 * exception barrier to OnMessage, which tries the message map before the built-in handling. The
 * message being dispatched is kept in m_current, so that Default can pass it on unchanged.
 */
#include "framework/CDialog.h"

#include "framework/CWinApp.h"
#include "framework/ComSupport.h"
#include "framework/Prompts.h"
#include "framework/ResourceHandle.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {
// What the exception being handled says of itself; empty when it is of no known kind.
std::string DescribeCurrentException() {
    // Rethrows to sort the exception by type, so it may be called only while a handler is active.
    try {
        throw;
    } catch (const _com_error& e) {
        std::string description = e.Description();
        if (description.empty()) {
            char code[32];
            // Without a description the result code stands in, written as eight hex digits such as
            // "error 0x80004005".
            std::snprintf(code, sizeof code, "error 0x%08lX", static_cast<unsigned long>(e.Error()));
            description = code;
        }
        return description;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return std::string();
    }
}
}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CCmdTarget)
END_MESSAGE_MAP()

CDialog::~CDialog() {
    // Only a modeless window can outlive its creating call; DoModal returns after its window is
    // gone. IsWindow guards against a handle that no longer names a window.
    if (m_bModeless && m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

INT_PTR CDialog::DoModal() {
    m_bModeless = false;
    return ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), ModalOwner(),
                             &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

HWND CDialog::ModalOwner() const {
    // The main window has no window yet when it is itself started, so it runs unowned, as
    // does a dialog shown before it.
    return m_pParentWnd ? m_pParentWnd->m_hWnd : AfxGetMainWindow();
}

BOOL CDialog::Create(CWnd* pParentWnd) {
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    m_bModeless = true;
    return ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), ParentHwnd(),
                                &CDialog::DialogProc, reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialog::EndDialog(int nResult) {
    // Kept in the object because a modeless dialog has no DoModal call to return it; GetResult
    // reads it.
    m_nResult = nResult;
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    // The flag gives the direction: TRUE moves control contents into members, FALSE fills the
    // controls from the members.
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::CenterWindow() {
    // Over the owner when there is one, else in the middle of the work area.
    RECT area, rc;
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    // A hidden or minimized owner has no useful place on screen to centre over, so the monitor's
    // work area is used then.
    if (hOwner && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner)) {
        ::GetWindowRect(hOwner, &area);
    } else {
        MONITORINFO mi{sizeof mi};
        ::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &mi);
        area = mi.rcWork;
    }
    ::GetWindowRect(m_hWnd, &rc);
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    // A dialog 400 wide over an area from 0 to 1920 gets x = (0 + 1920 - 400) / 2 = 760.
    int x = (area.left + area.right - cx) / 2, y = (area.top + area.bottom - cy) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CDialog::Default() {
    return ::DefWindowProcA(m_current.hwnd, m_current.message, m_current.wParam, m_current.lParam);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* pDlg = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
        // Set before dispatching, as OnInitDialog and CenterWindow already need the handle.
        pDlg->m_hWnd = hWnd;
    }
    auto* pDlg = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hWnd, DWLP_USER));
    // Some messages, WM_SETFONT among them, arrive before WM_INITDIALOG, when no object is
    // attached yet.
    if (!pDlg)
        return FALSE;
    // A handler can cause another message to reach this same dialog before it returns. Restoring
    // the outer message afterwards keeps Default correct for the rest of that handler.
    MSG saved = pDlg->m_current;
    pDlg->m_current = MSG{hWnd, message, wParam, lParam, 0, {}};
    INT_PTR result = pDlg->DispatchReportingFailure(message, wParam, lParam);
    pDlg->m_current = saved;
    // The last message a window gets: both links are cut after its handler ran, so the destructor
    // will not touch a dead handle. The object must therefore live until this point.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hWnd, DWLP_USER, 0);
        pDlg->m_hWnd = nullptr;
    }
    return result;
}

INT_PTR CDialog::DispatchReportingFailure(UINT message, WPARAM wParam, LPARAM lParam) {
    // An exception must not unwind through the system's window code, which would end the
    // program: the handler's failure is told and the dialog goes on with the next message.
    try {
        return OnMessage(message, wParam, lParam);
    } catch (...) {
        // The text is taken inside the catch block, where the rethrow still has an exception to
        // work on.
        const std::string what = DescribeCurrentException();
        const std::string text = what.empty() ? "An unexpected error occurred." : "An unexpected error occurred: " + what;
        GetPrompts().MessageBox(m_hWnd, text.c_str(), AfxGetAppName(), MB_OK | MB_ICONERROR);
        return FALSE;
    }
}

INT_PTR CDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const MessageMap* map = GetMessageMap();
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow();
        return OnInitDialog();
    case WM_COMMAND: {
        UINT id = LOWORD(wParam), code = HIWORD(wParam);
        // The map comes first, so an entry for IDOK or IDCANCEL takes the place of OnOK or
        // OnCancel.
        if (const MessageMapEntry* e = map->Find(MessageMapEntry::Command, id, code)) {
            (this->*(e->onCommand))();
            return TRUE;
        }
        if (code == BN_CLICKED && id == IDOK) { OnOK(); return TRUE; }
        if (code == BN_CLICKED && id == IDCANCEL) { OnCancel(); return TRUE; }
        // Commands the window does not handle go to the application, as menu commands do.
        if (code == 0 && lParam == 0 && AfxGetApp() && AfxGetApp()->OnCmdMsg(id))
            return TRUE;
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        if (const MessageMapEntry* e = map->Find(MessageMapEntry::Notify, static_cast<UINT>(pNMHDR->idFrom), pNMHDR->code)) {
            // A dialog procedure's return value only says that the message was handled. The
            // handler's own result goes back through DWLP_MSGRESULT.
            LRESULT result = 0;
            (this->*(e->onNotify))(pNMHDR, &result);
            ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
            return TRUE;
        }
        return FALSE;
    }
    case WM_SYSCOMMAND:
        if (const MessageMapEntry* e = map->Find(MessageMapEntry::SysCommand)) {
            (this->*(e->onSysCommand))(static_cast<UINT>(wParam), lParam);
            return TRUE;
        }
        return FALSE;
    case WM_PAINT:
        if (const MessageMapEntry* e = map->Find(MessageMapEntry::Paint)) {
            (this->*(e->onCommand))();
            return TRUE;
        }
        return FALSE;
    case WM_QUERYDRAGICON:
        // For this message the system takes the procedure's return value itself as the icon
        // handle, so DWLP_MSGRESULT is not used.
        if (const MessageMapEntry* e = map->Find(MessageMapEntry::QueryDragIcon))
            return reinterpret_cast<INT_PTR>((this->*(e->onQueryDragIcon))());
        return FALSE;
    default:
        // Other messages are looked up by their number, and their handler's result also travels in
        // DWLP_MSGRESULT.
        if (const MessageMapEntry* e = map->Find(MessageMapEntry::Message, message)) {
            ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, (this->*(e->onMessage))(wParam, lParam));
            return TRUE;
        }
        return FALSE;
    }
}
