// The one seam for modal prompts and the shell's open: message boxes, the common file
// dialogs, the folder picker and ShellExecute go through the installed CPrompts, the real
// calls by default. Tests install a scripted one that answers and records.
#pragma once

#include "framework/CString.h"

#include <windows.h>
#include <commdlg.h>

class CPrompts {
public:
    virtual ~CPrompts() = default;
    virtual int MessageBox(HWND hOwner, const char* pszText, const char* pszCaption, UINT nType);
    // Runs the open or save dialog on a filled OPENFILENAMEA; TRUE when the user chose a file.
    virtual BOOL FileDialog(OPENFILENAMEA& ofn, bool bOpen);
    // The system's folder picker, titled pszTitle and opening on strFolder; TRUE with
    // strFolder the folder chosen.
    virtual BOOL ChooseFolder(HWND hOwner, const char* pszTitle, CString& strFolder);
    // The shell's "open" of a document; the result as ShellExecuteA gives it.
    virtual HINSTANCE ShellOpen(HWND hOwner, const char* pszFile);
};

CPrompts& GetPrompts();
// Installs the prompts to use (null restores the real ones); returns the previous ones.
CPrompts* SetPrompts(CPrompts* pPrompts);

// A message box owned by the active window, captioned with the application name.
int AfxMessageBox(const char* pszText, UINT nType = MB_OK);
