// The built programs run as the user runs them: the utility from an application folder
// of its own, msftool as a command.
#pragma once

#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <optional>
#include <string>

// The build folder (with a trailing backslash), found from the test program's own place.
std::string BuildFolder();

// Runs a command line to its end; its exit code, or -1 when it could not start.
int RunCommand(const std::string& commandLine);

// The utility's settings, under HKEY_CURRENT_USER.
constexpr char kUtilityProfileKey[] = "Software\\Quillmark Ltd\\CFUtility";
// The stored interface language, nothing when none is stored; and storing or removing it.
std::optional<DWORD> UtilityLanguageIndex();
void SetUtilityLanguageIndex(std::optional<DWORD> nIndex);
// The user's archive folder as the utility keeps it, nothing when none is set; and setting
// or removing it.
std::optional<std::string> UtilityArchiveFolder();
void SetUtilityArchiveFolder(const std::optional<std::string>& folder);

// Removes the session files (*.msf) in a card's root, root ending with a backslash: the
// utility's open command takes the first one it finds. False when one stays.
bool RemoveSessionFiles(const std::string& root);

// A fresh application folder: the program, the six language modules beside it and an
// empty export folder. It is removed with everything in it when the object goes.
class AppFolder {
public:
    AppFolder();

    const std::string& path() const { return m_folder.path(); }

private:
    ScratchFolder m_folder;
};

// CFUtility.exe (or another program of the folder) started in an application folder.
// The process is ended when the object goes, asked first and killed when it does not end.
class UtilityProcess {
public:
    explicit UtilityProcess(const AppFolder& folder, const char* program = "CFUtility.exe");
    ~UtilityProcess();
    UtilityProcess(const UtilityProcess&) = delete;
    UtilityProcess& operator=(const UtilityProcess&) = delete;

    bool started() const { return m_info.hProcess != nullptr; }
    HANDLE process() const { return m_info.hProcess; }
    DWORD pid() const { return m_info.dwProcessId; }
    // Waits for the process to end; true when it did in time.
    bool WaitForExit(DWORD timeoutMs) const;

private:
    PROCESS_INFORMATION m_info{};
};
