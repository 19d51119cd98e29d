// Drives the utility's windows from another process, by caption and window messages:
//   windriver wait CAPTION [--dismiss OTHER]... [--timeout SECONDS]
//       waits until a window CAPTION is shown, pressing OK on any OTHER shown meanwhile;
//   windriver press CAPTION ID          clicks the button ID of window CAPTION;
//   windriver select CAPTION ID ROW     selects a row of the list view ID, as a click does;
//   windriver pick CAPTION ID ENTRY     picks an entry of the drop-down list ID by its index,
//                                       telling the window as a click does;
//   windriver rows CAPTION ID           waits until the list view ID has a row;
//   windriver text CAPTION ID           waits until the control ID has a text;
//   windriver close CAPTION             asks the window to close, as its close box does;
//   windriver syscommand CAPTION ID     chooses the item ID of the window's system menu;
//   windriver rect CAPTION ID           prints where the control ID is on the screen:
//                                       "left top right bottom";
//   windriver answer CAPTION [ID] [--timeout SECONDS]
//       waits for a message box CAPTION, prints its text, presses its button ID (OK when
//       none is given) and waits until it has gone.
// Exit code 0 on success, 1 when the window or the condition did not come, 2 for a wrong
// command line.
#include "tests/driver/RemoteWindows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
using namespace windriver;

int Fail(const char* what, const char* caption) {
    std::fprintf(stderr, "windriver: %s \"%s\"\n", what, caption);
    return 1;
}

int Wait(const char* caption, const std::vector<const char*>& dismiss, double seconds) {
    const bool bShown = WaitUntil(
        [&] {
            for (const char* other : dismiss) {
                if (HWND hOther = FindShownWindow(other))
                    PressButton(hOther, IDOK);
            }
            return FindShownWindow(caption) != nullptr;
        },
        static_cast<DWORD>(seconds * 1000));
    return bShown ? 0 : Fail("no window shown in time:", caption);
}

// A message box is the window of that caption with a message text: a window of the same
// caption before it (a progress window) is waited out.
int Answer(const char* caption, int nButton, double seconds) {
    HWND hBox = nullptr;
    const auto shown = [&] { return (hBox = FindShownWindow(caption)) != nullptr && ::GetDlgItem(hBox, kMessageBoxTextId); };
    if (!WaitUntil(shown, static_cast<DWORD>(seconds * 1000)))
        return Fail("no message box shown in time:", caption);
    std::printf("%s\n", MessageBoxText(hBox).c_str());
    PressButton(hBox, nButton);
    return WaitUntil([&] { return !::IsWindow(hBox) || !::IsWindowVisible(hBox); }) ? 0 : Fail("message box stays:", caption);
}

int Usage() {
    std::fprintf(stderr, "usage: windriver wait CAPTION [--dismiss OTHER]... [--timeout SECONDS]\n"
                         "       windriver press CAPTION ID\n"
                         "       windriver select CAPTION ID ROW\n"
                         "       windriver rows CAPTION ID\n"
                         "       windriver text CAPTION ID\n"
                         "       windriver close CAPTION\n"
                         "       windriver syscommand CAPTION ID\n"
                         "       windriver rect CAPTION ID\n"
                         "       windriver answer CAPTION [ID] [--timeout SECONDS]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    const char* command = argv[1];
    const char* caption = argv[2];
    if (std::strcmp(command, "wait") == 0 || std::strcmp(command, "answer") == 0) {
        const bool bAnswer = command[0] == 'a';
        int nButton = IDOK;
        int i = 3;
        if (bAnswer && i < argc && std::strcmp(argv[i], "--timeout") != 0)
            nButton = std::atoi(argv[i++]);
        std::vector<const char*> dismiss;
        double seconds = 60;
        for (; i < argc; i += 2) {
            if (i + 1 == argc)
                return Usage();
            if (!bAnswer && std::strcmp(argv[i], "--dismiss") == 0)
                dismiss.push_back(argv[i + 1]);
            else if (std::strcmp(argv[i], "--timeout") == 0)
                seconds = std::atof(argv[i + 1]);
            else
                return Usage();
        }
        return bAnswer ? Answer(caption, nButton, seconds) : Wait(caption, dismiss, seconds);
    }
    HWND hWnd = FindShownWindow(caption);
    if (!hWnd)
        return Fail("no window", caption);
    if (std::strcmp(command, "close") == 0 && argc == 3) {
        AskToClose(hWnd);
        return 0;
    }
    if (argc < 4)
        return Usage();
    const int nId = std::atoi(argv[3]);
    if (std::strcmp(command, "press") == 0 && argc == 4) {
        PressButton(hWnd, nId);
        return 0;
    }
    if (std::strcmp(command, "syscommand") == 0 && argc == 4) {
        // Posted: the command may open a modal window, which would hold a sent message.
        ::PostMessageA(hWnd, WM_SYSCOMMAND, static_cast<WPARAM>(nId), 0);
        return 0;
    }
    if (std::strcmp(command, "rect") == 0 && argc == 4) {
        RECT rc;
        if (!::GetWindowRect(::GetDlgItem(hWnd, nId), &rc))
            return Fail("no such control in", caption);
        std::printf("%ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
        return 0;
    }
    if (std::strcmp(command, "pick") == 0 && argc == 5) {
        HWND hCombo = ::GetDlgItem(hWnd, nId);
        if (::SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(std::atoi(argv[4])), 0) == CB_ERR)
            return Fail("no such entry in a list of", caption);
        ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
        return 0;
    }
    if (std::strcmp(command, "text") == 0 && argc == 4)
        return WaitUntil([&] { return !ItemText(hWnd, nId).empty(); }) ? 0 : Fail("no text in a control of", caption);
    RemoteListView list(::GetDlgItem(hWnd, nId));
    if (std::strcmp(command, "rows") == 0 && argc == 4)
        return WaitUntil([&] { return list.RowCount() > 0; }) ? 0 : Fail("no rows in a list of", caption);
    if (std::strcmp(command, "select") == 0 && argc == 5)
        return list.Select(std::atoi(argv[4])) ? 0 : Fail("cannot select a row in a list of", caption);
    return Usage();
}
