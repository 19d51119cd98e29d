/*
 * Builds the files and windows the history tests run on, and drives them as a user would. SetUp
 * writes session files picked by index from one demo card, opens the main window on the card file,
 * and keeps a further file of all the sessions as the reference for expected rows. OpenHistory
 * then creates the history window and pumps messages until its reading ends, so the helpers that
 * read or operate its controls need it called first. HeldOpening works across threads: two events
 * stop a reading at a chosen file until the test releases it.
 */
#include "tests/history_window/HistoryFixture.h"

#include "archive/ArchiveFolder.h"
#include "history/HistoryView.h"
#include "res/resource.h"
#include "sessions/SessionFileRecords.h"
#include "sessions/SessionTexts.h"
#include "sessionstore/msf/Folder.h"
#include "tests/support/ArchiveFixture.h"
#include "tools/msftool/Card.h"

#include <oleauto.h>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {
// Both ends are included, so Range(6, 14) gives nine indexes; last must not be below first.
std::vector<std::size_t> Range(std::size_t first, std::size_t last) {
    std::vector<std::size_t> indexes(last - first + 1);
    std::iota(indexes.begin(), indexes.end(), first);
    return indexes;
}

int g_nMenuDowns = 0;
// Runs every 20 ms until a window of the system's menu class exists, then stops its timer before
// posting the keys, so they are sent once. The menu's own message loop takes them from the
// thread's queue.
void CALLBACK PickMenuItem(HWND hWnd, UINT, UINT_PTR nTimer, DWORD) {
    if (!::FindWindowA("#32768", nullptr))
        return;
    ::KillTimer(hWnd, nTimer);
    for (int i = 0; i < g_nMenuDowns; ++i)
        ::PostMessageA(hWnd, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageA(hWnd, WM_KEYDOWN, VK_RETURN, 0);
}
}  // namespace

std::string ReadBytes(const std::string& path) {
    // Sharing only for reading makes this fail while another handle has the file open for writing;
    // the caller then gets the "(no file ...)" text, not an exception.
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return "(no file " + path + ")";
    std::string bytes(::GetFileSize(h, nullptr), '\0');
    DWORD n = 0;
    ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    ::CloseHandle(h);
    bytes.resize(n);
    return bytes;
}

void PickMenuItemSoon(HWND hWnd, int nDowns) {
    // The timer callback has no parameter for the count, hence the global. A second call for the
    // same window replaces the pending pick.
    g_nMenuDowns = nDowns;
    ::SetTimer(hWnd, 1, 20, &PickMenuItem);
}

void WriteDemoSessions(const std::string& path, const std::vector<std::size_t>& indexes) {
    const card::Card demoCard = card::ReadCard(DemoCardDescription());
    // The history reads no recorded data: a few blocks a session keep the files small, the
    // same few wherever it lies, so that a session in two files is the same one.
    msf::CreateSessionFile(path, 4000, 46000.0);
    std::string error;
    msf::SessionFile file = msf::SessionFile::Open(msf::OpenBlockFile(path, msf::Access::ReadWrite, &error));
    for (std::size_t i : indexes) {
        // An index beyond the card's sessions throws here.
        msf::NewSession session = demoCard.sessions.at(i).session;
        // Each session ends 10 blocks past the file's end as it stands before the append, so the
        // header is read anew on each round.
        session.endBlock = file.header().endBlock + 10;
        file.Append(session);
    }
}

// The wait is released before its event is closed. Openers handed out keep a pointer to this
// object, so whatever reads through them must be gone first.
HeldOpening::~HeldOpening() {
    LetGo();
    ::CloseHandle(m_reached);
    ::CloseHandle(m_go);
}

msf::FileOpener HeldOpening::Opener() {
    return [this](const std::string& path, msf::Access access, std::string* pError) {
        // Only openings of the held path count down. With nth 2 the first takes the counter from 2
        // to 1 and passes, the second finds 1 and is held; later ones find 0 or less and pass.
        if (path == m_path && m_toGo.fetch_sub(1) == 1) {
            ::SetEvent(m_reached);
            ::WaitForSingleObject(m_go, 30000);
        }
        return msf::OpenBlockFile(path, access, pError);
    };
}

// Both events are manual-reset, so an earlier LetGo would otherwise let the next hold straight
// through. The path is a plain string read by the opening thread, so it may change only while none
// runs.
void HeldOpening::HoldAt(std::string path, int nth) {
    ::ResetEvent(m_reached);
    ::ResetEvent(m_go);
    m_path = std::move(path);
    m_toGo = nth;
}

bool HandleMessagesUntil(const std::function<bool()>& done) {
    const ULONGLONG until = ::GetTickCount64() + 30000;
    while (!done()) {
        // The deadline is checked between rounds, and the 50 ms wait below gets done() asked again
        // even when no message arrives.
        if (::GetTickCount64() > until)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return true;
}

bool WaitForReading(HWND hDlg) {
    HWND hStop = ::GetDlgItem(hDlg, IDC_HISTORY_STOP_READING);
    // The style bit is read because IsWindowVisible would also be false for a child of a hidden
    // window, which would end the wait at once.
    return HandleMessagesUntil([hStop] { return (::GetWindowLongA(hStop, GWL_STYLE) & WS_VISIBLE) == 0; });
}

std::map<std::string, std::string> FileBytesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return files;
    do {
        // Subfolders are skipped, not descended into, and so are the "." and ".." entries.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            files[found.cFileName] = ReadBytes(folder + "\\" + found.cFileName);
    } while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    return files;
}

void HistoryTest::SetUp() {
    ShellTest::SetUp();
    ChooseInterfaceLanguage();
    savedAppDir = g_strAppDir;
    g_strAppDir = folder.path().c_str();
    SetArchiveFolder(archive.c_str());
    ASSERT_TRUE(::CreateDirectoryA(archive.c_str(), nullptr));
    WriteDemoSessions(msf::JoinPath(archive, "2026-11-02 09-00-00.msf"), Range(0, 9));
    WriteDemoSessions(msf::JoinPath(archive, "2026-12-01 17-30-00.msf"), Range(6, 14));
    // Sessions 12 to 14 are in the second archive file too, as 6 to 9 are in both archive files,
    // so the history meets duplicates of both kinds.
    WriteDemoSessions(card, Range(12, 20));
    const std::string all = folder.Path("all.msf");
    // Written in card order from 0, so an index into this file is also the demo card's index.
    WriteDemoSessions(all, Range(0, kDemoSessions - 1));
    std::string error;
    demo.emplace(msf::SessionFile::Open(msf::OpenBlockFile(all, msf::Access::Read, &error)));

    window = std::make_unique<MainWindow>();
    ASSERT_TRUE(g_pSessionMgr) << "the session store is not registered";
    // The answer to the file prompt must be in place before the button handler asks for it.
    prompts.fileAnswers = {card};
    window->dlg.OnFindButton();
    ASSERT_TRUE(window->dlg.m_bFileOpen);
}

void HistoryTest::TearDown() {
    // The history window goes before the main window it was created over, and the application
    // folder is restored only once both are gone.
    history.reset();
    window.reset();
    g_strAppDir = savedAppDir;
    ShellTest::TearDown();
}

CHistoryDlg& HistoryTest::OpenHistory(msf::FileOpener open) {
    history = std::make_unique<CHistoryDlg>(HistoryFiles(window->dlg.m_bFileOpen ? card.c_str() : ""), &window->dlg,
                                            std::move(open));
    // EXPECT, because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(history->Create());
    EXPECT_TRUE(WaitForReading(history->m_hWnd));
    return *history;
}

std::vector<std::vector<std::string>> HistoryTest::ListCells() {
    std::vector<std::vector<std::string>> rows;
    const CListCtrl& list = history->m_lcSessions;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < static_cast<int>(history::kHistoryColumns); ++c)
            rows.back().push_back(list.GetItemText(r, c).str());
    }
    return rows;
}

std::string HistoryTest::Text(int nID) { return WindowText(::GetDlgItem(history->m_hWnd, nID)); }

std::vector<std::string> HistoryTest::DemoListRow(std::size_t i) {
    const details::SessionFileValues values(demo->session(i));
    // Rows are numbered from 1, so session 0 is passed as number 1. A session that yields no row
    // comes back as an empty vector, which DemoNewestFirst uses to leave it out.
    const std::optional<details::ListRow> row = details::OwnSessionRow(values, i + 1, LoadListTexts(), AnsiFileText);
    if (!row)
        return {};
    return std::vector<std::string>(row->begin(), row->end());
}

std::vector<std::size_t> HistoryTest::DemoNewestFirst() {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < kDemoSessions; ++i)
        if (!DemoListRow(i).empty())
            order.push_back(i);
    // Stable, so sessions with equal start dates stay in index order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return *details::SessionFileValues(demo->session(a)).StartDate() >
               *details::SessionFileValues(demo->session(b)).StartDate();
    });
    return order;
}

void HistoryTest::PickClient(const char* pszEntry) {
    // Selecting an entry from code sends no CBN_SELCHANGE, so the notification follows by hand.
    SelectComboText(history->m_hWnd, IDC_HISTORY_CLIENT, pszEntry);
    ::SendMessageA(history->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_HISTORY_CLIENT, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(history->m_cbClient.m_hWnd));
}

void HistoryTest::PickDay(int nID, const char* pszDay) {
    NMDATETIMECHANGE change{};
    change.nmhdr = {::GetDlgItem(history->m_hWnd, nID), static_cast<UINT_PTR>(nID), static_cast<UINT>(DTN_DATETIMECHANGE)};
    change.dwFlags = GDT_NONE;
    if (pszDay) {
        int y = 0, m = 0, d = 0;
        // "2026-01-14" gives year 2026, month 1, day 14; the other fields stay zero.
        std::sscanf(pszDay, "%d-%d-%d", &y, &m, &d);
        change.st.wYear = static_cast<WORD>(y);
        change.st.wMonth = static_cast<WORD>(m);
        change.st.wDay = static_cast<WORD>(d);
        change.dwFlags = GDT_VALID;
    }
    // The picker is set before the notification goes out, so a handler finds the same day in the
    // control and in the message.
    history->m_dtFrom.m_hWnd == change.nmhdr.hwndFrom ? history->m_dtFrom.SetTime(pszDay ? &change.st : nullptr)
                                                      : history->m_dtTo.SetTime(pszDay ? &change.st : nullptr);
    ::SendMessageA(history->m_hWnd, WM_NOTIFY, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(&change));
}

std::vector<std::string> HistoryTest::Messages() const {
    std::vector<std::string> texts;
    for (const RecordedMessage& m : prompts.messages)
        texts.push_back(m.text);
    return texts;
}

std::string HistoryTest::Saved(std::size_t n) const {
    // Only 1 takes the singular; 0 reads "0 files have been saved".
    return (n == 1 ? std::string("1 file has been saved to \"") : std::to_string(n) + " files have been saved to \"") +
           exportDir + "\".";
}
