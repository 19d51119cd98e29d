/*
 * Drops one file's pages from the host's cache by handing a shell command to the Unix side of
 * Wine. DropFromCache flushes the file, translates its path and that of /bin/sh between the two
 * naming schemes, starts the shell and polls for the exit code it leaves. The file beside the
 * target is the only channel back, so it is removed before the start and again after the reading.
 * Each step that fails throws std::runtime_error.
 */
#include "tests/bench/ColdFile.h"

#include "tests/bench/BenchSupport.h"

#include <windows.h>

#include <fstream>
#include <stdexcept>

namespace bench {
namespace {

// Wine's conversions between its Windows paths and the host's, from its kernel32.
std::string UnixPathOf(const std::string& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        throw std::runtime_error("a cold file needs Wine, which can drop a file from the host's cache");
    std::wstring wide(path.size() + 1, L'\0');
    // A length of -1 makes the count include the terminator: for 8 plain characters the buffer
    // holds 9, the call returns 9 and the string is cut to 8.
    wide.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size())) - 1));
    char* unix = toUnix(wide.c_str());
    if (!unix)
        throw std::runtime_error("no host path for " + path);
    const std::string unixPath(unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    // The path stands in single quotes inside a double-quoted argument, so either kind of quote
    // would end its quoting early.
    if (unixPath.find_first_of("'\"") != std::string::npos)
        throw std::runtime_error("a quote in " + unixPath + ", which the host's shell would be given");
    return unixPath;
}

std::string WindowsPathOf(const char* unixPath) {
    using ToWindows = WCHAR*(CDECL*)(const char*);
    const auto toWindows = reinterpret_cast<ToWindows>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    WCHAR* windows = toWindows ? toWindows(unixPath) : nullptr;
    if (!windows)
        throw std::runtime_error(std::string("no Windows path for ") + unixPath);
    char narrow[MAX_PATH] = "";
    // Returns 0 when the path does not fit into MAX_PATH bytes; the heap string is freed before
    // that is checked.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, windows, -1, narrow, sizeof narrow, nullptr, nullptr);
    ::HeapFree(::GetProcessHeap(), 0, windows);
    if (n == 0)
        throw std::runtime_error(std::string("no Windows path for ") + unixPath);
    return narrow;
}

// Pages still to be written are not dropped: the file's writes go to the disk first.
void FlushToDisk(const std::string& path) {
    // FlushFileBuffers needs a handle with write access, though nothing is written here.
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool flushed = h != INVALID_HANDLE_VALUE && ::FlushFileBuffers(h);
    // CloseHandle is tested before the flush's result, so a failed flush still closes the handle.
    if (h == INVALID_HANDLE_VALUE || !::CloseHandle(h) || !flushed)
        throw std::runtime_error("cannot flush " + path);
}

// The exit code the shell wrote into the file at path, once it is there; throws after a minute.
int WaitForExitCode(const std::string& path) {
    for (const ULONGLONG until = ::GetTickCount64() + 60000; ::GetTickCount64() < until; ::Sleep(2)) {
        std::ifstream file(path);
        int code = 0;
        // Extraction fails while the file is absent or still empty, as it is between the shell's
        // redirection and echo's write; the loop then tries again.
        if (file >> code)
            return code;
    }
    throw std::runtime_error("the host's dd did not end within a minute (" + path + " did not come)");
}

}  // namespace

void DropFromCache(const std::string& path) {
    FlushToDisk(path);
    const std::string unixPath = UnixPathOf(path);
    const std::string done = path + ".dropped";
    // A file left by an earlier run would be taken for this run's exit code.
    RemoveWorkFile(done);
    std::string command = WindowsPathOf("/bin/sh");
    command.insert(0, 1, '"');
    command += "\" -c \"dd if='" + unixPath + "' iflag=nocache count=0 status=none; echo $? > '" + unixPath + ".dropped'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        throw std::runtime_error("cannot start the host's /bin/sh: error " + std::to_string(::GetLastError()));
    if (process.hProcess)
        ::CloseHandle(process.hProcess);
    if (process.hThread)
        ::CloseHandle(process.hThread);
    const int code = WaitForExitCode(done);
    // Removed before the code is judged, so a failed dd leaves nothing behind either.
    RemoveWorkFile(done);
    if (code != 0)
        throw std::runtime_error("the host's dd could not drop " + unixPath + " from the cache (exit code " +
                                 std::to_string(code) + ")");
}

}  // namespace bench
