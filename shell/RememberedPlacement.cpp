#include "shell/RememberedPlacement.h"

#include "framework/CWinApp.h"

#include <algorithm>
#include <limits>

namespace {
constexpr const char* kEntries[] = {"Left", "Top", "Right", "Bottom"};
constexpr const char* kMaximized = "Maximized";

// One edge of the rect: the ones of rc in kEntries' order.
LONG& Edge(RECT& rc, int i) {
    LONG* edges[] = {&rc.left, &rc.top, &rc.right, &rc.bottom};
    return *edges[i];
}

// The span [from, to) at least minSize long, moved (and shortened to no less than
// minSize) into [low, high). Reckoned wide: the profile may hold any number.
void FitSpan(LONG& from, LONG& to, LONG minSize, LONG low, LONG high) {
    const long long size = std::max<long long>(minSize, std::min<long long>(1LL * to - from, 1LL * high - low));
    from = static_cast<LONG>(std::max<long long>(low, std::min<long long>(from, high - size)));
    to = static_cast<LONG>(from + size);
}
}  // namespace

// The rect of the window as it is when restored, in the coordinates of
// GetWindowPlacement: those of the work area, which the restoring takes again.
void SaveWindowPlacement(HWND hWnd, const char* pszSection) {
    WINDOWPLACEMENT placement{sizeof placement};
    if (!::GetWindowPlacement(hWnd, &placement))
        return;
    CWinApp* pApp = AfxGetApp();
    for (int i = 0; i < 4; ++i)
        pApp->WriteProfileInt(pszSection, kEntries[i], Edge(placement.rcNormalPosition, i));
    pApp->WriteProfileInt(pszSection, kMaximized, ::IsZoomed(hWnd) ? 1 : 0);
}

void RestoreWindowPlacement(HWND hWnd, const char* pszSection, SIZE minSize) {
    CWinApp* pApp = AfxGetApp();
    RECT rc{};
    for (int i = 0; i < 4; ++i) {
        constexpr int kNone = std::numeric_limits<int>::min();  // below any coordinate a window takes
        const int nValue = static_cast<int>(pApp->GetProfileInt(pszSection, kEntries[i], kNone));
        if (nValue == kNone)
            return;
        Edge(rc, i) = nValue;
    }
    MONITORINFO monitor{sizeof monitor};
    if (!::GetMonitorInfoA(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    // Work area coordinates start at the work area's corner of the primary monitor;
    // the monitor's work area in them:
    MONITORINFO primary{sizeof primary};
    ::GetMonitorInfoA(::MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary);
    RECT work = monitor.rcWork;
    ::OffsetRect(&work, -(primary.rcWork.left - primary.rcMonitor.left), -(primary.rcWork.top - primary.rcMonitor.top));
    FitSpan(rc.left, rc.right, minSize.cx, work.left, work.right);
    FitSpan(rc.top, rc.bottom, minSize.cy, work.top, work.bottom);

    WINDOWPLACEMENT placement{sizeof placement};
    ::GetWindowPlacement(hWnd, &placement);
    placement.rcNormalPosition = rc;
    const bool bMaximized = pApp->GetProfileInt(pszSection, kMaximized, 0) != 0;
    placement.showCmd = bMaximized ? SW_SHOWMAXIMIZED : ::IsWindowVisible(hWnd) ? SW_SHOWNORMAL : SW_HIDE;
    ::SetWindowPlacement(hWnd, &placement);
}
