/*
 * Presses the create button against fake drives, scripted prompts and a fake store, then checks
 * what was searched, asked and created. A press runs in a fixed order: the instructions, the
 * search for a card, the save dialog, then one SLOT_INIT_SESSION_FILE call to the store. Cards
 * that should be accepted or refused are listed in two tables, which looped tests run through one
 * shared fixture. UseDrives therefore has to come before Press in each pass, as it clears the
 * records of the pass before.
 */
#include "tests/support/CardFileTest.h"

#include <map>

namespace {
const char* const CREATE_CAPTION = "CREATE COMPACT FLASH FILE";
const char* const NO_CARD =
    "Cannot find Compact Flash. Please make sure your Compact Flash is connected to your computer.";
const char* const NOT_EMPTY =
    "Compact Flash or other removable disk found, but not empty. Please make sure your Compact Flash is "
    "connected to your computer, or format it in FAT if is not empty.";

using DriveTable = std::map<char, FakeDrive>;

// Entries are names in the card's root. With none the card is empty, and the other FakeDrive
// defaults describe a card the command accepts, as the first target case shows.
FakeDrive Card(std::vector<std::string> entries = {}) {
    FakeDrive d;
    d.rootEntries = std::move(entries);
    return d;
}
// The capacity is the product of the three numbers: Geometry(1, 512, 4101562) is a card of
// 2,099,999,744 bytes.
FakeDrive Geometry(DWORD sectorsPerCluster, DWORD bytesPerSector, DWORD totalClusters) {
    FakeDrive d;
    d.sectorsPerCluster = sectorsPerCluster;
    d.bytesPerSector = bytesPerSector;
    d.totalClusters = totalClusters;
    return d;
}
// Only the type differs from an acceptable card, so a refusal can have no other cause.
FakeDrive OfType(UINT type) {
    FakeDrive d;
    d.type = type;
    return d;
}
FakeDrive NoCard() {
    FakeDrive d;
    d.hasCard = false;
    return d;
}

class CreateCommandTest : public CardFileTest {
protected:
    // Installs the drives and forgets what earlier presses left behind.
    void UseDrives(const DriveTable& drives) {
        fakeDrives.drives = drives;
        // The looped tests compare whole vectors and exact counts, so a record left from an
        // earlier case would fail the next one.
        fakeDrives.searched.clear();
        fakeDrives.currentDirectories.clear();
        prompts.messages.clear();
        prompts.fileDialogs.clear();
        prompts.answers.clear();
        prompts.fileAnswers.clear();
        store.calls.clear();
    }
    // Presses the create button: OK at the instructions, then fileAnswer in the save dialog.
    void Press(const std::string& fileAnswer) {
        prompts.answers = {IDOK};
        prompts.fileAnswers = {fileAnswer};
        dlg().OnCreateButton();
        // Checked after each press, so a search left open is caught on the refusal and cancel
        // paths too.
        EXPECT_EQ(fakeDrives.openSearches, 0);
    }
    // Takes lower-case letters and compares them with the first character of each search pattern,
    // in either case; "E:\*.*" counts as a search of e.
    bool SearchedAny(const std::string& letters) {
        for (const std::string& pattern : fakeDrives.searched)
            if (letters.find(static_cast<char>(::tolower(pattern[0]))) != std::string::npos)
                return true;
        return false;
    }
};

struct TargetCase {
    const char* name;
    DriveTable drives;
    std::string proposed;                 // the name the save dialog offers
    std::string folder;                   // the folder it starts in
    std::vector<std::string> directories; // working directories set on the way
    std::vector<std::string> searched;
};

// The searched column shows the rule. An empty root is settled by "*.*" alone, and two entries
// rule a card out just as early; a single entry needs the second search, "*.msf", to tell a
// session file from a foreign one. Drives of the wrong type, without a card or with an unsuitable
// geometry are not searched at all. The size limit lies between 4101562 and 4101563 sectors of 512
// bytes, that is between 2,099,999,744 and 2,100,000,256 bytes.
const std::vector<TargetCase> TARGET_CASES = {
    {"an empty card", {{'e', Card()}}, "Flash.msf", "e:\\", {}, {"e:\\*.*"}},
    {"a card holding only a session file", {{'e', Card({"Old.msf"})}}, "Old.msf", "e:\\", {"e:\\"},
     {"e:\\*.*", "e:\\*.msf"}},
    {"a full card before an empty one, and a later empty one",
     {{'e', Card({"a.txt", "b.txt"})}, {'f', Card()}, {'g', Card()}}, "Flash.msf", "f:\\", {},
     {"e:\\*.*", "f:\\*.*"}},
    {"a card with a foreign file before one holding a session file",
     {{'d', Card({"Notes.txt"})}, {'z', Card({"Clinic.MSF"})}}, "Clinic.MSF", "z:\\", {"z:\\"},
     {"d:\\*.*", "d:\\*.msf", "z:\\*.*", "z:\\*.msf"}},
    {"a fixed disk, an empty reader slot and 2048-byte sectors before a card",
     {{'d', OfType(DRIVE_FIXED)}, {'e', NoCard()}, {'f', Geometry(4, 2048, 1000)}, {'h', Card()}}, "Flash.msf",
     "h:\\", {}, {"h:\\*.*"}},
    {"a card just under the size limit", {{'e', Geometry(1, 512, 4101562)}}, "Flash.msf", "e:\\", {}, {"e:\\*.*"}},
    {"a card over the limit before a small one",
     {{'e', Geometry(1, 512, 4101563)}, {'f', Card()}}, "Flash.msf", "f:\\", {}, {"f:\\*.*"}},
};

struct RefusedCase {
    const char* name;
    DriveTable drives;
    const char* message;
};

// NOT_EMPTY needs at least one card of suitable type and size whose contents rule it out;
// otherwise the message is NO_CARD. The 4 GiB and 8 GiB cards guard the size arithmetic: 64 * 512
// * 131072 is 2 to the power 32, which becomes 0 in 32 bits and would pass for a small card. The
// card with 4096-byte sectors holds only 32,768,000 bytes, so its sector size alone refuses it.
const std::vector<RefusedCase> REFUSED_CASES = {
    {"no drive at all", {}, NO_CARD},
    {"removable drives A to C with empty cards", {{'a', Card()}, {'b', Card()}, {'c', Card()}}, NO_CARD},
    {"a fixed disk, an optical drive and an empty reader slot",
     {{'d', OfType(DRIVE_FIXED)}, {'e', OfType(DRIVE_CDROM)}, {'f', NoCard()}}, NO_CARD},
    {"a card with 4096-byte sectors", {{'e', Geometry(8, 4096, 1000)}}, NO_CARD},
    {"a 4 GiB card", {{'e', Geometry(64, 512, 131072)}}, NO_CARD},
    {"an 8 GiB card", {{'e', Geometry(64, 512, 262144)}}, NO_CARD},
    {"a card of 2,100,000,256 bytes", {{'e', Geometry(1, 512, 4101563)}}, NO_CARD},
    {"a card holding one foreign file", {{'e', Card({"Notes.txt"})}}, NOT_EMPTY},
    {"a card holding one folder", {{'e', Card({"DCIM"})}}, NOT_EMPTY},
    {"a session file and a foreign file", {{'e', Card({"Old.msf", "Notes.txt"})}}, NOT_EMPTY},
    {"a session file and a folder", {{'e', Card({"DCIM", "Old.msf"})}}, NOT_EMPTY},
    {"two session files", {{'e', Card({"A.msf", "B.msf"})}}, NOT_EMPTY},
    {"a full card and a 4 GiB empty one", {{'e', Card({"Notes.txt"})}, {'f', Geometry(64, 512, 131072)}}, NOT_EMPTY},
};
}  // namespace

TEST_F(CreateCommandTest, InstructionsComeFirstWithCancelAsDefault) {
    UseDrives({{'e', Card()}});
    Press("");
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages[0].text, LoadLangString(IDS_CREATE_INSTRUCTIONS).str());
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(prompts.messages[0].text.rfind("Before creating the Compact Flash file:\n1. Make sure", 0), 0u);
    EXPECT_EQ(prompts.messages[0].caption, CREATE_CAPTION);
    // The second button of MB_OKCANCEL is Cancel, so pressing Enter creates nothing.
    EXPECT_EQ(prompts.messages[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
}

TEST_F(CreateCommandTest, SaveDialogOffersTheMsfFilterAndAsksBeforeReplacing) {
    UseDrives({{'e', Card()}});
    Press("");
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    const RecordedFileDialog& d = prompts.fileDialogs[0];
    EXPECT_FALSE(d.open);
    EXPECT_EQ(d.filter, "Compact Flash files (.msf)|*.msf");
    EXPECT_EQ(d.defaultExtension, "msf");
    // The two masked flags concern only the dialog's look, so the test passes with or without
    // them.
    EXPECT_EQ(d.flags & ~static_cast<DWORD>(OFN_EXPLORER | OFN_ENABLESIZING), static_cast<DWORD>(OFN_OVERWRITEPROMPT));
}

TEST_F(CreateCommandTest, TakesTheFirstCardThatIsEmptyOrHoldsOnlyASessionFile) {
    for (const TargetCase& c : TARGET_CASES) {
        SCOPED_TRACE(c.name);
        UseDrives(c.drives);
        const std::vector<std::string> before = View();
        Press(c.folder + c.proposed);
        ASSERT_EQ(prompts.fileDialogs.size(), 1u);
        EXPECT_EQ(prompts.fileDialogs[0].fileName, c.proposed);
        EXPECT_EQ(prompts.fileDialogs[0].initialFolder, c.folder);
        // The working directory is set only for a card taken because of its session file; an empty
        // card leaves it alone.
        EXPECT_EQ(fakeDrives.currentDirectories, c.directories);
        EXPECT_EQ(fakeDrives.searched, c.searched);
        ASSERT_EQ(store.calls.size(), 1u);
        EXPECT_EQ(store.calls[0].slot, SLOT_INIT_SESSION_FILE);
        EXPECT_EQ(store.calls[0].text, c.folder + c.proposed);
        // The 1 tells a creation from Delete All, which makes the same store call with 0.
        EXPECT_EQ(store.calls[0].a, 1);
        // Only the instructions were shown, and the new file is not opened.
        EXPECT_EQ(prompts.messages.size(), 1u);
        EXPECT_FALSE(dlg().m_bFileOpen);
        EXPECT_EQ(View(), before);
    }
}

TEST_F(CreateCommandTest, WithoutASuitableCardTellsWhyAndCreatesNothing) {
    for (const RefusedCase& c : REFUSED_CASES) {
        SCOPED_TRACE(c.name);
        UseDrives(c.drives);
        const std::vector<std::string> before = View();
        // The save dialog would get a usable answer, so a command that wrongly went on would show
        // up as a store call.
        Press("e:\\Flash.msf");
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[1].text, c.message);
        EXPECT_EQ(prompts.messages[1].caption, CREATE_CAPTION);
        EXPECT_EQ(prompts.messages[1].type, static_cast<UINT>(MB_ICONERROR | MB_OK));
        EXPECT_TRUE(prompts.fileDialogs.empty());
        EXPECT_TRUE(store.calls.empty());
        EXPECT_TRUE(fakeDrives.currentDirectories.empty());
        // Drives A to C are passed over without being read, even when they hold an empty card.
        EXPECT_FALSE(SearchedAny("abc"));
        EXPECT_EQ(View(), before);
    }
}

// The proposed name and folder are only a suggestion. A name typed without extension gets ".msf",
// and a path on another drive is used as it stands.
TEST_F(CreateCommandTest, FileIsCreatedWhereverTheUserChose) {
    const std::vector<std::pair<std::string, std::string>> chosen = {
        {"e:\\Card", "e:\\Card.msf"},
        {"e:\\Old.msf", "e:\\Old.msf"},
        {"d:\\Backup\\Spare.msf", "d:\\Backup\\Spare.msf"},
    };
    for (const auto& [typed, created] : chosen) {
        SCOPED_TRACE(typed);
        UseDrives({{'e', Card({"Old.msf"})}});
        Press(typed);
        ASSERT_EQ(store.calls.size(), 1u);
        EXPECT_EQ(store.calls[0].slot, SLOT_INIT_SESSION_FILE);
        EXPECT_EQ(store.calls[0].text, created);
        EXPECT_EQ(store.calls[0].a, 1);
    }
}

TEST_F(CreateCommandTest, CancelAtTheInstructionsOrInTheDialogCreatesNothing) {
    UseDrives({{'e', Card()}});
    const std::vector<std::string> before = View();
    // Set by hand because Press would answer OK. Cancelling here ends the command before any drive
    // is searched.
    prompts.answers = {IDCANCEL};
    prompts.fileAnswers = {"e:\\Flash.msf"};
    dlg().OnCreateButton();
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.fileDialogs.empty());
    EXPECT_TRUE(fakeDrives.searched.empty());

    UseDrives({{'e', Card()}});
    // An empty file answer stands for a cancelled save dialog, which ends the command without a
    // further message.
    Press("");
    EXPECT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(prompts.messages.size(), 1u);

    EXPECT_TRUE(store.calls.empty());
    EXPECT_EQ(View(), before);
}

TEST_F(CreateCommandTest, StoreFailureReportsFileCreationFailed) {
    UseDrives({{'e', Card()}});
    // UseDrives clears the store's calls but not its prepared answers, so this failure stays in
    // force for the press.
    store.Fail(SLOT_INIT_SESSION_FILE, E_FAIL);
    const std::vector<std::string> before = View();
    Press("e:\\Flash.msf");
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].text, "File creation failed.");
    EXPECT_EQ(prompts.messages[1].caption, AfxGetAppName());
    EXPECT_EQ(prompts.messages[1].type, static_cast<UINT>(MB_OK));
    ASSERT_EQ(store.calls.size(), 1u);
    EXPECT_EQ(store.calls[0].slot, SLOT_INIT_SESSION_FILE);
    EXPECT_FALSE(dlg().m_bFileOpen);
    EXPECT_EQ(View(), before);
}

TEST_F(CreateCommandTest, DoesNothingWhileAFileIsOpen) {
    UseDrives({{'e', Card()}});
    // The flag alone stops the command, before even the instructions appear, although a suitable
    // card is present.
    dlg().m_bFileOpen = true;
    Press("e:\\Flash.msf");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.fileDialogs.empty());
    EXPECT_TRUE(fakeDrives.searched.empty());
    EXPECT_TRUE(store.calls.empty());
}
