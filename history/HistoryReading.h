// The history's files read on a thread of their own, so that the window shows at once
// and stays responsive: the thread tells the window of its progress and of its end by
// messages posted to it, never touching a window itself; the table passes to the window
// once the thread has ended.
#pragma once

#include "history/HistoryTable.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Posted to the window: wParam files read, lParam files in all.
inline constexpr UINT WM_HISTORY_READ_PROGRESS = WM_APP + 1;
// Posted to the window once the reading has ended (read whole, cancelled or failed).
inline constexpr UINT WM_HISTORY_READ_END = WM_APP + 2;

class CHistoryReading {
public:
    CHistoryReading() = default;
    // Stops a reading still going on and waits for its thread.
    ~CHistoryReading();
    CHistoryReading(const CHistoryReading&) = delete;
    CHistoryReading& operator=(const CHistoryReading&) = delete;

    // Starts reading the files (the first archiveFiles of them the archive's) for hWnd,
    // as ReadHistory reads them with the list's texts, converted to the ANSI code page.
    void Start(HWND hWnd, std::vector<std::string> files, std::size_t archiveFiles, msf::FileOpener open);
    // Asks the reading to stop at its next file or session; it still ends as it would.
    void Cancel() { m_cancel = true; }
    // Whether a reading was started and its table not taken yet.
    bool IsReading() const { return m_thread.joinable(); }
    // After WM_HISTORY_READ_END: waits for the thread and gives its table; rethrows what
    // the reading threw. Nothing when no reading is going on.
    std::optional<history::HistoryTable> Finish();
    // Cancels a reading going on, waits for its thread and forgets its table.
    void Stop();

private:
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    history::HistoryTable m_table;
    std::exception_ptr m_failure;
};
