// The archive's commands in the main window on real card files in a scratch folder, which
// is also the application folder, over the fake store: what reaches the archive folder,
// what the user is told, and that the store is asked to delete only after a verified copy.
#include "tests/cardfile/DemoCardFolderTest.h"
#include "tests/cardfile/StageHold.h"
#include "tests/support/CardDrives.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {
constexpr char kArchiveCaption[] = "Archive this card";
constexpr char kDeleteCaption[] = "Delete All Sessions";
constexpr char kNothingChanged[] = "\n\nNothing was deleted or replaced.";

// Each test starts with the demo card shown as the open file. A test runs a command of the window
// and then compares three records: the messages shown, the calls the store received and the files
// in the archive folder.
class ArchiveCommandTest : public DemoCardFolderTest {
protected:
    // The base class must run first, because it supplies the card and its session count. More than
    // one session is required because the expected texts use the plural, as in "All 5 sessions".
    void SetUp() override {
        DemoCardFolderTest::SetUp();
        ASSERT_GT(sessions, 1u);
        ShowOpenFile(card);
    }
    // Sets the window's state directly instead of going through its open command. Delete All takes
    // the path from this field, which is how a test points it at another file.
    void ShowOpenFile(const std::string& path) {
        dlg().m_bFileOpen = true;
        dlg().m_stFileName.SetWindowText(path.c_str());
    }
    // Clears the earlier messages and calls first, so whatever a test checks afterwards belongs to
    // this run. The single Yes answers the confirmation question.
    void DeleteAll() {
        prompts.messages.clear();
        prompts.answers = {IDYES};
        store.calls.clear();
        dlg().OnDeleteAllButton();
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const RecordedMessage& m : prompts.messages)
            texts.push_back(m.text);
        return texts;
    }
    std::vector<std::string> Archives() const { return ArchiveFilesIn(archive); }
    // Deleting all sessions reaches the store as a call that initialises the session file, and
    // Create uses the same call. The answer covers the calls made since the list was last cleared.
    bool StoreAskedToDelete() { return !CallsTo(SLOT_INIT_SESSION_FILE).empty(); }
};

TEST_F(ArchiveCommandTest, TheSystemMenuItemFollowsAboutAndIsEnabledWhileAFileIsOpen) {
    // FALSE asks for the window's own copy of the system menu, with the program's items in it;
    // TRUE would reset the menu to the Windows default.
    HMENU hMenu = ::GetSystemMenu(dlg().m_hWnd, FALSE);
    // The session history's item, the archive folder's and the recovery's come after it.
    const int nLast = ::GetMenuItemCount(hMenu) - 4;
    // Positions count from zero. In a menu of 12 items the last is at 11, so with three items
    // after it the archive command is at 8 and About at 7.
    EXPECT_EQ(::GetMenuItemID(hMenu, nLast), static_cast<UINT>(IDM_ARCHIVE_CARD));
    EXPECT_EQ(::GetMenuItemID(hMenu, nLast - 1), static_cast<UINT>(IDM_ABOUTBOX));
    char text[64] = "";
    ::GetMenuStringA(hMenu, IDM_ARCHIVE_CARD, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, kArchiveCaption);
    // Going from closed to open and back shows that the item is both enabled and greyed again. The
    // state is refreshed by WM_INITMENU, which Windows sends when a menu is about to open.
    for (const bool bOpen : {false, true, false}) {
        dlg().m_bFileOpen = bOpen;
        dlg().SendMessage(WM_INITMENU, reinterpret_cast<WPARAM>(hMenu));
        EXPECT_EQ((::GetMenuState(hMenu, IDM_ARCHIVE_CARD, MF_BYCOMMAND) & MF_GRAYED) != 0, !bOpen);
    }
    // The command does nothing without a file, however it comes.
    dlg().SendMessage(WM_SYSCOMMAND, IDM_ARCHIVE_CARD);
    // The loop above ended with no file open, so this command arrives in that state even though
    // the menu would have greyed it.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(archive));
}

// Picks the first item of the popup menu that the window's thread is tracking, with the
// keys a user would press.
void CALLBACK PickFirstMenuItem(HWND hWnd, UINT, UINT_PTR nTimer, DWORD) {
    // #32768 is the window class of Windows menus. Until one exists the timer keeps firing every
    // 20 ms; once it does, the timer is stopped before the keys are posted, so they are sent once.
    if (!::FindWindowA("#32768", nullptr))
        return;
    ::KillTimer(hWnd, nTimer);
    ::PostMessageA(hWnd, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageA(hWnd, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(ArchiveCommandTest, TheSessionListMenuArchivesFromTheMouseAndTheKeyboard) {
    RECT rc;
    ::GetWindowRect(dlg().m_lcSessions, &rc);
    // The first position is a screen point inside the list, as a right click gives it. The second,
    // -1, is what Windows sends when the menu is asked for from the keyboard.
    for (const LPARAM at : {MAKELPARAM(rc.left + 20, rc.top + 30), LPARAM{-1}}) {
        SCOPED_TRACE(at);
        prompts.messages.clear();
        ::SetTimer(dlg().m_hWnd, 1, 20, &PickFirstMenuItem);
        // This call does not return while the menu is open, so the timer that picks the item has
        // to be set before it.
        dlg().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dlg().m_lcSessions.m_hWnd), at);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, kArchiveCaption);
    }
    // The second round found every session archived already and so added no file.
    EXPECT_EQ(Archives().size(), 1u);
}

TEST_F(ArchiveCommandTest, EachRunAddsTheNewSessionsAndSaysHowManyWereAlreadyArchived) {
    const std::string n = std::to_string(sessions);
    dlg().SendMessage(WM_SYSCOMMAND, IDM_ARCHIVE_CARD);
    ASSERT_EQ(Archives().size(), 1u);
    const std::string first = msf::JoinPath(archive, Archives()[0]);
    ExpectArchiveOf(first, card, FirstSessions(sessions));
    EXPECT_TRUE(IsReadOnly(first));

    dlg().SendMessage(WM_SYSCOMMAND, IDM_ARCHIVE_CARD);
    EXPECT_EQ(Archives().size(), 1u);

    // The card now holds one session more, at the zero-based index equal to the old count. With 5
    // sessions at first, 0 to 4 are in the first archive file and the new one is 5, which is why
    // the second file is expected to hold just {sessions}.
    AddToCard(card, {SessionJson(1, 2)});
    dlg().SendMessage(WM_SYSCOMMAND, IDM_ARCHIVE_CARD);
    ASSERT_EQ(Archives().size(), 2u);
    const std::vector<std::string> names = Archives();
    // The listing does not say which file is new, so the name that the first path does not end
    // with is taken.
    const std::string second = msf::JoinPath(archive, first.ends_with(names[0]) ? names[1] : names[0]);
    ExpectArchiveOf(second, card, {sessions});

    ASSERT_EQ(prompts.messages.size(), 3u);
    // The messages are not cleared between the runs, so this compares all three in order,
    // including the singular "1 session" of the last.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              n + " sessions archived.\n\nArchive file: " + first,
                              "All " + n + " sessions on this card were already archived.",
                              "1 session archived, " + n + " already were.\n\nArchive file: " + second,
                          }));
    for (const RecordedMessage& m : prompts.messages) {
        EXPECT_EQ(m.caption, kArchiveCaption);
        EXPECT_EQ(m.type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    }
}

TEST_F(ArchiveCommandTest, DeleteAllDeletesOnlyOnceTheSessionsAreArchived) {
    DeleteAll();
    ASSERT_EQ(Archives().size(), 1u);
    // The fake store records the request without emptying the card, so the archive file can still
    // be compared with it.
    ExpectArchiveOf(msf::JoinPath(archive, Archives()[0]), card, FirstSessions(sessions));
    EXPECT_TRUE(StoreAskedToDelete());
    // The confirmation is the single message: an archive run that succeeds on the way to deleting
    // reports nothing of its own.
    EXPECT_EQ(Messages(), std::vector<std::string>{LoadLangString(IDS_DELETE_CONFIRM).str()});

    // Turned off, Delete All deletes without archiving.
    std::filesystem::remove(card);
    // The rebuilt card holds a session that no archive file has. With the setting left on, a
    // second archive file would appear, so the count of one below shows that no archiving took
    // place.
    BuildCard(card, CardJson(4000, {SessionJson(2, 1)}));
    AfxGetApp()->WriteProfileInt("Archive", "ArchiveBeforeDelete", 0);
    DeleteAll();
    EXPECT_EQ(Archives().size(), 1u);
    EXPECT_TRUE(StoreAskedToDelete());
}

TEST_F(ArchiveCommandTest, AFailedOrCancelledArchiveDeletesNothingAndSaysSo) {
    // The archive folder cannot be made: a file has its name.
    {
        // The stream is a temporary that closes at the end of the statement, so the file can be
        // removed again at the end of this block.
        std::ofstream(archive) << "not a folder";
        DeleteAll();
        EXPECT_FALSE(StoreAskedToDelete());
        ASSERT_EQ(prompts.messages.size(), 2u);
        const RecordedMessage& told = prompts.messages[1];
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The reason that follows the folder name is left open.
        EXPECT_EQ(told.text.rfind("The sessions could not be archived:\ncannot make the archive folder " + archive, 0), 0u)
            << told.text;
        EXPECT_TRUE(told.text.ends_with(kNothingChanged)) << told.text;
        EXPECT_EQ(told.caption, kDeleteCaption);
        EXPECT_EQ(told.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        std::filesystem::remove(archive);
    }
    // Cancelled in the progress window while the run reads the archive folder.
    HeldFiles held;
    // The run waits in its file operation until the event is set. That keeps the progress window
    // open long enough for the action below to read it and press Cancel.
    SetArchiveFileOps(&held);
    std::string caption, text;
    // Starts as true, so the check further down passes only if the action ran and saw the button
    // disabled.
    bool bCancelEnabledAfter = true;
    // Has to be set up before DeleteAll, which does not return until the progress window has
    // closed. The action reads the button's state before it releases the run, while the window is
    // certain to be there.
    WhenDialogShows(
        [&](HWND hDlg) {
            caption = WindowText(hDlg);
            text = WindowText(::GetDlgItem(hDlg, IDC_ARCHIVE_TEXT));
            PressButton(hDlg, IDCANCEL);
            bCancelEnabledAfter = ::IsWindowEnabled(::GetDlgItem(hDlg, IDCANCEL)) != FALSE;
            ::SetEvent(held.released);
        },
        "Archiving sessions");
    DeleteAll();
    EXPECT_TRUE(DialogActionRan());
    EXPECT_EQ(caption, "Archiving sessions");
    EXPECT_EQ(text, LoadLangString(IDS_ARCHIVING_TEXT).str());
    EXPECT_FALSE(bCancelEnabledAfter);
    EXPECT_FALSE(StoreAskedToDelete());
    // Every file in the folder is listed here, so a half-written copy would show too.
    EXPECT_EQ(FilesIn(archive), std::vector<std::string>{});
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, "Archiving was cancelled. Nothing was deleted or replaced.");
}

TEST_F(ArchiveCommandTest, CancelAtAnyStageOfTheArchiveDeletesNothing) {
    const auto isArchiveFile = [](const std::string& path) { return path.ends_with(".msf") && path.find("archive") != std::string::npos; };
    // Two of the stages start with the same operation, opening an archive file, and the count
    // tells them apart: the first opening reads the folder, the second compares the copies with
    // the card.
    int archiveOpens = 0;
    const struct {
        const char* name;
        bool archivedBefore;  // every session of the card archived already
        // Called with each file operation, its path and its access; the run is held at the
        // operation for which it returns true.
        StageHold::Stage stage;
        bool fileStays;       // the new archive file was whole when Cancel came
    } cases[] = {
        {"reading the archive folder", true, [&](const char* op, const std::string& path, msf::Access) {
             return std::string(op) == "open" && isArchiveFile(path);
         }, false},
        {"nothing to copy, comparing the copies there with the card", true,
         [&](const char* op, const std::string& path, msf::Access) {
             // The count goes up only when both tests before it hold, so opening the card or any
             // other file leaves it alone.
             return std::string(op) == "open" && isArchiveFile(path) && ++archiveOpens == 2;
         }, false},
        {"copying", false, [](const char*, const std::string&, msf::Access access) { return access == msf::Access::CreateNew; }, false},
        {"checking the copy", false, [](const char* op, const std::string& path, msf::Access access) {
             // The copy is written under a .partial name and renamed once it has been checked, so
             // opening that name for reading marks the start of the check.
             return std::string(op) == "open" && access == msf::Access::Read && path.ends_with(".partial");
         }, false},
        {"putting the file in place", false, [](const char* op, const std::string&, msf::Access) { return std::string(op) == "rename"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Archive files are read-only, and Windows refuses to delete such files, so the attribute
        // is cleared before the folder is removed.
        for (const std::string& name : FilesIn(archive))
            msf::SetReadOnly(msf::JoinPath(archive, name), false, nullptr);
        std::filesystem::remove_all(archive);
        // Called directly, without the window, so that the case starts with a complete archive and
        // leaves no message behind.
        if (c.archivedBefore)
            msf::ArchiveCard(card, archive, RunTime());
        const std::vector<std::string> before = Archives();
        const std::uint64_t digest = ContentDigest(card);
        // Each case needs its own count: a number left over from the case before would make the
        // "== 2" test miss its stage.
        archiveOpens = 0;
        StageHold hold(c.stage);
        SetArchiveFileOps(&hold);
        hold.CancelWhenHeld("Archiving sessions");
        DeleteAll();
        // The hold is destroyed at the end of this round, so the archive must stop using it first.
        // The checks below then run on ordinary file operations.
        SetArchiveFileOps(nullptr);
        EXPECT_TRUE(DialogActionRan());
        EXPECT_FALSE(StoreAskedToDelete());
        EXPECT_EQ(ContentDigest(card), digest);
        ASSERT_EQ(prompts.messages.size(), 2u);
        std::string told = "Archiving was cancelled. Nothing was deleted or replaced.";
        std::vector<std::string> after = Archives();
        // When Cancel comes at the rename, the copy has already been checked. It is kept and named
        // in the message, yet the store is still not asked to delete.
        if (c.fileStays) {
            ASSERT_EQ(after.size(), before.size() + 1);
            // This case starts with an empty archive, so the last name is the new file.
            const std::string made = msf::JoinPath(archive, after.back());
            ExpectArchiveOf(made, card, FirstSessions(sessions));
            told += "\n\nThe archive file " + made + " was already complete; it stays in the archive.";
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(prompts.messages[1].text, told);
        for (const std::string& name : FilesIn(archive))
            EXPECT_FALSE(name.ends_with(".partial")) << name;
    }
}

// The card gains a session while the run puts its archive file in place: a session the
// run never checked, which the store must not delete.
class GrowingCard : public msf::ArchiveFiles {
public:
    explicit GrowingCard(std::string card) : m_card(std::move(card)) {}
    // Adds the session after the real rename, when the contents of the archive file are settled.
    // The card then holds one session that the file cannot contain.
    bool RenameDurably(const std::string& from, const std::string& to, std::string* pError) override {
        const bool renamed = msf::ArchiveFiles::RenameDurably(from, to, pError);
        AddToCard(m_card, {SessionJson(7, 2)});
        return renamed;
    }

private:
    std::string m_card;
};

TEST_F(ArchiveCommandTest, DeleteAllRefusesWhenASessionOfTheCardHasNoCheckedCopy) {
    GrowingCard growing(card);
    SetArchiveFileOps(&growing);
    DeleteAll();
    EXPECT_FALSE(StoreAskedToDelete());
    ASSERT_EQ(prompts.messages.size(), 2u);
    // Sessions are numbered from one in messages: a card of 5 that gains one reports Session 6,
    // whose zero-based index is 5.
    EXPECT_EQ(prompts.messages[1].text, "These sessions of the card have no checked copy in the archive:\nSession " +
                                            std::to_string(sessions + 1) + kNothingChanged);
    EXPECT_EQ(prompts.messages[1].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // Archived in turn, it goes too.
    SetArchiveFileOps(nullptr);
    DeleteAll();
    EXPECT_TRUE(StoreAskedToDelete());
    // The second run archived the added session in a file of its own, beside the one from the
    // refused run.
    EXPECT_EQ(Archives().size(), 2u);
}

TEST_F(ArchiveCommandTest, AnArchiveFileIsNeverEmptiedNorReplaced) {
    dlg().SendMessage(WM_SYSCOMMAND, IDM_ARCHIVE_CARD);
    ASSERT_EQ(Archives().size(), 1u);
    const std::string file = msf::JoinPath(archive, Archives()[0]);
    const std::uint64_t digest = ContentDigest(file);
    const std::string refused = "This file is in the session archive. Archive files are never emptied or replaced.";
    std::string upper = file;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for letters outside ASCII.
    for (char& c : upper)
        c = static_cast<char>(::toupper(static_cast<unsigned char>(c)));
    char shortPath[MAX_PATH] = "";
    ::GetShortPathNameA(file.c_str(), shortPath, sizeof shortPath);
    // The same file however its path is spelt: refused before any question.
    for (const std::string& path : {file, upper, std::string(shortPath)}) {
        SCOPED_TRACE(path);
        ShowOpenFile(path);
        DeleteAll();
        // The refusal is the single message, so the Yes that DeleteAll supplies was never asked
        // for.
        EXPECT_EQ(Messages(), std::vector<std::string>{refused});
        EXPECT_EQ(prompts.messages[0].caption, kDeleteCaption);
        EXPECT_FALSE(StoreAskedToDelete());
    }
    // Create on it, or on a new file in the archive folder.
    dlg().m_bFileOpen = false;
    fakeDrives.drives = {{'e', FakeDrive{}}};
    for (const std::string& path : {file, msf::JoinPath(archive, "New.msf")}) {
        SCOPED_TRACE(path);
        prompts.messages.clear();
        store.calls.clear();
        prompts.answers = {IDOK};
        prompts.fileAnswers = {path};
        dlg().OnCreateButton();
        // Create asks its question and then for a file, so here the refusal comes second, once the
        // chosen path is known.
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[1].text, refused);
        EXPECT_EQ(prompts.messages[1].caption, "CREATE COMPACT FLASH FILE");
        EXPECT_TRUE(store.calls.empty());
    }
    // Checked after all five attempts, three by Delete All and two by Create. The count below also
    // shows that New.msf was not made.
    EXPECT_EQ(ContentDigest(file), digest);
    EXPECT_EQ(Archives().size(), 1u);
}

TEST_F(ArchiveCommandTest, CreateArchivesTheSessionsOfTheFileItReplaces) {
    dlg().m_bFileOpen = false;
    fakeDrives.drives = {{'e', FakeDrive{}}};
    const std::string empty = scratch.Path("Empty.msf");
    BuildCard(empty, CardJson(4000, {}));
    const std::string damaged = scratch.Path("Damaged.msf");
    std::ofstream(damaged) << "not a session file";
    // Only a file holding sessions is archived; a new, empty or unreadable one is replaced as before.
    for (const std::string& path : {scratch.Path("New.msf"), empty, damaged, card}) {
        SCOPED_TRACE(path);
        store.calls.clear();
        prompts.answers = {IDOK};
        prompts.fileAnswers = {path};
        dlg().OnCreateButton();
        EXPECT_EQ(CallsTo(SLOT_INIT_SESSION_FILE).size(), 1u);
        // The card has to stay last in the list: the three files before it must leave the archive
        // empty, and the check for zero would fail once the card had been archived.
        EXPECT_EQ(Archives().size(), path == card ? 1u : 0u);
    }
    ExpectArchiveOf(msf::JoinPath(archive, Archives()[0]), card, FirstSessions(sessions));
}

// A damaged card still holds sessions that can be read: Create never replaces it unarchived.
TEST_F(ArchiveCommandTest, CreateRefusesToReplaceADamagedFileThatStillHoldsSessions) {
    dlg().m_bFileOpen = false;
    fakeDrives.drives = {{'e', FakeDrive{}}};
    // Damages the record of the first session, index 0, and leaves the others readable. The digest
    // is taken after this, so the final check compares against the damaged card.
    FlipSessionByte(card, 0, SessionPart::Record);
    const std::uint64_t digest = ContentDigest(card);
    prompts.answers = {IDOK};
    prompts.fileAnswers = {card};
    dlg().OnCreateButton();
    EXPECT_TRUE(CallsTo(SLOT_INIT_SESSION_FILE).empty());
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text.rfind("The sessions could not be archived:\nthe card " + card, 0), 0u)
        << prompts.messages[1].text;
    EXPECT_TRUE(prompts.messages[1].text.ends_with(kNothingChanged)) << prompts.messages[1].text;
    EXPECT_EQ(ContentDigest(card), digest);
}

TEST_F(ArchiveCommandTest, AFullArchiveVolumeLeavesNoFileAndDeletesNothing) {
    // The limit is 64 times 1,048,576 bytes, which is 64 MiB. Without such a volume the test is
    // skipped, since it needs a disk that really runs short.
    if (!IsSmallRemovableCard("F:\\", 64ull << 20))
        GTEST_SKIP() << "F: is not a small removable card here (scripts/test mounts a tmpfs when it may)";
    // Works on the real volume F:, whose contents are cleared so that the free space is known.
    EmptyCard("F:\\");
    std::filesystem::remove(card);
    BuildCard(card, CardJson(70000, {SessionJson(1, 1500), SessionJson(2, 1600)}));  // some 31 MiB
    const std::uint64_t digest = ContentDigest(card);
    SetArchiveFolder("F:\\archive");
    DeleteAll();
    EXPECT_FALSE(StoreAskedToDelete());
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text.rfind("The sessions could not be archived:\nthe archive folder F:\\archive has "
                                             "too little free space",
                                             0),
              0u)
        << prompts.messages[1].text;
    EXPECT_EQ(FilesIn("F:\\archive"), std::vector<std::string>{});
    EXPECT_EQ(ContentDigest(card), digest);
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all("F:\\archive", ignored);
}
}  // namespace
