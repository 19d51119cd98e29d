// The archive's commands in the main window: the menu items, the command, and the
// archiving before a command that deletes sessions.
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveRun.h"
#include "res/resource.h"
#include "sessionstore/msf/Archive.h"
#include "sessionstore/msf/SessionFile.h"
#include "shell/AnsiText.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/CommandMenu.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

namespace {
// "3 sessions archived, 1 already was." or that all were, or that there were none; then
// the file made and the archive files that could not be read.
CString ArchivedText(const msf::ArchiveResult& result) {
    CString text;
    if (result.archived > 0) {
        text = LoadLangCount(IDS_ARCHIVED_ONE, IDS_ARCHIVED_MANY, result.archived);
        if (result.alreadyArchived > 0)
            text += ", " + LoadLangCount(IDS_ALREADY_ONE, IDS_ALREADY_MANY, result.alreadyArchived);
        text += '.';
    } else if (result.alreadyArchived > 0) {
        text = LoadLangCount(IDS_ALL_ALREADY_ONE, IDS_ALL_ALREADY_MANY, result.alreadyArchived);
    } else {
        text = LoadLangString(IDS_NOTHING_TO_ARCHIVE);
    }
    return text + ArchiveFileText(result.file) + UnreadableFilesText(result);
}

// A cancelled run: that nothing was deleted, or (the archive command alone, when no file
// stayed) that no archive file was made; then the file a run left whole, if any.
CString CancelledText(const ArchiveOutcome& outcome, bool bDeleting) {
    if (outcome.result.file.empty())
        return LoadLangString(bDeleting ? IDS_CANCELLED_NOTHING_DELETED : IDS_ARCHIVE_CANCELLED);
    return LoadLangString(IDS_CANCELLED_NOTHING_DELETED) + "\n\n" +
           FormatChecked(LoadLangString(IDS_ARCHIVE_KEPT), "s", static_cast<const char*>(AnsiText(outcome.result.file)));
}

CString FailedText(const ArchiveOutcome& outcome) {
    return FormatChecked(LoadLangString(IDS_ARCHIVE_FAILED), "s",
                         static_cast<const char*>(outcome.strError));
}

// The sessions of the card at strPath, as it reads right now, that the run did not check
// a copy of: "Session 3", one a line. A card that cannot be read again is not checked
// either, and the reason says why.
CString UncheckedSessionsText(const CString& strPath, const msf::ArchiveResult& result) {
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = ArchiveFileOps().Open(Utf8Text(strPath), msf::Access::Read, &reason);
    try {
        if (!file)
            throw msf::Error("cannot open it: " + reason);
        const std::vector<std::size_t> missing = msf::UnarchivedSessions(result, msf::SessionFile::Open(std::move(file)));
        if (missing.empty())
            return CString();
        CString text = LoadLangString(IDS_NOT_ARCHIVED);
        for (const std::size_t i : missing)
            text += "\n" + FormatChecked(LoadLangString(IDS_SESSION_N), "d", static_cast<int>(i + 1));
        return text;
    } catch (const msf::Error& e) {
        return FormatChecked(LoadLangString(IDS_CARD_UNCHECKED), "s",
                             static_cast<const char*>(AnsiText(Utf8Text(strPath) + ": " + e.what())));
    }
}
}  // namespace

void CCFUtilityDlg::AddArchiveMenuItem() {
    if (HMENU hSysMenu = GetSystemMenu(FALSE))
        ::AppendMenuA(hSysMenu, MF_STRING, IDM_ARCHIVE_CARD, LoadLangString(IDS_ARCHIVE_CARD));
}

// The system menu's item is enabled while a file is open.
LRESULT CCFUtilityDlg::OnInitMenu(WPARAM wParam, LPARAM) {
    if (reinterpret_cast<HMENU>(wParam) == GetSystemMenu(FALSE))
        ::EnableMenuItem(GetSystemMenu(FALSE), IDM_ARCHIVE_CARD, MF_BYCOMMAND | (m_bFileOpen ? MF_ENABLED : MF_GRAYED));
    return Default();
}

// The session list's menu, from the mouse or from the keyboard (at the list's corner):
// archiving, then the session history.
LRESULT CCFUtilityDlg::OnContextMenu(WPARAM wParam, LPARAM lParam) {
    if (reinterpret_cast<HWND>(wParam) != m_lcSessions.m_hWnd)
        return Default();
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (lParam == -1) {
        RECT rc;
        ::GetWindowRect(m_lcSessions, &rc);
        pt = {rc.left + 8, rc.top + 8};
    }
    const CString strArchive = LoadLangString(IDS_ARCHIVE_CARD), strHistory = LoadLangString(IDS_HISTORY);
    const UINT nCommand =
        TrackCommandMenu(m_hWnd, pt, {{IDM_ARCHIVE_CARD, strArchive, m_bFileOpen}, {IDM_HISTORY, strHistory}});
    if (nCommand == IDM_ARCHIVE_CARD)
        OnArchiveCard();
    else if (nCommand == IDM_HISTORY)
        OnHistory();
    return 0;
}

void CCFUtilityDlg::OnArchiveCard() {
    if (!m_bFileOpen)
        return;
    const CString path = m_stFileName.GetWindowText();
    const CString caption = LoadLangString(IDS_ARCHIVE_CARD);
    if (IsInArchiveFolder(path)) {
        // An archive file opened with FIND: it holds its sessions itself, and another
        // copy of them would only be a duplicate.
        msf::ArchiveResult held;
        held.alreadyArchived = SessionCountOf(path).value_or(0);
        MessageBox(ArchivedText(held), caption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const ArchiveOutcome outcome = RunArchive(path);
    if (outcome.kind == ArchiveOutcome::Done)
        MessageBox(ArchivedText(outcome.result), caption, MB_OK | MB_ICONINFORMATION);
    else if (outcome.kind == ArchiveOutcome::Cancelled)
        MessageBox(CancelledText(outcome, false), caption, MB_OK | MB_ICONINFORMATION);
    else
        MessageBox(FailedText(outcome), caption, MB_OK | MB_ICONERROR);
}

bool CCFUtilityDlg::RefuseArchiveFile(const CString& strPath, const CString& strCaption) {
    if (!IsInArchiveFolder(strPath))
        return false;
    MessageBox(LoadLangString(IDS_ARCHIVE_REFUSED), strCaption, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

bool CCFUtilityDlg::ArchiveBeforeDeleting(const CString& strPath, const CString& strCaption) {
    if (AfxGetApp()->GetProfileInt(PROFILE_ARCHIVE_SECTION, PROFILE_ARCHIVE_BEFORE_DELETE, 1) == 0)
        return true;
    const ArchiveOutcome outcome = RunArchive(strPath);
    if (outcome.kind == ArchiveOutcome::Cancelled) {
        MessageBox(CancelledText(outcome, true), strCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (outcome.kind == ArchiveOutcome::Failed) {
        MessageBox(FailedText(outcome) + "\n\n" + LoadLangString(IDS_NOTHING_CHANGED), strCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    // The store empties or replaces the card next: only what this run checked is trusted,
    // against the card as it reads now.
    const CString strUnchecked = UncheckedSessionsText(strPath, outcome.result);
    if (strUnchecked.IsEmpty())
        return true;
    MessageBox(strUnchecked + "\n\n" + LoadLangString(IDS_NOTHING_CHANGED), strCaption, MB_OK | MB_ICONERROR);
    return false;
}
