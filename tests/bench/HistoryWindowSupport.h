// What the history window's benchmarks share: the window made as its command makes it,
// the messages a message loop would handle, the process's private bytes, a click on a
// heading, and the window's template alone, their floor.
#pragma once

#include "history/HistoryDlg.h"
#include "tests/bench/BenchWindow.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace bench {

// What a message loop does before the program waits for input: every message waiting
// handled, the paints of the windows left invalid last.
void HandleWaitingMessages(HWND hDlg);
// The window and its controls painted now, then what their painting left waiting.
void PaintAndSettle(HWND hDlg);
// A control and its children painted again, now.
void Repaint(HWND hWnd);
bool IsPainted(HWND hWnd);

// The process's private bytes: the commit charge, PagefileUsage, which Windows gives as
// PrivateUsage too; Wine fills in only PagefileUsage (its resident private memory).
double PrivateBytes();
// Their highest since the process began (PeakPagefileUsage), where Wine fills it in; 0 where not.
double PeakPrivateBytes();

// The history window over the archive's files, made over the main window as its command
// makes it, shown and painted: its reading has begun, not ended.
std::unique_ptr<CHistoryDlg> ShowHistory(const std::vector<std::string>& files, BenchWindow& window);
// Handles the window's messages until its reading has ended and it is painted; each wait
// for a message, calls sample. Throws after 10 minutes.
void WaitUntilFilled(CHistoryDlg& dlg, void (*sample)() = nullptr);

// A click on a heading as the header tells its list view of one (which tells the window,
// LVN_COLUMNCLICK), then the repaint.
void ClickHeading(HWND hList, int column);

// The history window's template alone, over the main window: its controls as the template
// makes them, the list's columns headed as the window heads them, no rows, no data.
class HistoryTemplate {
public:
    explicit HistoryTemplate(BenchWindow& window);
    ~HistoryTemplate();
    HistoryTemplate(const HistoryTemplate&) = delete;
    HistoryTemplate& operator=(const HistoryTemplate&) = delete;

    HWND Dialog() const { return m_hDlg; }
    HWND Control(int nID) const { return ::GetDlgItem(m_hDlg, nID); }

private:
    HWND m_hDlg;
};

}  // namespace bench
