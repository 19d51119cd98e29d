#include "shell/CFUtilityApp.h"

#include <gtest/gtest.h>

// A current directory longer than the 512 bytes the system's buffer is often given.
TEST(AppDirectory, TakesTheWholeCurrentDirectoryHoweverLong) {
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof temp, temp);
    char previous[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof previous, previous);
    std::string path = std::string(temp) + "appdir";
    std::vector<std::string> made;
    while (path.size() < 600) {
        path += "\\" + std::string(60, 'd');
        if (!::CreateDirectoryA(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            break;
        made.push_back(path);
    }
    const bool entered = path.size() >= 600 && ::SetCurrentDirectoryA(path.c_str());
    const std::string current = entered ? CurrentDirectory().str() : std::string();
    ::SetCurrentDirectoryA(previous);
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        ::RemoveDirectoryA(it->c_str());
    if (!entered)
        GTEST_SKIP() << "this system does not allow a current directory of " << path.size() << " bytes";
    EXPECT_EQ(current, path);
}
