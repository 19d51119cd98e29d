// The Recover command of the main window: the sessions of a damaged session file (a card
// or an archive file) that still check, saved into a new archive file through the
// archive's checked writer, with the archive's progress window.
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveProgressDlg.h"
#include "archive/ArchiveRun.h"
#include "res/resource.h"
#include "sessionstore/msf/SessionFile.h"
#include "shell/AnsiText.h"
#include "shell/CFUtilityDlg.h"
#include "shell/CurrentDirectoryKeeper.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

#include <algorithm>
#include <optional>

namespace {

// At most this many damaged sessions are named in the message, which must fit the screen.
constexpr std::size_t kDamageShown = 10;

// What Recover found: the damaged sessions, and how many checked.
struct Recovered {
    std::vector<std::string> damage;
    std::size_t intact = 0;
};

bool AskForFileToRecover(CString& strPath) {
    CurrentDirectoryKeeper keepCurrentDirectory;  // the dialog moves it to the chosen folder
    CString strFilter = LoadLangString(IDS_MSF_FILTER);
    strFilter += "|*.msf||";
    CFileDialog dlgFile(TRUE, nullptr, "*.msf", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, strFilter, nullptr);
    if (dlgFile.DoModal() != IDOK)
        return false;
    strPath = dlgFile.GetPathName();
    return true;
}

// Recover, then the archive of what it kept, behind the progress window: reading the
// file takes the bar's first third, the archive the rest.
ArchiveOutcome RunRecovery(const CString& strPath, Recovered& recovered) {
    CArchiveProgressDlg dlg([path = Utf8Text(strPath), folder = Utf8Text(ArchiveFolder()),
                             &recovered](const msf::ArchiveProgress& progress) {
        msf::ArchiveResult result;
        std::string reason;
        std::unique_ptr<msf::BlockFile> file = ArchiveFileOps().Open(path, msf::Access::Read, &reason);
        if (!file)
            throw msf::Error("cannot open " + path + ": " + reason);
        std::optional<msf::SessionFile> source;
        try {
            source.emplace(msf::SessionFile::Recover(std::move(file), recovered.damage,
                                                     [&progress](std::uint64_t done, std::uint64_t total) {
                                                         return progress(done, 3 * total);
                                                     }));
        } catch (const msf::ReadCancelled&) {
            result.cancelled = true;
            return result;
        } catch (const msf::Error& e) {
            throw msf::Error(path + ": " + e.what());
        }
        recovered.intact = source->SessionCount();
        if (recovered.intact == 0)
            return result;
        return msf::ArchiveSessions(*source, path, folder, LocalNow(),
                                    [&progress](std::uint64_t done, std::uint64_t total) {
                                        return progress(total + 2 * done, 3 * total);
                                    },
                                    ArchiveFileOps());
    }, IDS_RECOVERING_TEXT);
    dlg.DoModal();
    return dlg.Outcome();
}

// How many sessions were saved into which archive file, or that none could be read; then
// the damaged ones and the archive files that could not be read.
CString RecoveredText(const Recovered& recovered, const msf::ArchiveResult& result) {
    CString text;
    if (recovered.intact == 0) {
        text = LoadLangString(IDS_RECOVER_NONE);
    } else {
        text = LoadLangCount(IDS_RECOVERED_ONE, IDS_RECOVERED_MANY, result.archived + result.alreadyArchived);
        if (result.alreadyArchived > 0)
            text += " " + LoadLangCount(IDS_RECOVER_ALREADY_ONE, IDS_RECOVER_ALREADY_MANY, result.alreadyArchived);
    }
    text += ArchiveFileText(result.file);
    if (!recovered.damage.empty()) {
        text += "\n\n" + LoadLangCount(IDS_RECOVER_DAMAGED_ONE, IDS_RECOVER_DAMAGED_MANY, recovered.damage.size());
        const std::size_t shown = std::min(recovered.damage.size(), kDamageShown);
        for (std::size_t i = 0; i < shown; ++i)
            text += "\n" + AnsiText(recovered.damage[i]);
        if (shown < recovered.damage.size())
            text += "\n...";
    }
    return text + UnreadableFilesText(result);
}

}  // namespace

void CCFUtilityDlg::AddRecoverMenuItem() {
    if (HMENU hSysMenu = GetSystemMenu(FALSE))
        ::AppendMenuA(hSysMenu, MF_STRING, IDM_RECOVER, LoadLangString(IDS_RECOVER));
}

void CCFUtilityDlg::OnRecover() {
    CString strPath;
    if (!AskForFileToRecover(strPath))
        return;
    const CString caption = LoadLangString(IDS_RECOVER);
    Recovered recovered;
    const ArchiveOutcome outcome = RunRecovery(strPath, recovered);
    switch (outcome.kind) {
    case ArchiveOutcome::Done: {
        const bool whole = recovered.intact > 0 && recovered.damage.empty() && outcome.result.unreadable.empty();
        MessageBox(RecoveredText(recovered, outcome.result), caption, MB_OK | (whole ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
        break;
    }
    case ArchiveOutcome::Cancelled: {
        // A run cancelled once its file was in place leaves that file, whole.
        MessageBox(LoadLangString(IDS_RECOVER_CANCELLED) + ArchiveFileText(outcome.result.file), caption,
                   MB_OK | MB_ICONINFORMATION);
        break;
    }
    case ArchiveOutcome::Failed:
        MessageBox(FormatChecked(LoadLangString(IDS_RECOVER_FAILED), "s", static_cast<const char*>(outcome.strError)),
                   caption, MB_OK | MB_ICONERROR);
        break;
    }
}
