// Common ground of the shell's tests: a clean profile, scripted prompts, no store.
#pragma once

#include "shell/CFUtilityApp.h"
#include "shell/Language.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/LanguageModules.h"
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <optional>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { ClearProfile(); }
    void TearDown() override {
        CancelDialogAction();
        g_pSessionMgr.Release();
        ClearProfile();
    }

    static std::string ProfileKey() { return std::string("Software\\Quillmark Ltd\\") + AfxGetAppName(); }
    static void ClearProfile() { ::RegDeleteTreeA(HKEY_CURRENT_USER, ProfileKey().c_str()); }
    static void StoreLanguageIndex(int n) { AfxGetApp()->WriteProfileInt("Language", "LanguageIndex", n); }
    // The stored language index, or nothing unless it is stored as the program writes it:
    // a whole DWORD.
    static std::optional<int> StoredLanguageIndex() {
        DWORD value = 0, type = 0, size = sizeof value;
        if (::RegGetValueA(HKEY_CURRENT_USER, (ProfileKey() + "\\Language").c_str(), "LanguageIndex", RRF_RT_ANY,
                           &type, &value, &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof value)
            return std::nullopt;
        return static_cast<int>(value);
    }
    // The text of a string id as the installed module of a language holds it, read from
    // a mapping of its own.
    static std::string ModuleText(int nLanguage, UINT nID) {
        HMODULE hModule = ::LoadLibraryExA(g_strLangModule[nLanguage], nullptr,
                                           LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (!hModule)
            return "(" + g_strLangModule[nLanguage].str() + " not installed)";
        CString s;
        s.LoadString(hModule, nID);
        ::FreeLibrary(hModule);
        return s.str();
    }

    ScriptedPrompts prompts;
};
