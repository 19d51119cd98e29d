// What the build made, found from the running test program's place: every test program
// lives in the build folder's tests folder or in a folder below it.
#pragma once

#include <string>

// Folder of the running test program, with a trailing backslash.
std::string TestProgramFolder();
// A file or folder of the build, by its path under the build folder ("lang\\x.dll").
std::string BuiltPath(const std::string& relative);
std::wstring BuiltPathW(const std::string& relative);
// SessionStore.dll as this build made it.
std::wstring BuiltServerPath();
