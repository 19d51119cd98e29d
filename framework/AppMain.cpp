// The program's entry point: runs the application object's InitInstance, and a message
// loop only when InitInstance asks for one by returning TRUE.
#include "framework/CWinApp.h"
#include "framework/ResourceHandle.h"

#include <commctrl.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    AfxSetResourceHandle(hInstance);
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !pApp->InitInstance())
        return 0;
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
