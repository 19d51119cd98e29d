// A program that shows the main window's dialog template and nothing more: what creating
// the window's controls costs at start-up, beside the empty dialog and the utility.
#include "res/resource.h"

#include <windows.h>
#include <commctrl.h>

namespace {
INT_PTR CALLBACK TemplateDialogProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM) {
    if (nMessage == WM_INITDIALOG) {
        ::SetWindowTextA(hDlg, "Main window template");
        return TRUE;
    }
    if (nMessage == WM_CLOSE || (nMessage == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))) {
        ::EndDialog(hDlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}
}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    return static_cast<int>(
        ::DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, TemplateDialogProc, 0));
}
