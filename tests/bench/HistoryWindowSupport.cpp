/*
 * Drives the history window and its bare template from a benchmark without a message loop of its
 * own. Work that the windows do through messages goes on only while these functions pump the
 * thread's queue, so showing, waiting and clicking all end by painting and emptying it. The
 * template goes through the same click and paint paths as the real window, which makes their times
 * comparable.
 */
#include "tests/bench/HistoryWindowSupport.h"

#include "history/HistoryView.h"
#include "res/resource.h"

#include <commctrl.h>
#include <psapi.h>

#include <stdexcept>

namespace bench {

void HandleWaitingMessages(HWND hDlg) {
    MSG msg;
    // The null window takes messages of every window of this thread, not only the dialog's.
    // WM_PAINT comes once no posted message is left, and keeps coming until its window is
    // validated.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Messages that IsDialogMessage has handled must not be dispatched a second time.
        if (!::IsDialogMessageA(hDlg, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

void PaintAndSettle(HWND hDlg) {
    ::UpdateWindow(hDlg);
    HandleWaitingMessages(hDlg);
}

void Repaint(HWND hWnd) {
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// GetUpdateRect returns zero when nothing is left to paint; FALSE keeps the check from erasing the
// background.
bool IsPainted(HWND hWnd) { return ::IsWindowVisible(hWnd) && !::GetUpdateRect(hWnd, nullptr, FALSE); }

namespace {
PROCESS_MEMORY_COUNTERS_EX MemoryCounters() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    // The call takes the base structure's pointer; the size passed tells it that the longer one is
    // there to fill.
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof counters))
        throw std::runtime_error("no memory counters for this process");
    return counters;
}
}  // namespace

double PrivateBytes() { return static_cast<double>(MemoryCounters().PagefileUsage); }

double PeakPrivateBytes() { return static_cast<double>(MemoryCounters().PeakPagefileUsage); }

std::unique_ptr<CHistoryDlg> ShowHistory(const std::vector<std::string>& files, BenchWindow& window) {
    auto dlg = std::make_unique<CHistoryDlg>(HistorySources{files, files.size()}, &window.dlg);
    if (!dlg->Create())
        throw std::runtime_error("cannot create the history window");
    dlg->ShowWindow(SW_SHOW);
    PaintAndSettle(dlg->m_hWnd);
    return dlg;
}

void WaitUntilFilled(CHistoryDlg& dlg, void (*sample)()) {
    // 600,000 ms are the 10 minutes. The tick count is 64 bits wide, so it does not wrap during a
    // run.
    const ULONGLONG until = ::GetTickCount64() + 600000;
    while (dlg.IsReading()) {
        if (::GetTickCount64() > until)
            throw std::runtime_error("the history window did not end its reading in 10 minutes");
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        if (sample)
            sample();
        // Sampling comes before the messages, at least about every 20 ms while none arrive,
        // because the wait then times out.
        HandleWaitingMessages(dlg.m_hWnd);
    }
    PaintAndSettle(dlg.m_hWnd);
}

void ClickHeading(HWND hList, int column) {
    HWND hHeader = reinterpret_cast<HWND>(::SendMessageA(hList, LVM_GETHEADER, 0, 0));
    NMHEADERW click{};
    // The notification is sent straight to the list view, so the click needs no mouse position and
    // no visible heading. SendMessage returns after the list view has handled it, so a caller's
    // timing includes that work.
    click.hdr = {hHeader, static_cast<UINT_PTR>(::GetDlgCtrlID(hHeader)), static_cast<UINT>(HDN_ITEMCLICKW)};
    click.iItem = column;
    ::SendMessageW(hList, WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
    PaintAndSettle(::GetParent(hList));
}

namespace {
// TRUE for WM_INITDIALOG lets the system set the first focus; 0 for the rest leaves them to the
// default handling.
INT_PTR CALLBACK TemplateDialogProc(HWND, UINT nMessage, WPARAM, LPARAM) { return nMessage == WM_INITDIALOG; }
}  // namespace

// The chart's class is registered as the window registers it, before its template is made.
HistoryTemplate::HistoryTemplate(BenchWindow& window)
    : m_hDlg(RegisterProgressChartClass(AfxGetResourceHandle())
                 ? ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_HISTORY), window.dlg.m_hWnd,
                                        TemplateDialogProc, 0)
                 : nullptr) {
    // A failed class registration also ends here, with no window to destroy.
    if (!m_hDlg)
        throw std::runtime_error("cannot create the history window's template");
    HWND hList = Control(IDC_HISTORY_LIST);
    const std::vector<std::string> headings = HistoryHeadings();
    for (std::size_t c = 0; c < headings.size(); ++c) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        // The list view copies the text during the insertion, so the heading's string need not
        // outlive the call and is not written to.
        column.pszText = const_cast<char*>(headings[c].c_str());
        column.cx = 80;
        ::SendMessageA(hList, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&column));
    }
    ::ShowWindow(m_hDlg, SW_SHOW);
    PaintAndSettle(m_hDlg);
}

// Destroying the dialog destroys its controls too; it has to happen on the thread that created it.
HistoryTemplate::~HistoryTemplate() { ::DestroyWindow(m_hDlg); }

}  // namespace bench
