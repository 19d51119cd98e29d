// The utility's main window in this process, as the program shows it in English: created
// hidden, connected to the registered session store, its prompts answered silently.
#pragma once

#include "framework/Prompts.h"
#include "shell/CFUtilityDlg.h"

#include <string>

namespace bench {

// Message boxes answer OK, file dialogs choose chosenFile, the shell's open does nothing.
class SilentPrompts : public CPrompts {
public:
    SilentPrompts() : m_pPrevious(SetPrompts(this)) {}
    ~SilentPrompts() override { SetPrompts(m_pPrevious); }
    SilentPrompts(const SilentPrompts&) = delete;
    SilentPrompts& operator=(const SilentPrompts&) = delete;

    int MessageBox(HWND, const char*, const char*, UINT) override { return IDOK; }
    BOOL FileDialog(OPENFILENAMEA& ofn, bool bOpen) override;
    HINSTANCE ShellOpen(HWND, const char*) override;

    std::string chosenFile;

private:
    CPrompts* m_pPrevious;
};

// The window lives in the benchmark program's own profile, which goes with it, as does
// the store's hold on its file.
class BenchWindow {
public:
    BenchWindow();
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    // The Find command with path chosen: the store opens the file and the list fills.
    // Throws when the file did not open.
    void Find(const std::string& path);
    // Closes the open file; the empty list stays shown, as before a Find.
    void CloseFile();

    SilentPrompts prompts;
    CCFUtilityDlg dlg;
};

}  // namespace bench
