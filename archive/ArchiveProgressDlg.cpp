#include "archive/ArchiveProgressDlg.h"

#include "res/resource.h"
#include "shell/AnsiText.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

namespace {
// Sent by the worker: the bar's new position, and the end of the run.
constexpr UINT WM_ARCHIVE_PROGRESS = WM_APP + 1;
constexpr UINT WM_ARCHIVE_FINISHED = WM_APP + 2;
// Fine enough that a two-minute run moves the bar with every report (one a MiB).
constexpr short kBarRange = 10000;
}  // namespace

BEGIN_MESSAGE_MAP(CArchiveProgressDlg, CDialog)
    ON_MESSAGE(WM_ARCHIVE_PROGRESS, &CArchiveProgressDlg::OnProgress)
    ON_MESSAGE(WM_ARCHIVE_FINISHED, &CArchiveProgressDlg::OnFinished)
END_MESSAGE_MAP()

CArchiveProgressDlg::CArchiveProgressDlg(Run run, UINT nText, UINT nTitle, CWnd* pParentWnd)
    : CDialog(IDD_ARCHIVE_PROGRESS, pParentWnd), m_run(std::move(run)), m_nText(nText), m_nTitle(nTitle) {
    m_outcome.strError = "the progress window could not be shown";
}

CArchiveProgressDlg::~CArchiveProgressDlg() {
    if (m_worker.joinable())
        m_worker.join();
}

void CArchiveProgressDlg::CountIn(UINT nFormat, std::uint64_t total) {
    m_nCountFormat = nFormat;
    m_nTotal = total;
}

void CArchiveProgressDlg::ShowCount() {
    SetDlgItemText(IDC_ARCHIVE_TEXT, FormatChecked(LoadLangString(m_nCountFormat), "dd", static_cast<int>(m_nDone),
                                                   static_cast<int>(m_nTotal)));
}

BOOL CArchiveProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(LoadLangString(m_nTitle));
    if (m_nCountFormat)
        ShowCount();
    else
        SetDlgItemText(IDC_ARCHIVE_TEXT, LoadLangString(m_nText));
    SetDlgItemText(IDCANCEL, LoadLangString(IDS_PROGRESS_CANCEL));
    m_pcBar.m_hWnd = GetDlgItem(IDC_ARCHIVE_BAR);
    m_pcBar.SetRange(0, kBarRange);
    m_worker = std::thread(&CArchiveProgressDlg::Work, this);
    return TRUE;
}

void CArchiveProgressDlg::OnCancel() {
    m_bCancel = true;
    ::EnableWindow(GetDlgItem(IDCANCEL), FALSE);
}

void CArchiveProgressDlg::Work() {
    const auto progress = [this](std::uint64_t done, std::uint64_t total) {
        m_nPosition = total ? static_cast<int>(done * kBarRange / total) : kBarRange;
        m_nDone = done;
        m_nTotal = total;
        if (!m_bPositionPosted.exchange(true) && !::PostMessageA(m_hWnd, WM_ARCHIVE_PROGRESS, 0, 0))
            m_bPositionPosted = false;
        return !m_bCancel;
    };
    ArchiveOutcome outcome;
    try {
        outcome.result = m_run(progress);
        outcome.kind = outcome.result.cancelled ? ArchiveOutcome::Cancelled : ArchiveOutcome::Done;
    } catch (const std::exception& e) {
        outcome.strError = AnsiText(e.what());
    }
    m_outcome = outcome;
    // The window waits for this message: it must not be lost to a full queue.
    while (!::PostMessageA(m_hWnd, WM_ARCHIVE_FINISHED, 0, 0))
        ::Sleep(10);
}

LRESULT CArchiveProgressDlg::OnProgress(WPARAM, LPARAM) {
    m_bPositionPosted = false;
    m_pcBar.SetPos(m_nPosition);
    if (m_nCountFormat)
        ShowCount();
    return 0;
}

LRESULT CArchiveProgressDlg::OnFinished(WPARAM, LPARAM) {
    m_worker.join();
    // A Cancel that came after the run's last look at it still stops what was to follow:
    // nothing is deleted once the user asked to stop. What the run completed stays.
    if (m_bCancel && m_outcome.kind == ArchiveOutcome::Done) {
        m_outcome.kind = ArchiveOutcome::Cancelled;
        m_outcome.result.cancelled = true;
    }
    EndDialog(IDOK);
    return 0;
}
