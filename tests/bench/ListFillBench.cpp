// Benchmark: the Find command on files of 1,000 and of 10,000 sessions (the store opens
// the file, FillSessionList fills the list) against a bare list view taking the same
// rows; the store's open of the larger file against the file system doing the same
// reads, placed by the file pointer as the store places them, and against a plain
// sequential read of the whole file. Each runs in turn with its floor.
#include "shell/SessionListColumns.h"
#include "tests/bench/BenchSessions.h"
#include "tests/bench/BenchSupport.h"
#include "tests/bench/BenchWindow.h"

#include <windows.h>
#include <commctrl.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kRuns = 5;
// The files' session counts, as the table names them.
constexpr struct {
    int sessions;
    const char* count;
} kSessionCounts[] = {{1000, "1,000"}, {10000, "10,000"}};

using Rows = std::vector<std::vector<CString>>;

Rows ListTexts(const CListCtrl& list) {
    Rows rows(static_cast<size_t>(list.GetItemCount()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < SESSION_LIST_COLUMNS; ++c)
            rows[r].push_back(list.GetItemText(static_cast<int>(r), c));
    return rows;
}

// Seconds a bare report-style list view in a hidden window takes to take the rows,
// drawing turned off around the whole as the session list does.
double BareListSeconds(const Rows& rows) {
    HWND hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 400, nullptr, nullptr, nullptr, nullptr);
    HWND hList = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0, 780,
                                   380, hParent, nullptr, nullptr, nullptr);
    CListCtrl list;
    list.m_hWnd = hList;
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int c = 0; c < SESSION_LIST_COLUMNS; ++c)
        list.InsertColumn(c, "", LVCFMT_LEFT, 90);
    const double seconds = bench::SecondsOf([&] {
        list.SetRedraw(FALSE);
        for (const auto& row : rows) {
            const int nRow = list.InsertItem(list.GetItemCount(), row[0]);
            for (int c = 1; c < SESSION_LIST_COLUMNS; ++c)
                list.SetItemText(nRow, c, row[static_cast<size_t>(c)]);
        }
        list.SetRedraw(TRUE);
        ::InvalidateRect(hList, nullptr, TRUE);
    });
    ::DestroyWindow(hParent);
    return seconds;
}

// Seconds the file system takes for the reads of the store's open: both header slots,
// then the first block of every session's record.
double SameReadsSeconds(const std::string& path, const std::vector<msf::NewSession>& sessions) {
    return bench::SecondsOf([&] {
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            throw std::runtime_error("cannot open " + path);
        unsigned char block[2 * msf::kBlockSize];
        auto readAt = [&](std::uint32_t nBlock, DWORD nBytes) {
            LARGE_INTEGER offset{};
            offset.QuadPart = static_cast<LONGLONG>(std::uint64_t{nBlock} * msf::kBlockSize);
            DWORD nRead = 0;
            const bool bRead = ::SetFilePointerEx(h, offset, nullptr, FILE_BEGIN) &&
                               ::ReadFile(h, block, nBytes, &nRead, nullptr);
            if (!bRead || nRead != nBytes)
                throw std::runtime_error("cannot read " + path);
        };
        readAt(0, sizeof block);
        std::uint32_t nStart = msf::kFirstSessionBlock;
        for (const msf::NewSession& s : sessions) {
            readAt(nStart, msf::kBlockSize);
            nStart = s.endBlock;
        }
        ::CloseHandle(h);
    });
}

// The Find command from a closed file, against the bare list view with the rows it showed,
// in turn; a first Find gives the rows.
void FindRow(bench::BenchWindow& window, const std::string& path, int nSessions, const std::string& count) {
    window.CloseFile();
    window.Find(path);
    if (window.dlg.m_lcSessions.GetItemCount() != nSessions)
        throw std::runtime_error("the list does not show every session");
    const Rows rows = ListTexts(window.dlg.m_lcSessions);
    window.CloseFile();
    const auto [bareSeconds, findSeconds] = bench::MediansInTurn(
        kRuns, [&] { return BareListSeconds(rows); },
        [&] {
            const double seconds = bench::SecondsOf([&] { window.Find(path); });
            window.CloseFile();
            return seconds;
        });
    const double n = nSessions;
    bench::PrintRow("Find (store open + FillSessionList), " + count + " sessions, per session",
                    {findSeconds * 1e6 / n, "us"}, kRuns, "bare list view, same rows", {bareSeconds * 1e6 / n, "us"});
}

// A store of its own opening the file, in turn with the file system doing the same reads
// and with a plain read of the whole file.
void StoreOpenRows(const std::string& path, const std::vector<msf::NewSession>& sessions, const std::string& count) {
    ISessionMgrPtr store = bench::CreateStore();
    const auto [readsSeconds, wholeSeconds, openSeconds] = bench::MediansInTurn(
        kRuns, [&] { return SameReadsSeconds(path, sessions); }, [&] { return bench::ReadWholeSeconds({path}); },
        [&] {
            store->OpenSessionFile("");
            return bench::SecondsOf([&] { store->OpenSessionFile(path.c_str()); });
        });
    store->OpenSessionFile("");
    const double n = static_cast<double>(sessions.size());
    bench::PrintRow("store open, " + count + " sessions, per session", {openSeconds * 1e6 / n, "us"}, kRuns,
                    "the same reads, bare", {readsSeconds * 1e6 / n, "us"});
    const std::string megabytes = std::to_string(bench::FileSize(path) / 1000000);
    bench::PrintRow("store open of a card file of " + count + " sessions (" + megabytes + " MB)", {openSeconds * 1e3, "ms"},
                    kRuns, bench::kReadWholeName, {wholeSeconds * 1e3, "ms"}, 1.5);
}

int Run() {
    const bench::WorkFile file("list_fill_bench.msf");
    bench::BenchWindow window;
    std::vector<msf::NewSession> sessions;
    for (const auto& [nSessions, count] : kSessionCounts) {
        sessions = bench::CardSessions(nSessions);
        bench::WriteSessionFile(file.path(), sessions);
        FindRow(window, file.path(), nSessions, count);
    }
    // The file holds the most sessions now.
    StoreOpenRows(file.path(), sessions, kSessionCounts[std::size(kSessionCounts) - 1].count);
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
