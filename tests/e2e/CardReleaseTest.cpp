// The utility never keeps a card busy once a command has ended: with no file open the
// card can be removed safely (here: the test prefix's small card, a tmpfs, unmounted)
// while the utility runs.
#include "res/resource.h"
#include "tests/e2e/UtilityTest.h"

#include <cstdlib>
#include <fstream>

using namespace windriver;

namespace {
const char kSmallCard[] = "F:\\";
const char kOtherCardFile[] = "E:\\not a session file.txt";

// A path of the machine behind a path of the prefix; empty when this is not Wine.
std::string UnixPath(const std::string& path) {
    using UnixName = char*(CDECL*)(const WCHAR*);
    const auto toUnix = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return {};
    std::wstring wide(path.size() + 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    char* name = toUnix(wide.c_str());
    if (!name)
        return {};
    std::string unixPath = name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    return unixPath;
}

// Wine starts the machine's own programs too, but does not pass their exit code on: the
// script, given to the shell in a file, writes its status to another. The status, or -1
// when the script did not run.
int RunShell(const std::string& script) {
    char temp[MAX_PATH] = "", scriptFile[MAX_PATH] = "", statusFile[MAX_PATH] = "";
    ::GetTempPathA(sizeof temp, temp);
    ::GetTempFileNameA(temp, "sh", 0, scriptFile);
    ::GetTempFileNameA(temp, "sh", 0, statusFile);
    const std::string unixScript = UnixPath(scriptFile), unixStatus = UnixPath(statusFile);
    int status = -1;
    if (!unixScript.empty()) {
        std::ofstream(scriptFile, std::ios::binary) << "(" << script << ")\necho $? > '" << unixStatus << "'\n";
        std::string line = "/bin/sh " + Quoted(unixScript);
        STARTUPINFOA startup{sizeof startup};
        PROCESS_INFORMATION info{};
        if (::CreateProcessA("Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &info)) {
            ::CloseHandle(info.hThread);
            ::CloseHandle(info.hProcess);
            // Nor does it tell when the program ends: the status line says so.
            std::string written;
            if (WaitUntil([&] { return (written = ReadWholeFile(statusFile)).find('\n') != std::string::npos; }))
                status = std::atoi(written.c_str());
        }
    }
    ::DeleteFileA(scriptFile);
    ::DeleteFileA(statusFile);
    return status;
}

// The folder of the machine behind a drive of the prefix, as a shell word.
std::string UnixFolderOf(const char* root) {
    const std::string link = UnixPath(root);
    return link.empty() ? link : "\"$(readlink -f '" + link + "')\"";
}

bool IsEmptyFolder(const std::string& root) {
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA((root + "*").c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return true;
    bool bEmpty = true;
    do {
        const std::string name = data.cFileName;
        bEmpty = bEmpty && (name == "." || name == "..");
    } while (::FindNextFileA(hFind, &data));
    ::FindClose(hFind);
    return bEmpty;
}

class CardReleaseTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        if (IsSkipped())
            return;
        m_card = UnixFolderOf(kSmallCard);
        if (m_card.empty() || RunShell("test \"$(id -u)\" = 0 && mountpoint -q " + m_card) != 0)
            GTEST_SKIP() << "F: is not a card that this test may unmount (a tmpfs, as root under Wine)";
        if (!IsEmptyFolder(kSmallCard))
            GTEST_SKIP() << "F: is not empty";
        // E: comes first in the drive walk: a file on it makes create take F:.
        ::CloseHandle(::CreateFileA(kOtherCardFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
    void TearDown() override {
        ::DeleteFileA(kOtherCardFile);
        if (!m_card.empty())  // the card back in its reader for the other tests
            RunShell("mountpoint -q " + m_card + " || mount -t tmpfs -o size=24m tmpfs " + m_card);
        RemoveSessionFiles(kSmallCard);
        EndToEndTest::TearDown();
    }

    std::string m_card;
};

TEST_F(CardReleaseTest, AfterCreateOpenFindAndCloseTheCardCanBeUnmounted) {
    SetUtilityLanguageIndex(0);
    HWND hMain = StartUtility();
    ASSERT_TRUE(hMain) << "the main window did not come";
    const auto commandEnded = [&] { return WaitUntil([&] { return ::IsWindowEnabled(hMain) != FALSE; }); };

    PressButton(hMain, IDC_CREATE_BUTTON);
    HWND hInstructions = WaitForWindowWith(ModuleString(0, IDS_CREATE_FILE).c_str(), pid(), kMessageBoxTextId);
    ASSERT_TRUE(hInstructions);
    PressButton(hInstructions, IDOK);
    HWND hSave = WaitForShownWindow("Save As", pid());
    ASSERT_TRUE(hSave) << "create did not offer the small card";
    ChooseInFileDialog(hSave, "f:\\Flash.msf");
    ASSERT_TRUE(WaitUntilGone(hSave));
    // The main window takes clicks again as soon as the dialog goes, before the store is done.
    ASSERT_TRUE(WaitUntil([] { return ::GetFileAttributesA("F:\\Flash.msf") != INVALID_FILE_ATTRIBUTES; }));
    ASSERT_TRUE(commandEnded());

    PressButton(hMain, IDC_OPEN_BUTTON);
    ASSERT_TRUE(WaitUntil([&] { return ItemText(hMain, IDC_FILE_NAME) == "f:\\Flash.msf"; }));

    PressButton(hMain, IDC_FIND_BUTTON);
    HWND hOpen = WaitForShownWindow("Open", pid());
    ASSERT_TRUE(hOpen) << "the open dialog did not come";
    ChooseInFileDialog(hOpen, "f:\\Flash.msf");
    ASSERT_TRUE(WaitUntilGone(hOpen));
    ASSERT_TRUE(commandEnded());
    ASSERT_EQ("0", ItemText(hMain, IDC_SESSION_COUNT));

    PressButton(hMain, IDC_OPEN_BUTTON);  // CLOSE
    ASSERT_TRUE(WaitUntil([&] { return !IsItemShown(hMain, IDC_SESSION_LIST); }));
    EXPECT_EQ(0, RunShell("umount " + m_card)) << "the card is still busy while the utility runs";
}
}  // namespace
