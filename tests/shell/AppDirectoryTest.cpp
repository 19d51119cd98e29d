#include "shell/CFUtilityApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::wstring Widen(const std::string& text) {
    std::wstring wide(static_cast<size_t>(::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0)), L'\0');
    wide.resize(static_cast<size_t>(::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(),
                                                          static_cast<int>(wide.size()))) - 1);
    return wide;
}

// Nested folders under the temporary folder, the innermost one's path exactly as long as
// asked; made and removed through \\?\ paths, which know no MAX_PATH.
class NestedFolders {
public:
    explicit NestedFolders(size_t length) {
        char temp[MAX_PATH] = "";
        ::GetTempPathA(sizeof temp, temp);
        std::string path = std::string(temp) + "appdir" + std::to_string(::GetCurrentProcessId());
        path.append((length - path.size()) % 61, '_');  // each level below adds a separator and 60 letters
        while (Make(path) && path.size() < length)
            path += "\\" + std::string(60, 'd');
    }
    ~NestedFolders() {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            ::RemoveDirectoryW((L"\\\\?\\" + Widen(*it)).c_str());
    }
    std::string innermost() const { return m_made.empty() ? std::string() : m_made.back(); }

private:
    bool Make(const std::string& path) {
        const std::wstring extended = L"\\\\?\\" + Widen(path);
        if (!::CreateDirectoryW(extended.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
        m_made.push_back(path);
        return true;
    }
    std::vector<std::string> m_made;
};

std::wstring CurrentDirectoryW() {
    std::wstring path(::GetCurrentDirectoryW(0, nullptr), L'\0');
    path.resize(::GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data()));
    return path;
}

struct LongDirectoryCase {
    const char* name;
    size_t length;
    bool enteredWide;  // entered with SetCurrentDirectoryW, as a parent process can hand it over
};

// MAX_PATH characters is the longest SetCurrentDirectoryA accepts under Wine 8, one more
// than GetCurrentDirectoryA gives back; the wide call takes any length.
const LongDirectoryCase kLongDirectories[] = {
    {"LongestTheAnsiCallEnters", MAX_PATH, false},
    {"BeyondMaxPath", 600, true},
};

void PrintTo(const LongDirectoryCase& c, std::ostream* os) { *os << c.name; }

class AppDirectoryTest : public ::testing::TestWithParam<LongDirectoryCase> {};
}  // namespace

TEST_P(AppDirectoryTest, TakesTheWholeCurrentDirectoryHoweverLong) {
    const LongDirectoryCase& c = GetParam();
    const std::wstring previous = CurrentDirectoryW();
    NestedFolders folders(c.length);
    const std::string path = folders.innermost();
    ASSERT_EQ(path.size(), c.length) << "cannot make the folders down to " << path;
    const bool entered = c.enteredWide ? ::SetCurrentDirectoryW(Widen(path).c_str())
                                       : ::SetCurrentDirectoryA(path.c_str());
    const std::string current = entered ? CurrentDirectory().str() : std::string();
    ::SetCurrentDirectoryW(previous.c_str());
    ASSERT_TRUE(entered) << "cannot enter " << path;
    EXPECT_EQ(current, path);
}

INSTANTIATE_TEST_SUITE_P(AppDirectory, AppDirectoryTest, ::testing::ValuesIn(kLongDirectories),
                         [](const auto& param) { return std::string(param.param.name); });
