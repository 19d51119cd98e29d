// The Session history command of the main window: its system menu item and the window
// over the archive's files and the open card's file.
#include "Archive.h"
#include "ArchiveName.h"
#include "Folder.h"
#include "archive/ArchiveFolder.h"
#include "archive/ArchiveRun.h"
#include "history/HistoryDlg.h"
#include "res/resource.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"

#include <algorithm>

HistorySources HistoryFiles(const CString& strOpenFile) {
    HistorySources sources;
    std::vector<std::string>& files = sources.files;
    const std::string folder = Utf8Text(ArchiveFolder());
    // No archive folder yet, or one that cannot be read: no archive files.
    if (std::optional<std::vector<std::string>> names = msf::SystemFiles().ListFiles(folder, nullptr)) {
        std::sort(names->begin(), names->end());
        for (const std::string& name : *names)
            if (msf::IsArchiveFileName(name))
                files.push_back(msf::JoinPath(folder, name));
    }
    sources.archiveFiles = files.size();
    if (!strOpenFile.IsEmpty() && !IsInArchiveFolder(strOpenFile))
        files.push_back(Utf8Text(strOpenFile));
    return sources;
}

void CCFUtilityDlg::AddHistoryMenuItem() {
    if (HMENU hSysMenu = GetSystemMenu(FALSE))
        ::AppendMenuA(hSysMenu, MF_STRING, IDM_HISTORY, LoadLangString(IDS_HISTORY));
}

void CCFUtilityDlg::OnHistory() {
    CHistoryDlg dlg(HistoryFiles(m_bFileOpen ? m_stFileName.GetWindowText() : CString()), this);
    dlg.DoModal();
}
