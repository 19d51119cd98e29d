// Creating the session file on an empty card.
#include "archive/ArchiveRun.h"
#include "cardfile/DriveApi.h"
#include "cardfile/DriveDiscovery.h"
#include "framework/CFileDialog.h"
#include "res/resource.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/CurrentDirectoryKeeper.h"
#include "shell/Language.h"

#include <string>

namespace {
// Drives of this size or more are never offered for a session file.
constexpr ULONGLONG MAX_CARD_SIZE = 2100000000ULL;

const char* const NOT_EMPTY_MESSAGE =
    "Compact Flash or other removable disk found, but not empty. Please make sure your Compact Flash "
    "is connected to your computer, or format it in FAT if is not empty.";

// The first card, d to z, that is empty or holds a single session file. cLetter and
// strProposed are set for it; bFoundDrive tells whether any card passed the drive test and
// the size limit.
bool FindTargetDrive(char& cLetter, CString& strProposed, bool& bFoundDrive) {
    bFoundDrive = false;
    return WalkCardDrives([&](char cDrive, ULONGLONG nSize) {
        if (nSize >= MAX_CARD_SIZE)
            return false;
        bFoundDrive = true;

        CString allPattern;
        allPattern.Format("%c:\\*.*", cDrive);
        const int nEntries = CountEntriesUpToTwo(allPattern);
        if (nEntries == 0) {
            cLetter = cDrive;
            strProposed = "Flash.msf";
            return true;
        }
        if (nEntries != 1)
            return false;
        CString msfPattern;
        msfPattern.Format("%c:\\*.msf", cDrive);
        std::string name;
        if (!FindFirstEntry(msfPattern, name))
            return false;
        cLetter = cDrive;
        strProposed = CString(name);
        CString root;
        root.Format("%c:\\", cDrive);
        Drives().SetCurrentDirectory(root);
        return true;
    });
}
}  // namespace

// Explains what the card must hold, finds the first empty card (or one holding nothing but
// a session file), lets the user confirm name and place, archives the sessions of a file
// it replaces, and has the store create the file.
// The new file is not opened.
void CCFUtilityDlg::OnCreateButton() {
    if (m_bFileOpen)
        return;
    const CString caption = LoadLangString(IDS_CREATE_FILE);
    if (MessageBox(LoadLangString(IDS_CREATE_INSTRUCTIONS), caption,
                   MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDOK)
        return;
    // The walk may move it to the card, and the dialog to the folder chosen.
    CurrentDirectoryKeeper keepCurrentDirectory;
    try {
        char cLetter = 0;
        CString proposed;
        bool bFoundDrive = false;
        if (!FindTargetDrive(cLetter, proposed, bFoundDrive)) {
            if (bFoundDrive)
                MessageBox(NOT_EMPTY_MESSAGE, caption, MB_ICONERROR);
            else
                MessageBox(LoadLangString(IDS_NO_CARD), caption, MB_ICONERROR);
            return;
        }

        CString filter = LoadLangString(IDS_MSF_FILTER);
        filter += "|*.msf||";
        CString initialDir;
        initialDir.Format("%c:\\", cLetter);
        CFileDialog dialog(FALSE, "msf", proposed, OFN_OVERWRITEPROMPT, filter);
        dialog.m_ofn.lpstrInitialDir = initialDir;
        if (dialog.DoModal() != IDOK)
            return;
        const CString path = dialog.GetPathName();
        if (RefuseArchiveFile(path, caption) || (HoldsSessions(path) && !ArchiveBeforeDeleting(path, caption)))
            return;
        g_pSessionMgr->InitSessionFile(path, 1);
    } catch (const _com_error&) {
        MessageBox(LoadLangString(IDS_FILE_CREATION_FAILED), nullptr, MB_OK);
    }
}
