/*
 * Moves the session archive by copying first and switching the setting last, so a failed or
 * cancelled copy leaves the old folder in force. ChangeArchiveFolder finds the current folder,
 * turns away a machine-wide one, asks the user and hands both paths to MoveArchive. That runs
 * CopyArchive on the progress window's worker thread, then reports how it ended. No file in the
 * old folder is deleted here.
 */
#include "archive/ArchiveFolderCommand.h"

#include "archive/ArchiveFolder.h"
#include "archive/ArchiveProgressDlg.h"
#include "archive/ArchiveRun.h"
#include "res/resource.h"
#include "sessionstore/msf/ArchiveCopy.h"
#include "shell/AnsiText.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

namespace {
const char* Text(const CString& str) { return static_cast<const char*>(str); }

// The copy of every archive file of strFrom into strTo behind the progress window; what
// it came to, and the copy's own result.
ArchiveOutcome CopyArchive(const CString& strFrom, const CString& strTo, msf::ArchiveCopyResult& copy) {
    CArchiveProgressDlg dlg(
        [&copy, from = Utf8Text(strFrom), to = Utf8Text(strTo)](const msf::ArchiveProgress& progress) {
            // Runs on the worker thread and writes the caller's copy by reference. The window
            // joins the worker before it closes, so copy may be read once DoModal has returned.
            copy = msf::CopyArchiveFiles(from, to, progress, ArchiveFileOps());
            // The window understands only an ArchiveResult, so just the cancelled flag goes
            // through it; the file lists travel in copy.
            msf::ArchiveResult result;
            result.cancelled = copy.cancelled;
            return result;
        },
        IDS_MOVING_ARCHIVE_TEXT, IDS_ARCHIVE_FOLDER_TITLE);
    dlg.DoModal();
    return dlg.Outcome();
}

// Copies the archive into strTo and makes it the archive folder when every file is there,
// checked; the user is told what came of it.
bool MoveArchive(CWnd& owner, const CString& strFrom, const CString& strTo) {
    const CString strCaption = LoadLangString(IDS_ARCHIVE_FOLDER_TITLE);
    if (IsSameFolder(strFrom, strTo)) {
        owner.MessageBox(LoadLangString(IDS_ARCHIVE_SAME_FOLDER), strCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Stays empty when no copy is run, so the closing message then counts 0 copied and 0 already
    // there.
    msf::ArchiveCopyResult copy;
    // An archive folder not made yet holds nothing to copy.
    const ArchiveOutcome outcome =
        IsFolderNotMadeYet(strFrom) ? ArchiveOutcome{ArchiveOutcome::Done, {}, {}} : CopyArchive(strFrom, strTo, copy);
    if (outcome.kind == ArchiveOutcome::Failed) {
        owner.MessageBox(FormatChecked(LoadLangString(IDS_ARCHIVE_MOVE_FAILED), "ss", Text(outcome.strError), Text(strFrom)),
                         strCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    if (outcome.kind == ArchiveOutcome::Cancelled) {
        CString strText = FormatChecked(LoadLangString(IDS_ARCHIVE_MOVE_CANCELLED), "s", Text(strFrom));
        // Files can be listed here even after a complete copy: a Cancel pressed as the run ends
        // turns Done into Cancelled, and the folder is still not switched.
        if (!copy.copied.empty())
            strText += "\n\n" + FormatChecked(LoadLangString(IDS_ARCHIVE_COPIES_STAY), "s", Text(strTo));
        owner.MessageBox(strText, strCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Reached only when the outcome is Done. If the write fails, the old folder stays in use and
    // the copies remain in strTo.
    if (!SetArchiveFolder(strTo)) {
        owner.MessageBox(FormatChecked(LoadLangString(IDS_ARCHIVE_SETTING_FAILED), "ss", Text(strTo), Text(strFrom)),
                         strCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    owner.MessageBox(FormatChecked(LoadLangString(IDS_ARCHIVE_MOVED), "sdds", Text(strTo),
                                   static_cast<int>(copy.copied.size()), static_cast<int>(copy.alreadyThere.size()),
                                   Text(strFrom)),
                     strCaption, MB_OK | MB_ICONINFORMATION);
    return true;
}
}  // namespace

bool ChangeArchiveFolder(CWnd& owner) {
    const CString strCaption = LoadLangString(IDS_ARCHIVE_FOLDER_TITLE);
    const CString strFolder = ArchiveFolder();
    // ArchiveFolder prefers the machine's value, so a user setting written here would have no
    // effect.
    if (IsArchiveFolderMachineWide()) {
        owner.MessageBox(FormatChecked(LoadLangString(IDS_ARCHIVE_FOLDER_MACHINE), "s", Text(strFolder)), strCaption,
                         MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (owner.MessageBox(FormatChecked(LoadLangString(IDS_ARCHIVE_FOLDER_ASK), "s", Text(strFolder)), strCaption,
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    CString strChosen = strFolder;
    if (!GetPrompts().ChooseFolder(owner.m_hWnd, LoadLangString(IDS_CHOOSE_ARCHIVE_FOLDER), strChosen))
        return false;
    return MoveArchive(owner, strFolder, strChosen);
}

void CCFUtilityDlg::OnArchiveFolder() { ChangeArchiveFolder(*this); }
