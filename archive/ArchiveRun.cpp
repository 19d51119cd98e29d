/*
 * Runs the archiving of a card behind the progress window and supplies what the archive commands
 * share: session counts, message parts and the file operations. Files are opened through
 * ArchiveFileOps, so replaced operations reach the run and the session counts alike.
 */
#include "archive/ArchiveRun.h"

#include "archive/ArchiveFolder.h"
#include "archive/ArchiveProgressDlg.h"
#include "res/resource.h"
#include "sessionstore/msf/SessionFile.h"
#include "shell/AnsiText.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

namespace {
// Null selects the system's operations. The pointer is not owned and has no lock, while the worker
// thread reads it too, so it should change only between runs.
msf::ArchiveFiles* g_pArchiveFiles = nullptr;

}  // namespace

msf::LocalTime LocalNow() {
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

msf::ArchiveFiles& ArchiveFileOps() { return g_pArchiveFiles ? *g_pArchiveFiles : msf::SystemFiles(); }

msf::ArchiveFiles* SetArchiveFileOps(msf::ArchiveFiles* pFiles) {
    msf::ArchiveFiles* pPrevious = g_pArchiveFiles;
    g_pArchiveFiles = pFiles;
    return pPrevious;
}

CString ArchiveFileText(const std::string& file) {
    if (file.empty())
        return CString();
    return "\n\n" + FormatChecked(LoadLangString(IDS_ARCHIVE_FILE), "s", static_cast<const char*>(AnsiText(file)));
}

CString UnreadableFilesText(const msf::ArchiveResult& result) {
    if (result.unreadable.empty())
        return CString();
    CString text = "\n\n" + LoadLangString(IDS_ARCHIVE_UNREADABLE);
    for (const std::string& file : result.unreadable)
        text += "\n" + AnsiText(file);
    return text;
}

ArchiveOutcome RunArchive(const CString& strCardPath) {
    // The folder is settled on the calling thread, before the worker starts, because ArchiveFolder
    // may write the profile.
    CArchiveProgressDlg dlg([card = Utf8Text(strCardPath), folder = Utf8Text(ArchiveFolder())](
                                const msf::ArchiveProgress& progress) {
        return msf::ArchiveCard(card, folder, LocalNow(), progress, ArchiveFileOps());
    });
    dlg.DoModal();
    return dlg.Outcome();
}

// A file that opens normally is judged by its count alone; otherwise it is opened afresh for
// Recover. False also covers a file that cannot be opened.
bool HoldsSessions(const CString& strPath) {
    if (const std::optional<std::size_t> count = SessionCountOf(strPath))
        return *count > 0;
    std::unique_ptr<msf::BlockFile> file = ArchiveFileOps().Open(Utf8Text(strPath), msf::Access::Read, nullptr);
    if (!file)
        return false;
    try {
        std::vector<std::string> damage;
        return msf::SessionFile::Recover(std::move(file), damage).SessionCount() > 0;
    } catch (const msf::Error&) {
        return false;
    }
}

// Zero means a readable session file without sessions, which differs from nothing.
std::optional<std::size_t> SessionCountOf(const CString& strPath) {
    std::unique_ptr<msf::BlockFile> file = ArchiveFileOps().Open(Utf8Text(strPath), msf::Access::Read, nullptr);
    if (!file)
        return std::nullopt;
    try {
        return msf::SessionFile::Open(std::move(file)).SessionCount();
    } catch (const msf::Error&) {
        return std::nullopt;
    }
}
