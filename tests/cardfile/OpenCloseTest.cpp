/*
 * Drives the main window's open, find and close commands over fake drives and a fake store, and
 * checks the two states the window can be in: a file open, or none. The open button serves both
 * ways: with no file open it looks for a session file on a card, and otherwise it closes the open
 * file. Closing reaches the store as an open call with an empty path, so the order of paths in
 * OpenedPaths tells what happened. Most tests bring the window into a state with OpenFromCard,
 * spoil something on purpose, click, and then compare the whole view through the shared Expect
 * helpers.
 */
#include "res/resource.h"
#include "tests/support/FakeDrives.h"
#include "tests/support/FakeStoreWindowTest.h"

#include <string>
#include <vector>

namespace {
using Paths = std::vector<std::string>;

// Must match the drive letter and file name that InsertCard sets up.
const char kCardPath[] = "e:\\Flash.msf";
const char kOpenCaption[] = "OPEN COMPACT FLASH FILE";
const char kCloseCaption[] = "CLOSE COMPACT FLASH FILE";
// Stands in the file name control after a close. A failed open leaves its own failure text there
// instead.
const char kNoFileText[] = "No Compact Flash File (*.msf) opened";

// The controls that the two view states show or hide, besides the language button.
const int kFileOpenControls[] = {IDC_FILE_NAME,     IDC_FIND_PROMPT,  IDC_FIND_BUTTON, IDC_SESSION_COUNT_LABEL,
                                 IDC_SESSION_COUNT, IDC_SESSION_LIST, IDC_MEMORY_TEXT, IDC_MEMORY_BAR,
                                 IDC_DELETE_ALL_BUTTON, IDC_EXPORT_BUTTON};
// Shown by the open too, but the details view that the list's refill runs last has the
// final word: for a file without sessions it hides them again.
const int kDetailsControls[] = {IDC_CHANNEL_A_LABEL, IDC_CHANNEL_B_LABEL, IDC_INSTRUCTIONS_TEXT};
const int kNoFileControls[] = {IDC_CREATE_BUTTON, IDC_PICTURE, IDC_WELCOME_TEXT};

// The main window over a fake store and a fake set of drives; no card unless a test
// inserts one. The store opens any file and finds no session in it.
class OpenCommandTest : public FakeStoreWindowTest {
protected:
    void SetUp() override {
        FakeStoreWindowTest::SetUp();
        // A count of 0 lets the refill of the list succeed without any session to read.
        store.Answer(SLOT_GET_SESSION_COUNT, 0);
        store.fileInfo.CapacityBlocks = 4096;
        store.fileInfo.BlockSize = 512;
        // Tests count messages from zero, so whatever the base set-up recorded must not be
        // included.
        prompts.messages.clear();
    }
    void TearDown() override {
        // Runs after each test of the three fixtures, so a drive search left open fails the test
        // that left it.
        EXPECT_EQ(drives.openSearches, 0);
        FakeStoreWindowTest::TearDown();
    }

    void InsertCard() {
        FakeDrive card;
        card.rootEntries = {"Flash.msf"};
        drives.drives['e'] = card;
    }
    // Clicks a button of the main window, through its message map.
    void Click(int nID) {
        ::SendMessageA(dlg().m_hWnd, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(window->Control(nID)));
    }
    // Call it only while no file is open, as the same button would otherwise close the file. A
    // failed ASSERT_TRUE leaves only this helper; the calling test carries on.
    void OpenFromCard() {
        InsertCard();
        Click(IDC_OPEN_BUTTON);
        ASSERT_TRUE(dlg().m_bFileOpen);
    }
    // The paths given to OpenSessionFile, in order.
    Paths OpenedPaths() const {
        Paths paths;
        for (const FakeCall& c : store.calls)
            if (c.slot == SLOT_OPEN_SESSION_FILE)
                paths.push_back(c.text);
        return paths;
    }
    std::string Text(int nID) const { return WindowText(window->Control(nID)); }
    // Spoils the list in two ways: it adds a row, and it replaces the extended styles, so that
    // full-row selection is lost and check boxes appear. ExpectFreshList then passes only if the
    // list was really reset.
    void AddStaleRow() {
        dlg().m_lcSessions.InsertItem(dlg().m_lcSessions.GetItemCount(), "stale");
        dlg().m_lcSessions.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    }
    int Columns() {
        int n = 0;
        CString heading;
        int format = 0, width = 0;
        // GetColumn fails for the first index past the last column, which ends the count.
        while (dlg().m_lcSessions.GetColumn(n, heading, format, width))
            ++n;
        return n;
    }
    // An empty list with its eight columns and exactly its two extended styles, as the
    // reset leaves it.
    void ExpectFreshList() {
        EXPECT_EQ(dlg().m_lcSessions.GetItemCount(), 0);
        EXPECT_EQ(Columns(), 8);
        EXPECT_EQ(dlg().m_lcSessions.GetExtendedStyle(), DWORD{LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT});
    }

    // The file-open state as it stands after the refill of a file without sessions.
    void ExpectFileOpenState(const std::string& path) {
        EXPECT_TRUE(dlg().m_bFileOpen);
        EXPECT_TRUE(window->Shown(IDC_OPEN_BUTTON));
        EXPECT_EQ(Text(IDC_OPEN_BUTTON), kCloseCaption);
        EXPECT_EQ(Text(IDC_FILE_NAME), path);
        for (int id : kFileOpenControls)
            EXPECT_TRUE(window->Shown(id)) << "control " << id;
        for (int id : kNoFileControls)
            EXPECT_FALSE(window->Shown(id)) << "control " << id;
        for (int id : kDetailsControls)
            EXPECT_FALSE(window->Shown(id)) << "control " << id;
        EXPECT_FALSE(window->Shown(IDC_LANGUAGE_BUTTON));
    }
    // The text of IDC_FILE_NAME is left to the callers, because it differs between a closed file
    // and a failed open.
    void ExpectNoFileState() {
        EXPECT_FALSE(dlg().m_bFileOpen);
        EXPECT_TRUE(window->Shown(IDC_OPEN_BUTTON));
        EXPECT_EQ(Text(IDC_OPEN_BUTTON), kOpenCaption);
        EXPECT_EQ(Text(IDC_SESSION_COUNT), "");
        for (int id : kFileOpenControls)
            EXPECT_FALSE(window->Shown(id)) << "control " << id;
        for (int id : kNoFileControls)
            EXPECT_TRUE(window->Shown(id)) << "control " << id;
        for (int id : kDetailsControls)
            EXPECT_FALSE(window->Shown(id)) << "control " << id;
        EXPECT_EQ(window->Shown(IDC_LANGUAGE_BUTTON), g_bSeveralLangModules);
        EXPECT_FALSE(window->Enabled(IDC_EXPORT_BUTTON));
        EXPECT_EQ(dlg().m_lcSessions.GetItemCount(), 0);
    }
    // The message of a failed open of path, with the store's reason when it gave one.
    void ExpectFailureMessage(const std::string& path, const std::string& reason) {
        // Exactly one message may be on record, so a test that fails several opens has to clear
        // the messages before each.
        ASSERT_EQ(prompts.messages.size(), 1u);
        std::string text = "Cannot open this file: ";
        text += path;
        if (!reason.empty()) {
            text += '\n';
            text += reason;
        }
        EXPECT_EQ(prompts.messages[0].text, text);
        EXPECT_EQ(prompts.messages[0].caption, AfxGetAppName());
        EXPECT_EQ(prompts.messages[0].type, UINT{MB_OK | MB_ICONERROR});
    }

    FakeDrives drives;
};

// These two add nothing to the set-up; they only group the tests by command in the test report.
class FindCommandTest : public OpenCommandTest {};
class CloseSequenceTest : public OpenCommandTest {};

}  // namespace

TEST_F(OpenCommandTest, ACardWithASessionFileOpensAtOnce) {
    InsertCard();
    Click(IDC_OPEN_BUTTON);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.fileDialogs.empty());
    EXPECT_EQ(OpenedPaths(), Paths{kCardPath});
    ExpectFileOpenState(kCardPath);
    EXPECT_EQ(Text(IDC_SESSION_COUNT), "0");  // the list was filled
    ExpectFreshList();
}

TEST_F(OpenCommandTest, AFoundFileThatCannotBeOpenedFailsTheSameWayEachTime) {
    InsertCard();
    store.Fail(SLOT_OPEN_SESSION_FILE, E_FAIL, L"not a session file");
    // The second click must try to open again. Had the first failure left the window in the
    // file-open state, it would close instead and the paths would differ.
    for (int attempt = 0; attempt < 2; ++attempt) {
        prompts.messages.clear();
        Click(IDC_OPEN_BUTTON);
        ExpectFailureMessage(kCardPath, "not a session file");
        ExpectNoFileState();
        EXPECT_EQ(Text(IDC_FILE_NAME), "Cannot open this file: e:\\Flash.msf");
    }
    EXPECT_TRUE(prompts.fileDialogs.empty());
    // Each failed open is followed by a close, so the store is not left with a half-opened file.
    EXPECT_EQ(OpenedPaths(), (Paths{kCardPath, "", kCardPath, ""}));
}

TEST_F(OpenCommandTest, AFailedOpenReportsTheStoresReasonOnlyWhenItGaveOne) {
    // A reason that names the file again is shown from after the path, so the message
    // names it once.
    const struct {
        int failingSlot;
        const wchar_t* reason;
        const char* expectedReason;
    } cases[] = {
        {SLOT_OPEN_SESSION_FILE, L"file not found", "file not found"},
        {SLOT_OPEN_SESSION_FILE, L"", ""},
        {SLOT_GET_SESSION_COUNT, L"bad header", "bad header"},  // the list's first read of the file
        {SLOT_OPEN_SESSION_FILE, L"Cannot open e:\\Flash.msf: it is a folder.", "It is a folder."},
        {SLOT_OPEN_SESSION_FILE, L"Cannot open e:\\Flash.msf: header checksum mismatch.", "Header checksum mismatch."},
        {SLOT_OPEN_SESSION_FILE, L"Cannot open e:\\Other.msf: no such file.", "Cannot open e:\\Other.msf: no such file."},
    };
    InsertCard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedReason);
        // Removes the failure of the case before, which may be on another slot. The count prepared
        // in SetUp goes with it, but each case ends in a failure and needs none.
        store.answers.clear();
        store.calls.clear();
        prompts.messages.clear();
        // A reason loses its opening words only when they name the very path being opened; the
        // rest then starts with a capital, so "it is a folder." becomes "It is a folder." The
        // reason about e:\Other.msf is kept whole, and a plain "file not found" keeps its small
        // letter.
        store.Fail(c.failingSlot, E_FAIL, c.reason);
        Click(IDC_OPEN_BUTTON);
        ExpectFailureMessage(kCardPath, c.expectedReason);
        ExpectNoFileState();
        // Holds also for the case where the open succeeded and only the session count failed: the
        // store's file is closed again.
        EXPECT_EQ(OpenedPaths().back(), "");
    }
}

TEST_F(OpenCommandTest, WithoutACardTheQuestionAndTheDialogCanStopIt) {
    const struct {
        int answer;
        const char* dialogAnswer;
        bool dialogShown;
    } cases[] = {
        {IDNO, "", false},
        {IDYES, "", true},
    };
    // The drive is present and readable, so the question depends on finding a session file and not
    // merely a card.
    drives.drives['d'] = FakeDrive{};  // a card without a session file
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        prompts.messages.clear();
        prompts.fileDialogs.clear();
        prompts.answers = {c.answer};
        prompts.fileAnswers = {c.dialogAnswer};
        Click(IDC_OPEN_BUTTON);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, "Cannot find the Compact Flash file. Do you want to look for it?");
        EXPECT_EQ(prompts.messages[0].caption, "Cannot find Compact Flash file.");
        EXPECT_EQ(prompts.messages[0].type, UINT{MB_YESNO});
        // After No the dialog must not appear; after Yes it appears and its empty answer cancels
        // it. Both ways end before the store is called.
        EXPECT_EQ(prompts.fileDialogs.empty(), !c.dialogShown);
        EXPECT_TRUE(store.calls.empty());
        ExpectNoFileState();
        EXPECT_EQ(Text(IDC_FILE_NAME), kNoFileText);
    }
}

TEST_F(OpenCommandTest, WithoutACardAChosenFileIsOpened) {
    prompts.answers = {IDYES};
    prompts.fileAnswers = {"k:\\Cards\\Old.msf"};
    Click(IDC_OPEN_BUTTON);
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    const RecordedFileDialog& d = prompts.fileDialogs[0];
    EXPECT_TRUE(d.open);
    EXPECT_EQ(d.filter, "Compact Flash files (.msf)|*.msf");
    EXPECT_EQ(d.fileName, "*.msf");
    EXPECT_EQ(d.defaultExtension, "");
    // Nothing beyond the two masked flags is requested, in contrast to the save dialog's prompt
    // before replacing.
    EXPECT_EQ(d.flags & ~DWORD{OFN_EXPLORER | OFN_ENABLESIZING}, 0u);
    EXPECT_EQ(OpenedPaths(), Paths{"k:\\Cards\\Old.msf"});
    ExpectFileOpenState("k:\\Cards\\Old.msf");
}

TEST_F(OpenCommandTest, WhileAFileIsOpenItClosesAtOnce) {
    OpenFromCard();
    AddStaleRow();
    Click(IDC_OPEN_BUTTON);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.fileDialogs.empty());
    // The click while a file is open adds just the closing call; the card is not opened again
    // although it is still inserted.
    EXPECT_EQ(OpenedPaths(), (Paths{kCardPath, ""}));
    ExpectNoFileState();
    EXPECT_EQ(Text(IDC_FILE_NAME), kNoFileText);
    ExpectFreshList();
}

TEST_F(FindCommandTest, ARefusedFileClosesTheOpenOneToo) {
    OpenFromCard();
    store.Fail(SLOT_OPEN_SESSION_FILE, E_FAIL, L"refused");
    prompts.fileAnswers = {"f:\\Other.msf"};
    Click(IDC_FIND_BUTTON);
    // The new file is tried before anything is closed, and only the refusal brings the closing
    // call. The window does not go back to the card's file.
    EXPECT_EQ(OpenedPaths(), (Paths{kCardPath, "f:\\Other.msf", ""}));
    ExpectFailureMessage("f:\\Other.msf", "refused");
    ExpectNoFileState();
}

TEST_F(FindCommandTest, TheSameFileIsOpenedAgainAndTheListRebuilt) {
    OpenFromCard();
    AddStaleRow();
    dlg().m_stSessionCount.SetWindowText("stale");
    // Leaves only the calls made by the find command, so the path below is its own and not that of
    // OpenFromCard.
    store.calls.clear();
    prompts.fileAnswers = {kCardPath};
    Click(IDC_FIND_BUTTON);
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.fileDialogs[0].filter, "Compact Flash files (.msf)|*.msf");
    EXPECT_EQ(prompts.fileDialogs[0].fileName, "*.msf");
    EXPECT_EQ(OpenedPaths(), Paths{kCardPath});  // not closed first
    EXPECT_TRUE(prompts.messages.empty());
    ExpectFileOpenState(kCardPath);
    ExpectFreshList();
    EXPECT_EQ(Text(IDC_SESSION_COUNT), "0");
}

TEST_F(FindCommandTest, ACancelledDialogChangesNothing) {
    OpenFromCard();
    AddStaleRow();
    store.calls.clear();
    prompts.fileAnswers = {""};
    Click(IDC_FIND_BUTTON);
    EXPECT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_TRUE(store.calls.empty());
    ExpectFileOpenState(kCardPath);
    // The row added by hand is still there, which proves that the list was neither reset nor
    // refilled.
    EXPECT_EQ(dlg().m_lcSessions.GetItemCount(), 1);
    EXPECT_EQ(dlg().m_lcSessions.GetItemText(0, 0).str(), "stale");
}

TEST_F(CloseSequenceTest, AStoreThatCannotCloseStillEndsInTheNoFileState) {
    const struct {
        const char* name;
        bool storeConnected;
    } cases[] = {{"closing fails", true}, {"no store", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Connects the store again in case an earlier pass released it.
        store.Install();
        store.answers.clear();
        // Clearing the answers also dropped the count from SetUp, and without it OpenFromCard
        // could not be relied on to fill the list.
        store.Answer(SLOT_GET_SESSION_COUNT, 0);
        OpenFromCard();
        AddStaleRow();
        // Set only after the file is open, since opening and closing use the same slot and an
        // earlier failure would stop the open.
        store.Fail(SLOT_OPEN_SESSION_FILE, E_FAIL, L"busy");
        if (!c.storeConnected)
            g_pSessionMgr.Release();
        Click(IDC_OPEN_BUTTON);
        // A close that fails is not reported; the window drops the file whatever the store says.
        EXPECT_TRUE(prompts.messages.empty());
        ExpectNoFileState();
        EXPECT_EQ(Text(IDC_FILE_NAME), kNoFileText);
        ExpectFreshList();
    }
}

TEST_F(CloseSequenceTest, TheLanguageButtonReturnsOnlyWithSeveralLanguages) {
    const bool saved = g_bSeveralLangModules;
    for (bool several : {false, true}) {
        SCOPED_TRACE(several);
        g_bSeveralLangModules = several;
        OpenFromCard();
        EXPECT_FALSE(window->Shown(IDC_LANGUAGE_BUTTON));
        // Also prepares the next pass, whose OpenFromCard needs a window without a file.
        dlg().CloseSessionFile();
        EXPECT_EQ(window->Shown(IDC_LANGUAGE_BUTTON), several);
    }
    // The flag is global and would otherwise carry over into later tests. The checks above do not
    // leave the test on failure, so this line is still reached.
    g_bSeveralLangModules = saved;
}

TEST_F(CloseSequenceTest, TheDetailsViewIsCleared) {
    OpenFromCard();
    // A file without sessions may leave the title hidden and the export button disabled already.
    // Turning both on first makes sure that it is the close that clears them.
    dlg().m_stSessionTitle.ShowWindow(SW_SHOW);
    dlg().m_btnExport.EnableWindow(TRUE);
    dlg().CloseSessionFile();
    EXPECT_FALSE(window->Shown(IDC_SESSION_TITLE));
    EXPECT_FALSE(window->Enabled(IDC_EXPORT_BUTTON));
}
