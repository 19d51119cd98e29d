// What the session list's and the memory gauge's tests share: the main window created
// hidden with the registered session store, sessions described once and either written
// to a real session file or answered by a scripted store, and readers of what the
// window shows.
#pragma once

#include "res/resource.h"
#include "tests/support/FakeSessionMgr.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ShellTest.h"
#include "tests/support/StoreFixture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// One session. A value left empty is not recorded, so that the store's read of it fails.
struct SessionSpec {
    std::optional<double> date = 39178.58691;  // 2007 Apr 06 14:05:09
    std::optional<float> duration = 3725.9f;   // 01:02:05
    std::optional<int> device = 7;
    std::optional<std::string> serial = "OX-20417";
    std::optional<int> clientId = 5;
    std::optional<std::string> initials = "JD";
    std::optional<int> sessionType = 2;
    std::optional<int> phases = 3;
    std::optional<int> graph;
    std::optional<std::string> script = "Pelvic floor";
    std::uint32_t endBlock = 0;  // 0: a place of its own after the sessions before it
};

// A store that answers every read of a session from its description, by the index of the
// last SelectSession; other reads answer as FakeSessionMgr's tables say.
class ScriptedSessions : public FakeSessionMgr {
public:
    explicit ScriptedSessions(std::vector<SessionSpec> sessions);

    std::set<long> failingSelects;  // session indexes whose selection fails

    STDMETHODIMP raw_SelectSession(long nIndex) override;

private:
    std::vector<SessionSpec> m_sessions;
};

// The main window created hidden and connected to the registered store, as the program
// starts it.
class SessionWindowTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window in the language of the one module installed (0 English).
    void OpenWindow(int nLanguage);
    CCFUtilityDlg& dlg() { return m_window->dlg; }

    // Writes the sessions to a session file of that capacity, opens it through the
    // window's store and marks the window's file open, as the open command leaves it.
    void OpenFile(const std::vector<SessionSpec>& sessions, std::uint32_t capacityBlocks = 100000);
    // Empties the list as the callers of a refill do, then refills it.
    void Refill();

    // The eight cells of a row of the session list.
    std::vector<std::string> Row(int nRow) const;
    int Rows() const;
    std::string Text(int nID) const { return WindowText(m_window->Control(nID)); }
    std::string Count() const { return Text(IDC_SESSION_COUNT); }
    std::string MemoryText() const { return Text(IDC_MEMORY_TEXT); }
    int MemoryBar() const;
    // The title of the shown session's details, or nothing when no session's are shown.
    std::optional<std::string> DetailsTitle() const;

private:
    std::optional<InstalledLanguages> m_languages;
    std::optional<MainWindow> m_window;
    ScratchFolder m_folder;
};

// A row as a list of texts, for comparisons that print every cell.
using Cells = std::vector<std::string>;
