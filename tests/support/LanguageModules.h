// Language modules installed for one test: copies of the built modules in a fresh
// folder that is made the current directory, so that the program's bare-name search
// finds exactly those. Everything is undone when the object goes.
#pragma once

#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <initializer_list>
#include <string>

class InstalledLanguages {
public:
    explicit InstalledLanguages(std::initializer_list<int> indexes = {});
    ~InstalledLanguages();
    InstalledLanguages(const InstalledLanguages&) = delete;
    InstalledLanguages& operator=(const InstalledLanguages&) = delete;

    // Installs the built module of a language.
    void Install(int nIndex);
    // Installs another file under the module name of a language.
    void InstallFile(int nIndex, const std::string& strSource);
    void InstallBytes(int nIndex, const std::string& bytes);

    const std::string& folder() const { return m_folder.path(); }
    // Where the module of a language is installed.
    std::string ModulePath(int nIndex) const;

private:
    std::string m_previousDirectory;
    ScratchFolder m_folder;
};

// Where the build left the module of a language.
std::string BuiltModulePath(int nIndex);

// Unloads every language module and resets the language state to that of a fresh start.
void ResetLanguageState();
