// The session history read on a thread of its own: the window shows at once with the
// reading's progress, its filters and buttons disabled; Cancel leaves it usable with the
// sessions read so far and a note; closing it during the reading stops the reading.
#include "history/HistoryView.h"
#include "res/resource.h"
#include "sessions/SessionTexts.h"
#include "tests/history_window/HistoryFixture.h"
#include "tests/support/DialogDriver.h"

#include <chrono>
#include <thread>

namespace {
using history::HistoryColumn;

// The messages waiting handled: the close box's Cancel is posted.
void HandleWaitingMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

bool IsShown(HWND hDlg, int nID) { return (::GetWindowLongA(::GetDlgItem(hDlg, nID), GWL_STYLE) & WS_VISIBLE) != 0; }

class HistoryReadingTest : public HistoryTest {
protected:
    // The window created hidden, its reading held as it opens the second archive file.
    void OpenHeld() {
        sources = HistoryFiles(card.c_str());
        ASSERT_EQ(sources.files.size(), 3u);
        held = std::make_unique<HeldOpening>();
        held->HoldAt(sources.files[1]);
        history = std::make_unique<CHistoryDlg>(sources, &window->dlg, held->Opener());
        ASSERT_TRUE(history->Create());
        ASSERT_TRUE(held->WaitReached());
    }
    void TearDown() override {
        if (held)
            held->LetGo();
        HistoryTest::TearDown();  // the window, and its reading, go before the opener
        held.reset();
    }

    HistorySources sources;
    std::unique_ptr<HeldOpening> held;
};

TEST_F(HistoryReadingTest, ShowsItsProgressThenCancelledListsTheFilesReadSoFarAndStaysUsable) {
    ASSERT_NO_FATAL_FAILURE(OpenHeld());
    HWND hDlg = history->m_hWnd;
    ASSERT_TRUE(HandleMessagesUntil(
        [hDlg] { return WindowText(::GetDlgItem(hDlg, IDC_HISTORY_READING)) == "Reading the archive\x85 1 of 3 files"; }));
    EXPECT_TRUE(history->IsReading());
    EXPECT_TRUE(IsShown(hDlg, IDC_HISTORY_READING));
    EXPECT_TRUE(IsShown(hDlg, IDC_HISTORY_STOP_READING));
    EXPECT_EQ(Text(IDC_HISTORY_STOP_READING), "St&op reading");
    EXPECT_EQ(history->m_lcSessions.GetItemCount(), 0);
    for (const int nID : {IDC_HISTORY_CLIENT, IDC_HISTORY_FROM, IDC_HISTORY_TO, IDC_HISTORY_SUMMARY, IDC_HISTORY_PROGRESS,
                          IDC_HISTORY_REPORTS, IDC_HISTORY_FOLDER_BUTTON})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, nID))) << nID;

    PressButton(hDlg, IDC_HISTORY_STOP_READING);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDC_HISTORY_STOP_READING)));
    held->LetGo();
    ASSERT_TRUE(WaitForReading(hDlg));
    EXPECT_FALSE(history->IsReading());
    EXPECT_FALSE(IsShown(hDlg, IDC_HISTORY_READING));

    // The first archive file's sessions, as a reading of it alone lists them.
    const history::HistoryTable first =
        history::ReadHistory({sources.files[0]}, LoadListTexts(), AnsiFileText, msf::OpenBlockFile, 1);
    ASSERT_FALSE(first.rows.empty());
    EXPECT_TRUE(history->Table().cancelled);
    EXPECT_EQ(history->m_lcSessions.GetItemCount(), static_cast<int>(first.rows.size()));
    EXPECT_EQ(Text(IDC_HISTORY_COUNT), std::to_string(first.rows.size()) + " sessions listed");
    EXPECT_TRUE(IsShown(hDlg, IDC_HISTORY_NOTE));
    EXPECT_EQ(Text(IDC_HISTORY_NOTE), "Reading was cancelled: only part of the archive is listed.");
    for (const int nID : {IDC_HISTORY_CLIENT, IDC_HISTORY_FROM, IDC_HISTORY_TO, IDC_HISTORY_SUMMARY, IDC_HISTORY_FOLDER_BUTTON})
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, nID))) << nID;

    // Its filter and sort work on what was read.
    const std::vector<std::string> clients = ComboEntries(hDlg, IDC_HISTORY_CLIENT);
    ASSERT_EQ(clients.size(), first.clients.size() + 1);
    PickClient(clients[1].c_str());
    const std::size_t nOfFirst = history::FilterRows(first, {0, {}, {}}).size();
    EXPECT_EQ(history->Listed().size(), nOfFirst);
    PickClient(clients[0].c_str());
    NMLISTVIEW click{};
    click.hdr = {history->m_lcSessions.m_hWnd, IDC_HISTORY_LIST, static_cast<UINT>(LVN_COLUMNCLICK)};
    click.iSubItem = static_cast<int>(HistoryColumn::Date);
    history->SendMessage(WM_NOTIFY, IDC_HISTORY_LIST, reinterpret_cast<LPARAM>(&click));
    ASSERT_EQ(history->Listed().size(), first.rows.size());
    EXPECT_EQ(history->Table().rows[history->Listed().front()].start, first.rows.back().start);  // the oldest first

    // The close box closes it.
    history->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    HandleWaitingMessages();
    EXPECT_EQ(history->GetResult(), IDCANCEL);
}

TEST_F(HistoryReadingTest, ClosingItDuringTheReadingStopsTheReadingAndClosesIt) {
    for (const bool bEsc : {true, false}) {
        SCOPED_TRACE(bEsc ? "Esc" : "the close box");
        ASSERT_NO_FATAL_FAILURE(OpenHeld());
        HWND hDlg = history->m_hWnd;
        // The reading is let go after the window was told to close, which waits for it.
        std::thread letGo([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            held->LetGo();
        });
        if (bEsc)
            PressButton(hDlg, IDCANCEL);
        else
            history->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        // What the reading posted before it stopped comes to nothing.
        HandleWaitingMessages();
        letGo.join();
        EXPECT_EQ(history->GetResult(), IDCANCEL);
        EXPECT_FALSE(history->IsReading());
        HandleWaitingMessages();
        EXPECT_EQ(history->m_lcSessions.GetItemCount(), 0);
        EXPECT_TRUE(history->Table().rows.empty());
        history.reset();
        held.reset();
    }
}

}  // namespace
