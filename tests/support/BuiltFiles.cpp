#include "tests/support/BuiltFiles.h"

#include <windows.h>

namespace {
bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The nearest folder above the test program that holds the build's CMakeCache.txt, with a
// trailing backslash.
std::string BuildFolder() {
    std::string folder = TestProgramFolder();
    while (!Exists(folder + "CMakeCache.txt")) {
        const size_t parent = folder.find_last_of('\\', folder.size() - 2);
        if (parent == std::string::npos)
            return TestProgramFolder() + "..\\";
        folder.erase(parent + 1);
    }
    return folder;
}
}  // namespace

std::string TestProgramFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string BuiltPath(const std::string& relative) { return BuildFolder() + relative; }

std::wstring BuiltPathW(const std::string& relative) {
    const std::string path = BuiltPath(relative);
    const int n = ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
    wide.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return wide;
}

std::wstring BuiltServerPath() {
    // Where CMake put it, as a path under the build folder: SESSIONSTORE_DLL_IN_BUILD.
    std::string relative = SESSIONSTORE_DLL_IN_BUILD;
    for (char& c : relative)
        if (c == '/')
            c = '\\';
    return BuiltPathW(relative);
}
