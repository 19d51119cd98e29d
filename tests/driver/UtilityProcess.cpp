/*
 * Prepares, starts and ends the built programs for the tests, and reads and writes the settings
 * the utility keeps in the registry. AppFolder copies the program out of BuildFolder, and a
 * UtilityProcess is then started in that folder. The process object must go before its folder,
 * because Windows does not delete the file of a running program. The settings belong to the user
 * and not to an application folder: they outlive both objects and are shared by all instances, so
 * a caller that changes them has to put them back.
 */
#include "tests/driver/UtilityProcess.h"

std::string BuildFolder() {
    // The programs that use this live in build\tests or a folder below it.
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    for (int level = 0; level < 3; ++level) {
        folder.erase(folder.find_last_of('\\', folder.size() - 2) + 1);
        if (::GetFileAttributesA((folder + "CFUtility.exe").c_str()) != INVALID_FILE_ATTRIBUTES)
            break;
    }
    return folder;
}

int RunCommand(const std::string& commandLine) {
    STARTUPINFOA startup{sizeof startup};
    PROCESS_INFORMATION info{};
    // CreateProcessA takes a writable buffer, so the caller's string is copied.
    std::string line = commandLine;
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return -1;
    ::WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(info.hProcess, &code);
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    return static_cast<int>(code);
}

namespace {
const std::string kLanguageKey = std::string(kUtilityProfileKey) + "\\Language";
const char kLanguageValue[] = "LanguageIndex";
const std::string kArchiveKey = std::string(kUtilityProfileKey) + "\\Archive";
const char kArchiveFolderValue[] = "Folder";
}  // namespace

std::optional<DWORD> UtilityLanguageIndex() {
    DWORD nIndex = 0;
    DWORD nSize = sizeof nIndex;
    // The type filter makes a value of another registry type fail, so it reads as nothing stored.
    if (::RegGetValueA(HKEY_CURRENT_USER, kLanguageKey.c_str(), kLanguageValue, RRF_RT_REG_DWORD, nullptr, &nIndex,
                       &nSize) != ERROR_SUCCESS)
        return std::nullopt;
    return nIndex;
}

// Given what UtilityLanguageIndex returned earlier, this restores the setting, including the state
// with no value at all.
void SetUtilityLanguageIndex(std::optional<DWORD> nIndex) {
    if (nIndex)
        ::RegSetKeyValueA(HKEY_CURRENT_USER, kLanguageKey.c_str(), kLanguageValue, REG_DWORD, &*nIndex, sizeof *nIndex);
    else
        ::RegDeleteKeyValueA(HKEY_CURRENT_USER, kLanguageKey.c_str(), kLanguageValue);
}

std::optional<std::string> UtilityArchiveFolder() {
    char folder[MAX_PATH * 4];
    DWORD nSize = sizeof folder;
    // RegGetValueA terminates the string even if the stored data is not terminated. A path too
    // long for the buffer is an error and reads as no folder set.
    if (::RegGetValueA(HKEY_CURRENT_USER, kArchiveKey.c_str(), kArchiveFolderValue, RRF_RT_REG_SZ, nullptr, folder,
                       &nSize) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(folder);
}

void SetUtilityArchiveFolder(const std::optional<std::string>& folder) {
    // The size of REG_SZ data includes the terminator, hence size() + 1.
    if (folder)
        ::RegSetKeyValueA(HKEY_CURRENT_USER, kArchiveKey.c_str(), kArchiveFolderValue, REG_SZ, folder->c_str(),
                          static_cast<DWORD>(folder->size() + 1));
    else
        ::RegDeleteKeyValueA(HKEY_CURRENT_USER, kArchiveKey.c_str(), kArchiveFolderValue);
}

bool RemoveSessionFiles(const std::string& root) {
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((root + "*.msf").c_str(), &data);
    // Nothing to find counts as success, since no session file stays.
    if (hFind == INVALID_HANDLE_VALUE)
        return true;
    bool bAllRemoved = true;
    do {
        // DeleteFileA stands first in the expression so that it still runs after an earlier
        // failure; the other way round, && would skip the remaining files.
        bAllRemoved = ::DeleteFileA((root + data.cFileName).c_str()) && bAllRemoved;
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return bAllRemoved;
}

AppFolder::AppFolder() {
    const std::string build = BuildFolder();
    ::CopyFileA((build + "CFUtility.exe").c_str(), (path() + "\\CFUtility.exe").c_str(), FALSE);
    // Every built language module.
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((build + "lang\\*.dll").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            std::string source = build + "lang\\";
            source += data.cFileName;
            std::string target = path() + "\\";
            target += data.cFileName;
            ::CopyFileA(source.c_str(), target.c_str(), FALSE);
        } while (::FindNextFileA(hFind, &data));
        ::FindClose(hFind);
    }
    ::CreateDirectoryA((path() + "\\export").c_str(), nullptr);
}

UtilityProcess::UtilityProcess(const AppFolder& folder, const char* program) {
    STARTUPINFOA startup{sizeof startup};
    // The quotes keep a folder path with spaces together as one program name.
    std::string line(1, '"');
    line += folder.path();
    line += '\\';
    line += program;
    line += '"';
    // The application folder is also the working directory, so relative paths of the program
    // resolve there. After a failed start m_info is zeroed: started() is false and the destructor
    // has nothing to end.
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.path().c_str(), &startup,
                          &m_info))
        m_info = {};
}

UtilityProcess::~UtilityProcess() {
    // Asking is repeated because closing a message box may only bring back the window behind it.
    // Twenty rounds of up to 250 ms give the process about 5 seconds before it is killed.
    if (!started())
        return;
    // Every top-level window of the process is asked to close, the message boxes first.
    for (int attempt = 0; attempt < 20 && !WaitForExit(0); ++attempt) {
        ::EnumWindows(
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                DWORD pid = 0;
                ::GetWindowThreadProcessId(hWnd, &pid);
                if (pid == static_cast<DWORD>(lParam) && ::IsWindowVisible(hWnd))
                    ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
                return TRUE;
            },
            static_cast<LPARAM>(m_info.dwProcessId));
        WaitForExit(250);
    }
    if (!WaitForExit(0))
        ::TerminateProcess(m_info.hProcess, 1);
    // TerminateProcess returns before the process is gone; waiting here lets its files be released
    // before the folder is removed.
    WaitForExit(10000);
    ::CloseHandle(m_info.hThread);
    ::CloseHandle(m_info.hProcess);
}

bool UtilityProcess::WaitForExit(DWORD timeoutMs) const {
    // A timeout of 0 only polls. A failed wait returns false, just as a timeout does.
    return ::WaitForSingleObject(m_info.hProcess, timeoutMs) == WAIT_OBJECT_0;
}
