// The progress window of an archiving run: a bar and Cancel while a worker thread runs
// the archive. It stays until the run has ended, also after Cancel, so that a cancelled
// run has taken away what it wrote when the window goes. The history's exports run in it
// too, their text counting what is done.
#pragma once

#include "archive/ArchiveOutcome.h"
#include "framework/framework.h"
#include "res/resource.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class CArchiveProgressDlg : public CDialog {
public:
    using Run = std::function<msf::ArchiveResult(const msf::ArchiveProgress&)>;
    // nText: the window's text, what the run does; nTitle its caption; pParentWnd the
    // window it is modal over, the main window when none.
    explicit CArchiveProgressDlg(Run run, UINT nText = IDS_ARCHIVING_TEXT, UINT nTitle = IDS_ARCHIVING,
                                 CWnd* pParentWnd = nullptr);
    ~CArchiveProgressDlg() override;

    // What the run came to; Failed when the window could not be shown.
    ArchiveOutcome Outcome() const { return m_outcome; }
    // Before DoModal: the text is nFormat ("%d of %d") of what the run has done of total,
    // as it tells it, in place of a fixed one.
    void CountIn(UINT nFormat, std::uint64_t total);

    BOOL OnInitDialog() override;
    void OnCancel() override;

private:
    LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnFinished(WPARAM wParam, LPARAM lParam);
    void Work();
    void ShowCount();

    Run m_run;
    UINT m_nText;
    UINT m_nTitle;
    UINT m_nCountFormat = 0;
    ArchiveOutcome m_outcome;
    CProgressCtrl m_pcBar;
    std::thread m_worker;
    std::atomic<bool> m_bCancel{false};
    // The bar's position as the worker last reckoned it, and whether a message telling it
    // is on its way: one at a time, so that a fast run never floods the window's queue.
    std::atomic<int> m_nPosition{0};
    std::atomic<std::uint64_t> m_nDone{0};
    std::atomic<std::uint64_t> m_nTotal{0};
    std::atomic<bool> m_bPositionPosted{false};

    DECLARE_MESSAGE_MAP()
};
