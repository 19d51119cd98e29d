// Drives the utility's windows from another process, by caption and window messages:
//   windriver wait CAPTION [--dismiss OTHER]... [--timeout SECONDS]
//       waits until a window CAPTION is shown, pressing OK on any OTHER shown meanwhile;
//   windriver close CAPTION    asks the window to close, as its close box does.
// Exit code 0 on success, 1 when the window did not come, 2 for a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
HWND ShownWindow(const char* caption) {
    HWND hWnd = ::FindWindowA(nullptr, caption);
    return hWnd && ::IsWindowVisible(hWnd) ? hWnd : nullptr;
}

int Wait(const char* caption, const std::vector<const char*>& dismiss, double seconds) {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    while (::GetTickCount64() < deadline) {
        for (const char* other : dismiss) {
            if (HWND hOther = ShownWindow(other))
                ::PostMessageA(hOther, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        if (ShownWindow(caption))
            return 0;
        ::Sleep(50);
    }
    std::fprintf(stderr, "windriver: no window \"%s\" within %.0f s\n", caption, seconds);
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "wait") == 0) {
        std::vector<const char*> dismiss;
        double seconds = 60;
        for (int i = 3; i + 1 < argc; i += 2) {
            if (std::strcmp(argv[i], "--dismiss") == 0)
                dismiss.push_back(argv[i + 1]);
            else if (std::strcmp(argv[i], "--timeout") == 0)
                seconds = std::atof(argv[i + 1]);
        }
        return Wait(argv[2], dismiss, seconds);
    }
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
        HWND hWnd = ::FindWindowA(nullptr, argv[2]);
        return hWnd && ::PostMessageA(hWnd, WM_CLOSE, 0, 0) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: windriver wait CAPTION [--dismiss OTHER]... [--timeout SECONDS]\n"
                         "       windriver close CAPTION\n");
    return 2;
}
