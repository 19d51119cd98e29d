/*
 * Asks before a report file is replaced, then writes it and opens it or tells where it is.
 * SaveReport itself does not ask, so MayReplaceReport has to be called first.
 */
#include "report/SaveReport.h"

#include "report/ExportFiles.h"
#include "res/resource.h"
#include "shell/Language.h"
#include "shell/SafeFormat.h"

bool MayReplaceReport(CWnd& owner, const char* pszPath) {
    // The question appears only when the file exists; No is the default button, so a stray Enter
    // replaces nothing.
    return !IsExistingFile(pszPath) || owner.MessageBox(LoadLangString(IDS_OVERWRITE), LoadLangString(IDS_EXPORT),
                                                        MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void SaveReport(CWnd& owner, const char* pszPath, const std::string& document, bool bOpen) {
    if (!WriteWholeFile(pszPath, document)) {
        owner.MessageBox(LoadLangString(IDS_FILE_CREATION_FAILED), LoadLangString(IDS_EXPORT), MB_ICONERROR);
        // A failed write ends here, so nothing is opened or reported as saved.
        return;
    }
    if (bOpen)
        GetPrompts().ShellOpen(nullptr, pszPath);
    else
        owner.MessageBox(FormatChecked(LoadLangString(IDS_REPORT_SAVED), "s", pszPath), LoadLangString(IDS_EXPORT), MB_OK);
}
