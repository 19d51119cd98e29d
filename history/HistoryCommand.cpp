// The Session history command of the main window: its system menu item, and the Archive
// folder item after it, and the window over the archive's files and the open card's file.
#include "archive/ArchiveFolder.h"
#include "history/HistoryDlg.h"
#include "res/resource.h"
#include "sessionstore/msf/Archive.h"
#include "sessionstore/msf/ArchiveName.h"
#include "sessionstore/msf/Folder.h"
#include "shell/AnsiText.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"

#include <algorithm>

HistorySources HistoryFiles(const CString& strOpenFile) {
    HistorySources sources;
    sources.strFolder = ArchiveFolder();
    std::vector<std::string>& files = sources.files;
    const std::string folder = Utf8Text(sources.strFolder);
    std::string reason;
    if (std::optional<std::vector<std::string>> names = msf::SystemFiles().ListFiles(folder, &reason)) {
        std::sort(names->begin(), names->end());
        for (const std::string& name : *names)
            if (msf::IsArchiveFileName(name))
                files.push_back(msf::JoinPath(folder, name));
    } else if (!IsFolderNotMadeYet(sources.strFolder)) {
        sources.strFolderError = AnsiText(folder + ": " + reason);
    }
    sources.archiveFiles = files.size();
    if (!strOpenFile.IsEmpty() && !IsInFolder(strOpenFile, sources.strFolder))
        files.push_back(Utf8Text(strOpenFile));
    return sources;
}

void CCFUtilityDlg::AddHistoryMenuItem() {
    if (HMENU hSysMenu = GetSystemMenu(FALSE)) {
        ::AppendMenuA(hSysMenu, MF_STRING, IDM_HISTORY, LoadLangString(IDS_HISTORY));
        ::AppendMenuA(hSysMenu, MF_STRING, IDM_ARCHIVE_FOLDER, LoadLangString(IDS_ARCHIVE_FOLDER_ITEM));
    }
}

void CCFUtilityDlg::OnHistory() {
    CHistoryDlg dlg(HistoryFiles(m_bFileOpen ? m_stFileName.GetWindowText() : CString()), this);
    dlg.DoModal();
}
