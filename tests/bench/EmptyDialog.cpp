// A program that shows only an empty dialog and ends when it is closed: what starting
// any dialog program costs, measured beside the utility's start-up.
#include <windows.h>

namespace {
INT_PTR CALLBACK EmptyDialogProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM) {
    if (nMessage == WM_CLOSE || (nMessage == WM_COMMAND && LOWORD(wParam) == IDCANCEL)) {
        ::EndDialog(hDlg, IDCANCEL);
        return TRUE;
    }
    return nMessage == WM_INITDIALOG;
}
}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    return static_cast<int>(::DialogBoxParamA(hInstance, MAKEINTRESOURCEA(1), nullptr, EmptyDialogProc, 0));
}
