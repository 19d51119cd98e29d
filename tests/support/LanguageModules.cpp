/*
 * Gives a test its own set of language modules by copying files into a scratch folder and making
 * that the current directory. The program's language globals are reset on the way in and on the
 * way out, so no loaded module or choice carries over.
 */
#include "tests/support/LanguageModules.h"

#include "framework/ResourceHandle.h"
#include "shell/Language.h"
#include "tests/support/BuiltFiles.h"

#include <gtest/gtest.h>

std::string BuiltModulePath(int nIndex) { return BuiltPath("lang\\" + g_strLangModule[nIndex].str()); }

namespace {
std::string CurrentDirectoryText() {
    char path[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof path, path);
    return path;
}
}  // namespace

void ResetLanguageState() {
    // The loaded module is the only one the program holds; while mapped its file cannot go.
    if (g_hLangModule)
        ::FreeLibrary(g_hLangModule);
    for (bool& available : g_bLangAvailable)
        available = false;
    g_bNoLangModule = false;
    g_bSeveralLangModules = false;
    // No language chosen; 0 would be a valid index.
    g_nLangIndex = -1;
    g_hLangModule = nullptr;
    g_hAppResources = nullptr;
    AfxSetResourceHandle(nullptr);
}

// The old directory is read before the body changes it.
InstalledLanguages::InstalledLanguages(std::initializer_list<int> indexes) : m_previousDirectory(CurrentDirectoryText()) {
    ResetLanguageState();
    ::SetCurrentDirectoryA(folder().c_str());
    for (int i : indexes)
        Install(i);
}

InstalledLanguages::~InstalledLanguages() {
    // The order matters: a mapped module cannot be deleted, nor can the current directory. Both
    // are let go here, before m_folder is destroyed after this body.
    ResetLanguageState();
    ::SetCurrentDirectoryA(m_previousDirectory.c_str());
}

std::string InstalledLanguages::ModulePath(int nIndex) const {
    return folder() + "\\" + static_cast<const char*>(g_strLangModule[nIndex]);
}

void InstalledLanguages::Install(int nIndex) { InstallFile(nIndex, BuiltModulePath(nIndex)); }

void InstalledLanguages::InstallFile(int nIndex, const std::string& strSource) {
    // FALSE lets the copy replace a module installed earlier. A failed assertion leaves only this
    // function; the test goes on.
    ASSERT_TRUE(::CopyFileA(strSource.c_str(), ModulePath(nIndex).c_str(), FALSE)) << "cannot copy " << strSource;
}

void InstalledLanguages::InstallBytes(int nIndex, const std::string& bytes) {
    HANDLE h = ::CreateFileA(ModulePath(nIndex).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
}
