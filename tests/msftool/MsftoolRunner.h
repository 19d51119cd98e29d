// The real msftool.exe beside the test program, run as a child process with its output
// going to files, as the tests of its commands run it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct Outcome {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::string& path);

// Runs msftool with these arguments (each quoted), its stdout and stderr going to the files
// named, then read back.
Outcome RunMsftool(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath);
