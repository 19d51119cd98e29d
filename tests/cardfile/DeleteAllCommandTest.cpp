#include "tests/support/CardFileTest.h"

namespace {
const char* const OPEN_PATH = "e:\\Flash.msf";

// The main window in the file-open state with two sessions listed.
class DeleteAllCommandTest : public CardFileTest {
protected:
    void SetUp() override {
        CardFileTest::SetUp();
        dlg().m_bFileOpen = true;
        dlg().m_stFileName.SetWindowText(OPEN_PATH);
        dlg().m_stSessionCount.SetWindowText("2");
        AddRow({"1", "2026 Mar 02 09:15:00", "00:20:05", "JD", "07", "EMG Biofeedback", "Pelvic floor A", "OX-1"});
        AddRow({"2", "2026 Mar 03 10:00:00", "00:15:00", "JD", "07", "EMG Biofeedback", "Pelvic floor B", "OX-1"});
        // The store answers one count for every call: what it holds after the deletion.
        store.Answer(SLOT_GET_SESSION_COUNT, 0);
        // The file is not on a disk: the clinic keeps its own copies.
        AfxGetApp()->WriteProfileInt("Archive", "ArchiveBeforeDelete", 0);
    }
    void AddRow(std::vector<const char*> cells) {
        CListCtrl& list = dlg().m_lcSessions;
        const int row = list.InsertItem(list.GetItemCount(), cells[0]);
        for (size_t c = 1; c < cells.size(); ++c)
            list.SetItemText(row, static_cast<int>(c), cells[c]);
    }
    void Press(int answer) {
        prompts.answers = {answer};
        dlg().OnDeleteAllButton();
    }
    void ExpectEmptiedAndRefilled() {
        ASSERT_FALSE(store.calls.empty());
        EXPECT_EQ(store.calls[0].slot, SLOT_INIT_SESSION_FILE);
        EXPECT_EQ(store.calls[0].text, OPEN_PATH);
        EXPECT_EQ(store.calls[0].a, 0);
        // The list is filled again from the same file, without opening it anew.
        EXPECT_FALSE(CallsTo(SLOT_GET_SESSION_COUNT).empty());
        EXPECT_TRUE(CallsTo(SLOT_OPEN_SESSION_FILE).empty());
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(Text(IDC_SESSION_COUNT), "0");
        EXPECT_TRUE(dlg().m_bFileOpen);
        EXPECT_EQ(Text(IDC_FILE_NAME), OPEN_PATH);
        // Only the confirmation was shown.
        EXPECT_EQ(prompts.messages.size(), 1u);
    }
};
}  // namespace

TEST_F(DeleteAllCommandTest, ConfirmationWarnsWithNoAsDefault) {
    Press(IDNO);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, LoadLangString(IDS_DELETE_CONFIRM).str());
    EXPECT_EQ(prompts.messages[0].text.rfind("This will delete ALL the sessions in the Compact Flash", 0), 0u);
    EXPECT_EQ(prompts.messages[0].caption, "Delete All Sessions");
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
}

TEST_F(DeleteAllCommandTest, AnyAnswerButYesChangesNothing) {
    // IDNO is also what Enter gives, No being the default button.
    for (int answer : {IDNO, IDCANCEL}) {
        SCOPED_TRACE(answer);
        const std::vector<std::string> before = View();
        Press(answer);
        EXPECT_TRUE(store.calls.empty());
        EXPECT_EQ(View(), before);
        EXPECT_TRUE(dlg().m_bFileOpen);
    }
}

TEST_F(DeleteAllCommandTest, YesEmptiesTheOpenFileAndRefillsTheList) {
    Press(IDYES);
    ExpectEmptiedAndRefilled();
}

TEST_F(DeleteAllCommandTest, YesOnAFileWithoutSessionsMakesTheSameCall) {
    dlg().m_lcSessions.DeleteAllItems();
    dlg().m_stSessionCount.SetWindowText("0");
    Press(IDYES);
    ExpectEmptiedAndRefilled();
}

TEST_F(DeleteAllCommandTest, StoreRefusalReportsDeletionFailedAndKeepsTheList) {
    store.Fail(SLOT_INIT_SESSION_FILE, E_FAIL);
    const std::vector<std::string> before = View();
    Press(IDYES);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, "Session deletion failed.");
    EXPECT_EQ(prompts.messages[1].caption, AfxGetAppName());
    EXPECT_EQ(prompts.messages[1].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(CallsTo(SLOT_INIT_SESSION_FILE).size(), 1u);
    EXPECT_TRUE(CallsTo(SLOT_OPEN_SESSION_FILE).empty());  // the store still counts: its file is open
    EXPECT_EQ(View(), before);
    EXPECT_TRUE(dlg().m_bFileOpen);
}

// A store that refused and has no file open any more (the card was pulled, or the file at
// the path is no longer the one it opened): the window closes instead of keeping rows of
// a file that is not open.
TEST_F(DeleteAllCommandTest, StoreThatLostTheFileLeavesTheWindowWithNoFile) {
    store.Fail(SLOT_INIT_SESSION_FILE, E_FAIL);
    store.Fail(SLOT_GET_SESSION_COUNT, E_FAIL, L"No session file is open.");
    Press(IDYES);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, "Session deletion failed.");
    EXPECT_FALSE(dlg().m_bFileOpen);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Text(IDC_FILE_NAME), "No Compact Flash File (*.msf) opened");
    EXPECT_TRUE(window->Shown(IDC_CREATE_BUTTON));
    EXPECT_FALSE(window->Shown(IDC_SESSION_LIST));
    ASSERT_EQ(CallsTo(SLOT_OPEN_SESSION_FILE).size(), 1u);
    EXPECT_EQ(CallsTo(SLOT_OPEN_SESSION_FILE)[0].text, "");
}

// The sessions were deleted but the file cannot be read back: not a failed deletion, but
// a file that cannot be opened.
TEST_F(DeleteAllCommandTest, EmptiedFileThatCannotBeReadIsNotAFailedDeletion) {
    store.Fail(SLOT_GET_SESSION_COUNT, E_FAIL, L"Cannot open e:\\Flash.msf: the card was removed.");
    Press(IDYES);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, "Cannot open this file: e:\\Flash.msf\nThe card was removed.");
    EXPECT_EQ(prompts.messages[1].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_FALSE(dlg().m_bFileOpen);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(window->Shown(IDC_CREATE_BUTTON));
}

TEST_F(DeleteAllCommandTest, DoesNothingWithoutAnOpenFile) {
    dlg().m_bFileOpen = false;
    const std::vector<std::string> before = View();
    Press(IDYES);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(store.calls.empty());
    EXPECT_EQ(View(), before);
}
