/*
 * Starts msftool.exe from the test program's folder, waits without a time limit for it to end, and
 * returns its exit code with its output. The child writes straight into two files through handles
 * it inherits. They are read back once it has ended and the handles here are closed.
 */
#include "tests/msftool/MsftoolRunner.h"

#include "tests/support/BuiltFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
HANDLE InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    return ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}
}  // namespace

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Outcome RunMsftool(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath) {
    // Arguments are quoted but not escaped: spaces are fine, but an argument must hold no quote
    // and not end in a backslash.
    std::string command(1, '"');
    command += TestProgramFolder();
    command += "msftool.exe\"";
    for (const std::string& a : args) {
        command += " \"";
        command += a;
        command += '"';
    }
    HANDLE out = InheritableFile(outPath);
    HANDLE err = InheritableFile(errPath);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    Outcome run;
    // TRUE lets the child inherit the two file handles. If the start fails, exitCode keeps its
    // initial 0xFFFFFFFF.
    if (::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi)) {
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        ::GetExitCodeProcess(pi.hProcess, &run.exitCode);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << command << ": error " << ::GetLastError();
    }
    ::CloseHandle(out);
    ::CloseHandle(err);
    run.out = ReadAll(outPath);
    run.err = ReadAll(errPath);
    return run;
}
