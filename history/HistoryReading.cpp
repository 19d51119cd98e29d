/*
 * Runs ReadHistory on a worker thread and hands its table or its exception to whoever calls
 * Finish. The worker alone writes m_table and m_failure while it runs; the other methods touch
 * them only before it starts or after join, so just the cancel flag is atomic.
 */
#include "history/HistoryReading.h"

#include "history/HistoryView.h"
#include "sessions/SessionTexts.h"

#include <utility>

CHistoryReading::~CHistoryReading() { Stop(); }

void CHistoryReading::Start(HWND hWnd, std::vector<std::string> files, std::size_t archiveFiles,
                            msf::FileOpener open) {
    // Assigning to a std::thread that is still joinable would terminate the program.
    Stop();
    m_cancel = false;
    m_table = {};
    m_failure = nullptr;
    // The texts are loaded here, on the window's thread, which the language's state belongs to.
    m_thread = std::thread([this, hWnd, files = std::move(files), archiveFiles, open = std::move(open),
                            texts = LoadListTexts()] {
        const history::ReadProgress progress{
            [hWnd](std::size_t done, std::size_t total) {
                ::PostMessageA(hWnd, WM_HISTORY_READ_PROGRESS, done, static_cast<LPARAM>(total));
            },
            &m_cancel};
        try {
            m_table = history::ReadHistory(files, texts, AnsiFileText, open, archiveFiles, progress);
        } catch (...) {
            // An exception leaving the thread's function would terminate the program; kept here,
            // it still lets the end message be posted.
            m_failure = std::current_exception();
        }
        ::PostMessageA(hWnd, WM_HISTORY_READ_END, 0, 0);
    });
}

std::optional<history::HistoryTable> CHistoryReading::Finish() {
    // An end message handled after Stop finds no thread and gets nothing.
    if (!m_thread.joinable())
        return std::nullopt;
    m_thread.join();
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    return std::exchange(m_table, {});
}

void CHistoryReading::Stop() {
    if (!m_thread.joinable())
        return;
    m_cancel = true;
    // The worker posts its messages and does not wait for the window, so joining on the window's
    // thread does not deadlock on them.
    m_thread.join();
    m_table = {};
    m_failure = nullptr;
}
