// The session history as Windows users expect it: its size and place kept from one opening
// to the next, maximized too, and brought back onto the screen; a row's report from a
// double-click or the list's menu, byte for byte the export dialog's and opened as it
// opens it; the selected rows copied as tab-separated text, from Ctrl+C or the menu, and
// a clipboard another program holds.
#include "report/ExportDlg.h"
#include "report/ReportLayout.h"
#include "res/resource.h"
#include "sessionstore/msf/Win32Text.h"
#include "shell/SessionListColumns.h"
#include "tests/history_window/HistoryFixture.h"

#include <string>
#include <thread>
#include <vector>

namespace {

// A rect as "left,top - right,bottom", for comparing and for the failure's message.
std::string Corners(const RECT& rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + " - " + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

class HistoryConventionsTest : public HistoryTest {
protected:
    // Closes the window as the user does, so that it remembers its size and place.
    void CloseHistory() {
        ::DestroyWindow(history->m_hWnd);
        history.reset();
    }
    RECT WindowRect() const {
        RECT rc{};
        ::GetWindowRect(history->m_hWnd, &rc);
        return rc;
    }
    // The list's item of the card's session n (from 1), one the card holds alone.
    int ItemOfCardSession(int n) const {
        const history::HistoryTable& table = history->Table();
        const std::vector<std::uint32_t>& listed = history->Listed();
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const history::HistoryRow& row = table.rows[listed[i]];
            if (row.file + 1 == table.files.size() && row.session + 1 == static_cast<std::uint32_t>(n))
                return static_cast<int>(i);
        }
        return -1;
    }
    void DoubleClick(int nItem) {
        HWND hList = history->m_lcSessions;
        RECT rc{};
        rc.left = LVIR_BOUNDS;
        history->m_lcSessions.EnsureVisible(nItem, FALSE);
        ::SendMessageA(hList, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rc));
        ::SendMessageA(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rc.left + 5, (rc.top + rc.bottom) / 2));
    }
    void Select(const std::vector<int>& items) {
        for (const int nItem : items)
            history->m_lcSessions.SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // The list's menu from the keyboard, its item this many places down picked (the first
    // one down).
    void PickFromMenu(int nDowns) {
        PickMenuItemSoon(history->m_hWnd, nDowns);
        history->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(history->m_lcSessions.m_hWnd), LPARAM{-1});
    }
    void PressCtrlC() {
        BYTE keys[256] = {}, saved[256] = {};
        ::GetKeyboardState(saved);
        std::copy(std::begin(saved), std::end(saved), keys);
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        ::SendMessageA(history->m_lcSessions, WM_KEYDOWN, 'C', 0);
        ::SetKeyboardState(saved);
    }
    // What the main window's Export writes for the card's session n with the export
    // dialog's proposals taken: the file it opened and its bytes.
    std::pair<std::string, std::string> ExportedByTheExportDialog(int n) {
        window->dlg.ShowSessionDetails(n);
        ::CreateDirectoryA(exportDir.c_str(), nullptr);  // as the program makes it when it starts
        prompts.opened.clear();
        WhenDialogShows([](HWND hDlg) { PressButton(hDlg, IDOK); });
        window->dlg.OnExport();
        EXPECT_TRUE(DialogActionRan());
        if (prompts.opened.size() != 1)
            return {"(nothing opened)", ""};
        const std::string path = prompts.opened[0];
        prompts.opened.clear();
        std::string bytes = ReadBytes(path);
        ::DeleteFileA(path.c_str());
        return {path, bytes};
    }
    // The clipboard's Unicode text in the ANSI code page, as the window shows texts.
    static std::string ClipboardText() {
        std::string text = "(no text)";
        if (!::OpenClipboard(nullptr))
            return "(clipboard not opened)";
        if (HANDLE hData = ::GetClipboardData(CF_UNICODETEXT)) {
            const auto* pWide = static_cast<const wchar_t*>(::GlobalLock(hData));
            text.assign(static_cast<std::size_t>(::WideCharToMultiByte(CP_ACP, 0, pWide, -1, nullptr, 0, nullptr, nullptr)), '\0');
            ::WideCharToMultiByte(CP_ACP, 0, pWide, -1, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
            text.pop_back();
            ::GlobalUnlock(hData);
        }
        ::EmptyClipboard();
        ::CloseClipboard();
        return text;
    }
    // The headings' row, then the list's items as it shows them, tab-separated, each line ended by CRLF.
    std::string ShownRows(const std::vector<int>& items) {
        std::string text;
        for (int c = 0; c < static_cast<int>(history::kHistoryColumns); ++c) {
            CString heading;
            int nFormat = 0, nWidth = 0;
            history->m_lcSessions.GetColumn(c, heading, nFormat, nWidth);
            text += (c ? "\t" : "") + heading.str();
        }
        text += "\r\n";
        const std::vector<std::vector<std::string>> cells = ListCells();
        for (const int nItem : items) {
            for (std::size_t c = 0; c < cells[static_cast<std::size_t>(nItem)].size(); ++c)
                text += (c ? "\t" : "") + cells[static_cast<std::size_t>(nItem)][c];
            text += "\r\n";
        }
        return text;
    }
};

TEST_F(HistoryConventionsTest, KeepsItsSizeAndPlaceMaximizedTooAndComesBackOntoTheScreen) {
    OpenHistory();
    EXPECT_TRUE(::GetWindowLongA(history->m_hWnd, GWL_STYLE) & WS_MAXIMIZEBOX);
    const RECT first = WindowRect();
    const int cx = first.right - first.left + 120, cy = first.bottom - first.top + 80;
    ::SetWindowPos(history->m_hWnd, nullptr, 40, 30, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT list{};
    ::GetWindowRect(history->m_lcSessions, &list);
    CloseHistory();

    // Opened again where it was left, its controls laid out for that size.
    OpenHistory();
    EXPECT_EQ(Corners(WindowRect()), Corners({40, 30, 40 + cx, 30 + cy}));
    RECT listAgain{};
    ::GetWindowRect(history->m_lcSessions, &listAgain);
    EXPECT_EQ(Corners(listAgain), Corners(list));
    EXPECT_FALSE(::IsZoomed(history->m_hWnd));

    // Maximized, it opens maximized, and restores to where it was before.
    ::ShowWindow(history->m_hWnd, SW_MAXIMIZE);
    CloseHistory();
    OpenHistory();
    EXPECT_TRUE(::IsZoomed(history->m_hWnd));
    ::ShowWindow(history->m_hWnd, SW_RESTORE);
    EXPECT_EQ(Corners(WindowRect()), Corners({40, 30, 40 + cx, 30 + cy}));

    // Left beyond the screen (a monitor since unplugged): back inside the work area, its size kept.
    ::SetWindowPos(history->m_hWnd, nullptr, 20000, -9000, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    CloseHistory();
    OpenHistory();
    MONITORINFO monitor{sizeof monitor};
    ::GetMonitorInfoA(::MonitorFromWindow(history->m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT shown = WindowRect(), inside{};
    EXPECT_EQ(shown.right - shown.left, cx);
    EXPECT_EQ(shown.bottom - shown.top, cy);
    ::IntersectRect(&inside, &shown, &monitor.rcWork);
    EXPECT_EQ(Corners(inside), Corners(shown)) << "the window is not wholly inside the work area";
}

TEST_F(HistoryConventionsTest, ADoubleClickedRowsReportIsTheExportDialogsOwnOpenedAsItOpensIt) {
    AfxGetApp()->WriteProfileString(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_CLINIC, "Clinic of the Bay\r\nRoom 4");
    const int n = 5;  // the card's session 5: its own, in no archive file
    const std::vector<std::string> client = DemoListRow(static_cast<std::size_t>(11 + n));
    AfxGetApp()->WriteProfileString(client[COL_CLIENT_ID].c_str(), client[COL_INITIALS].c_str(), "Jo Dunne");
    for (const int format : {report::RF_HTML, report::RF_TEXT, report::RF_CSV}) {
        SCOPED_TRACE(format);
        AfxGetApp()->WriteProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_FORMAT, format);
        const auto [path, expected] = ExportedByTheExportDialog(n);
        ASSERT_FALSE(expected.empty()) << path;
        OpenHistory();
        const int nItem = ItemOfCardSession(n);
        ASSERT_GE(nItem, 0);
        prompts.messages.clear();
        DoubleClick(nItem);
        EXPECT_EQ(prompts.opened, std::vector<std::string>{path});
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(ReadBytes(path), expected);
        history.reset();
        prompts.opened.clear();
    }

    // The file there: asked about as Export asks; No keeps it, Yes replaces it. With the
    // dialog's "open after export" unchecked, it says where the report went.
    const std::string path = exportDir + "\\Session" + client[COL_CLIENT_ID] + client[COL_INITIALS] + std::to_string(n) + ".csv";
    const std::string written = ReadBytes(path);
    AfxGetApp()->WriteProfileInt(PROFILE_EXPORT_SECTION, PROFILE_EXPORT_OPEN, 0);
    OpenHistory();
    const int nItem = ItemOfCardSession(n);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        ::DeleteFileA(path.c_str());
        {
            HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            ASSERT_NE(h, INVALID_HANDLE_VALUE);
            ::CloseHandle(h);
        }
        prompts.messages.clear();
        prompts.answers = {answer};
        DoubleClick(nItem);
        ASSERT_GE(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, "This file exists. Do you want to overwrite it?");
        EXPECT_EQ(prompts.messages[0].caption, "Export");
        EXPECT_EQ(ReadBytes(path), answer == IDYES ? written : std::string());
        if (answer == IDYES) {
            ASSERT_EQ(prompts.messages.size(), 2u);
            EXPECT_EQ(prompts.messages[1].text, "Your report has been generated and saved to \"" + path + "\".");
        }
    }
    EXPECT_TRUE(prompts.opened.empty());

    // A double-click where no row is does nothing.
    PickDay(IDC_HISTORY_FROM, "2027-01-01");
    ASSERT_EQ(history->m_lcSessions.GetItemCount(), 0);
    prompts.messages.clear();
    ::SendMessageA(history->m_lcSessions, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 30));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.opened.empty());
}

TEST_F(HistoryConventionsTest, TheListsMenuExportsTheSelectedRowsReportAndCopiesTheSelectedRows) {
    const int n = 6;
    const auto [path, expected] = ExportedByTheExportDialog(n);
    ASSERT_FALSE(expected.empty()) << path;
    OpenHistory();
    const int nItem = ItemOfCardSession(n);
    ASSERT_GE(nItem, 0);
    Select({nItem});
    PickFromMenu(1);
    EXPECT_EQ(prompts.opened, std::vector<std::string>{path});
    EXPECT_EQ(ReadBytes(path), expected);

    // Several rows selected: the chart shows the one last selected; Ctrl+C and the menu's
    // Copy give the rows as the list shows them, in its order, under the headings.
    history->m_lcSessions.SetItemState(nItem, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Select({7, 2});
    EXPECT_EQ(history->m_chart.Selected(), history->Listed()[2]);
    PressCtrlC();
    EXPECT_EQ(ClipboardText(), ShownRows({2, 7}));
    PickFromMenu(2);
    EXPECT_EQ(ClipboardText(), ShownRows({2, 7}));
    EXPECT_TRUE(prompts.messages.empty());

    // Another program holding the clipboard open: nothing copied, and the user told why.
    HANDLE hOpened = ::CreateEventA(nullptr, TRUE, FALSE, nullptr), hRelease = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        const BOOL bOpened = ::OpenClipboard(nullptr);
        ::SetEvent(hOpened);
        ::WaitForSingleObject(hRelease, 10000);
        if (bOpened)
            ::CloseClipboard();
    });
    ::WaitForSingleObject(hOpened, 10000);
    PressCtrlC();
    ::SetEvent(hRelease);
    holder.join();
    ::CloseHandle(hOpened);
    ::CloseHandle(hRelease);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "The rows could not be copied:\n" + msf::SystemMessage(ERROR_ACCESS_DENIED));
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

}  // namespace
