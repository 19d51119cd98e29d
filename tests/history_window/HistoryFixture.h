// The session history's ground: an application folder holding two archive files and a
// card of the demo card's sessions that share some of them, the card open in the main
// window over the real session store, and the window itself created hidden.
#pragma once

#include "history/HistoryDlg.h"
#include "sessionstore/msf/SessionFile.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ShellTest.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Writes a session file of the demo card's sessions of these indexes, in this order.
void WriteDemoSessions(const std::string& path, const std::vector<std::size_t>& indexes);
// A file's bytes, by its name in the ANSI code page, as the program names files.
std::string ReadBytes(const std::string& path);
// Once a popup menu tracked for hWnd shows, picks its item this many places down, with
// the keys a user presses.
void PickMenuItemSoon(HWND hWnd, int nDowns);

// The opener of the history's files that holds the thread opening one file, the nth time
// from now it opens it, until let go: it tells when the thread got there, and waits 30 s
// at most. Held nowhere until told.
class HeldOpening {
public:
    HeldOpening() = default;
    ~HeldOpening();
    HeldOpening(const HeldOpening&) = delete;
    HeldOpening& operator=(const HeldOpening&) = delete;

    msf::FileOpener Opener();
    // While no thread opens files.
    void HoldAt(std::string path, int nth = 1);
    bool WaitReached() const { return ::WaitForSingleObject(m_reached, 30000) == WAIT_OBJECT_0; }
    // Set once the thread is held.
    HANDLE Reached() const { return m_reached; }
    void LetGo() { ::SetEvent(m_go); }

private:
    std::string m_path;
    std::atomic<int> m_toGo{0};
    HANDLE m_reached = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_go = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
};

// Handles the messages of the thread until done() holds, for at most 30 s; false when it
// did not by then.
bool HandleMessagesUntil(const std::function<bool()>& done);
// Handles the messages of the thread until the history window hDlg has read its files (its
// reading's Cancel hidden), for at most 30 s; false when it had not by then.
bool WaitForReading(HWND hDlg);
// The files of a folder by name (in the ANSI code page, as the program names them), with
// their bytes.
std::map<std::string, std::string> FileBytesIn(const std::string& folder);

class HistoryTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The history window, created hidden over the main window on the files its command
    // reads (opened with open), once it has read them.
    CHistoryDlg& OpenHistory(msf::FileOpener open = msf::OpenBlockFile);
    // The list as it shows: every row's twelve cells.
    std::vector<std::vector<std::string>> ListCells();
    std::string Text(int nID);
    // The demo session of index i read back: the session list's row the main window shows for it.
    std::vector<std::string> DemoListRow(std::size_t i);
    // The indexes of the demo card's sessions of this device, newest first.
    std::vector<std::size_t> DemoNewestFirst();
    const msf::Session& DemoSession(std::size_t i) const { return demo->session(i); }
    // Picks a client entry and tells the window, as the combo box does.
    void PickClient(const char* pszEntry);
    // Checks a picker at a day ("2026-01-14") or unchecks it (null), and tells the window.
    void PickDay(int nID, const char* pszDay);
    // The texts of the messages shown so far.
    std::vector<std::string> Messages() const;
    // The export's end message for n files saved into the export folder.
    std::string Saved(std::size_t n) const;

    ScratchFolder folder;
    const std::string archive = folder.Path("archive");
    const std::string card = folder.Path("Orvexa.msf");
    const std::string exportDir = folder.Path("export");
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<CHistoryDlg> history;
    std::optional<msf::SessionFile> demo;  // all 21 sessions, for what each should show
    CString savedAppDir;
};

// The archive holds the demo sessions 0-9 and 6-14; the card 12-20. Of the 21, 17 are this
// device's, 11 of them in the archive.
inline constexpr std::size_t kDemoSessions = 21;
inline constexpr std::size_t kOwnSessions = 17;
