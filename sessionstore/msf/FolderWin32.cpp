// Folder operations on the Win32 API, through its wide functions.
#include "sessionstore/msf/Folder.h"
#include "sessionstore/msf/Win32Text.h"

#include <windows.h>

namespace msf {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Fail(DWORD error, std::string* pError) {
    if (pError)
        *pError = SystemMessage(error);
    return false;
}

// Whether full is the share of a UNC path, "\\server\share", which is reached, never made.
bool IsShareRoot(const std::wstring& full) {
    if (full.size() < 5 || !IsSeparator(full[0]) || !IsSeparator(full[1]) || full[2] == L'?' || full[2] == L'.')
        return false;
    const std::size_t server = full.find_first_of(L"\\/", 2);
    return server != std::wstring::npos && server > 2 && server + 1 < full.size() &&
           full.find_first_of(L"\\/", server + 1) == std::wstring::npos;
}

// Makes full (absolute, without a trailing separator) after the folders above it. A share
// that is not there fails with the reason it cannot be reached (the server off, the share
// gone, no rights).
bool CreateFull(const std::wstring& full, std::string* pError) {
    if (IsFolder(full))
        return true;
    if (IsShareRoot(full)) {
        const DWORD attributes = ::GetFileAttributesW(full.c_str());
        return Fail(attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_DIRECTORY, pError);
    }
    const std::size_t last = full.find_last_of(L"\\/");
    if (last != std::wstring::npos && last > 0 && !IsSeparator(full[last - 1])) {
        std::wstring parent = full.substr(0, last);
        if (parent.back() == L':')
            parent += L'\\';  // "F:" alone names the drive's current folder, not its root
        if (!CreateFull(parent, pError))
            return false;
    }
    if (!::CreateDirectoryW(full.c_str(), nullptr) && !IsFolder(full))
        return Fail(::GetLastError(), pError);
    return true;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + "\\" + name;
}

bool CreateFolders(const std::string& folder, std::string* pError) {
    std::wstring full(32768, L'\0');
    const DWORD n = ::GetFullPathNameW(WideFromUtf8(folder).c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size()) {
        if (pError)
            *pError = "the path is not valid";
        return false;
    }
    full.resize(n);
    while (full.size() > 3 && IsSeparator(full.back()))
        full.pop_back();
    return CreateFull(full, pError);
}

std::optional<std::vector<std::string>> ListFiles(const std::string& folder, std::string* pError) {
    WIN32_FIND_DATAW data;
    HANDLE h = ::FindFirstFileW(WideFromUtf8(JoinPath(folder, "*")).c_str(), &data);
    std::vector<std::string> names;
    if (h == INVALID_HANDLE_VALUE) {
        // A drive's empty root holds not even "." and "..".
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return names;
        Fail(::GetLastError(), pError);
        return std::nullopt;
    }
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(Utf8FromWide(data.cFileName));
    } while (::FindNextFileW(h, &data));
    const DWORD error = ::GetLastError();
    ::FindClose(h);
    if (error != ERROR_NO_MORE_FILES) {
        Fail(error, pError);
        return std::nullopt;
    }
    return names;
}

bool RenameDurably(const std::string& from, const std::string& to, std::string* pError) {
    // Without MOVEFILE_REPLACE_EXISTING a file at to stays and the call fails.
    if (::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    return Fail(::GetLastError(), pError);
}

bool SetReadOnly(const std::string& path, bool readOnly, std::string* pError) {
    const std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Fail(::GetLastError(), pError);
    DWORD changed = readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
    if (changed == 0)
        changed = FILE_ATTRIBUTE_NORMAL;
    if (changed != attributes && !::SetFileAttributesW(wide.c_str(), changed))
        return Fail(::GetLastError(), pError);
    return true;
}

std::string ComputerName() {
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(computer, &length))
        computer[0] = L'\0';
    return Utf8FromWide(computer);
}

bool IsProcessRunning(std::uint64_t pid) {
    if (pid > 0xFFFFFFFFu)
        return false;
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;  // one that is not ours to open runs all the same
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

std::string WriterName() { return ComputerName() + "-" + std::to_string(::GetCurrentProcessId()); }

}  // namespace msf
