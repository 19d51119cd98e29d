#include "tests/bench/BenchWindow.h"

#include "shell/CFUtilityApp.h"
#include "shell/Language.h"
#include "tests/bench/BenchSupport.h"

#include <commctrl.h>

#include <stdexcept>

namespace bench {
namespace {
std::string ProfileKey() {
    std::string key = "Software\\Quillmark Ltd\\";
    key += AfxGetAppName();
    return key;
}

// The profile chooses English, so that the modules found raise no language question.
// The modules stay loaded for the window to find by name.
void UseEnglishModule() {
    char previous[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof previous, previous);
    ::SetCurrentDirectoryA((ProgramFolder() + "..\\lang").c_str());
    AfxGetApp()->WriteProfileInt(PROFILE_LANGUAGE_SECTION, PROFILE_LANGUAGE_ENTRY, 0);
    ChooseInterfaceLanguage();
    ::SetCurrentDirectoryA(previous);
}
}  // namespace

BOOL SilentPrompts::FileDialog(OPENFILENAMEA& ofn, bool) {
    if (chosenFile.size() >= ofn.nMaxFile)
        return FALSE;
    chosenFile.copy(ofn.lpstrFile, chosenFile.size());
    ofn.lpstrFile[chosenFile.size()] = '\0';
    return TRUE;
}

// Above 32: the shell's open succeeded.
HINSTANCE SilentPrompts::ShellOpen(HWND, const char*) { return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33)); }

BenchWindow::BenchWindow() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    theApp.SetRegistryKey("Quillmark Ltd");
    CreateStore();  // a clear message when the store is missing
    UseEnglishModule();
    if (!dlg.Create()) {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, ProfileKey().c_str());
        throw std::runtime_error("cannot create the main window");
    }
}

BenchWindow::~BenchWindow() {
    g_pSessionMgr.Release();  // the store lets go of its file
    ::RegDeleteTreeA(HKEY_CURRENT_USER, ProfileKey().c_str());
}

void BenchWindow::Find(const std::string& path) {
    prompts.chosenFile = path;
    dlg.OnFindButton();
    if (!dlg.m_bFileOpen)
        throw std::runtime_error("the store did not open " + path);
}

void BenchWindow::CloseFile() {
    dlg.CloseSessionFile();
    dlg.m_lcSessions.ShowWindow(SW_SHOW);
}

}  // namespace bench
