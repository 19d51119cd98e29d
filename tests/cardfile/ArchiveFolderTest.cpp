// Where the archive is: the folder chosen the first time it is needed and kept in the
// profile, the computer's folder over the user's, and the Archive folder command that
// moves the archive, on real files in a scratch folder over the fake store.
#include "tests/cardfile/DemoCardFolderTest.h"

#include "archive/ArchiveFolder.h"
#include "tests/cardfile/StageHold.h"

#include <shlobj.h>

#include <filesystem>
#include <fstream>

namespace {
constexpr char kCaption[] = "Archive folder";

// Reads the profile anew at each call, so it shows what is stored at that moment; a missing entry
// gives an empty string.
std::string UserSetting() { return AfxGetApp()->GetProfileString(PROFILE_ARCHIVE_SECTION, PROFILE_ARCHIVE_FOLDER, "").str(); }

// The key holds the application's name, so it is built when needed. The tests write to it and
// TearDown deletes it.
std::string MachineKey() { return std::string("Software\\Quillmark Ltd\\") + AfxGetAppName() + "\\Archive"; }

std::string DocumentsArchive() {
    PWSTR pszPath = nullptr;
    // The shell allocates this string and the caller must free it, which is done after the CString
    // has taken its copy.
    EXPECT_EQ(::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &pszPath), S_OK);
    const CString documents(pszPath, static_cast<int>(::wcslen(pszPath)));
    ::CoTaskMemFree(pszPath);
    return documents.str() + "\\Tenvora Orvexa Archive";
}

// The archive folder's files with their bytes, to show they are all there, unchanged.
std::vector<std::pair<std::string, std::uint64_t>> Contents(const std::string& folder) {
    std::vector<std::pair<std::string, std::uint64_t>> contents;
    for (const std::string& name : FilesIn(folder))
        contents.emplace_back(name, ContentDigest(msf::JoinPath(folder, name)));
    return contents;
}

// File operations that look at the user's setting whenever a copy takes its name, and
// that report the volume as nearly full when asked to.
class WatchedFiles : public msf::ArchiveFiles {
public:
    bool RenameDurably(const std::string& from, const std::string& to, std::string* pError) override {
        // Read before the file is renamed, so each entry shows where the archive officially was
        // while that copy was still unfinished.
        settingsAtRename.push_back(UserSetting());
        return msf::ArchiveFiles::RenameDurably(from, to, pError);
    }
    std::optional<std::uint64_t> FreeSpaceFor(const std::string& path) override {
        // Reports 4,096 bytes free while full is set, which makes the shortage appear without
        // filling a disk.
        return full ? std::optional<std::uint64_t>(4096) : msf::ArchiveFiles::FreeSpaceFor(path);
    }
    std::vector<std::string> settingsAtRename;
    bool full = false;
};

class ArchiveFolderTest : public DemoCardFolderTest {
protected:
    // A folder set for the computer wins over the user's, so a key left behind would redirect the
    // tests that follow. Deleting a key that was never made just returns an error, which is
    // ignored.
    void TearDown() override {
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, MachineKey().c_str());
        DemoCardFolderTest::TearDown();
    }
    // Three archive files, of three cards.
    void ArchiveThreeCards() {
        for (int n = 1; n <= 3; ++n) {
            const std::string other = scratch.Path("Card" + std::to_string(n) + ".msf");
            // The session numbers differ from card to card: 1 and 11, 2 and 12, 3 and 13. No
            // card's sessions therefore count as archived already, and each run adds a file.
            BuildCard(other, CardJson(20000, {SessionJson(n, 2), SessionJson(n + 10, 3)}));
            ASSERT_EQ(msf::ArchiveCard(other, archive, RunTime(n)).archived, 2u);
        }
        ASSERT_EQ(ArchiveFilesIn(archive).size(), 3u);
    }
    // The Archive folder command from the system menu, answered Yes and then the folder.
    void MoveTo(const std::string& folder) {
        // Cleared so that message 0 is the command's first. An empty folder stands for a picker
        // that was closed without a choice.
        prompts.messages.clear();
        prompts.answers = {IDYES};
        prompts.folderAnswers = {folder};
        dlg().SendMessage(WM_SYSCOMMAND, IDM_ARCHIVE_FOLDER);
    }
    std::string LastMessage() const { return prompts.messages.empty() ? std::string() : prompts.messages.back().text; }

    // The space in the name takes such a path through the whole move. scratch belongs to the base
    // class, so it exists before this member is initialised.
    const std::string target = scratch.Path("server share");
};

TEST_F(ArchiveFolderTest, TheFirstNeedKeepsAnExistingArchiveOrTakesDocumentsAndTheProfileKeepsIt) {
    const struct {
        const char* name;
        const char* fileInOldArchive;  // none: no old archive folder
        bool keptThere;
    } cases[] = {
        {"no archive folder beside the program", nullptr, false},
        {"an archive folder without archive files", "notes.txt", false},
        {"an archive folder with archive files", "2026-11-02 09-00-00.msf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(archive);
        if (c.fileInOldArchive) {
            std::filesystem::create_directory(archive);
            std::ofstream(msf::JoinPath(archive, c.fileInOldArchive)) << "x";
        }
        // Writing a null string removes the entry, so each case starts as if no folder had ever
        // been chosen.
        AfxGetApp()->WriteProfileString(PROFILE_ARCHIVE_SECTION, PROFILE_ARCHIVE_FOLDER, nullptr);
        const std::string expected = c.keptThere ? archive : DocumentsArchive();
        // This call makes the choice and stores it, so it has to come before the check of the
        // profile.
        EXPECT_EQ(ArchiveFolder().str(), expected);
        EXPECT_EQ(UserSetting(), expected);
        // Applies to the cases that fall back to Documents: asking for the folder names it without
        // creating it.
        EXPECT_FALSE(!c.keptThere && std::filesystem::exists(expected)) << "made before it is needed";
        // A start from another working directory finds the same folder.
        const CString saved = g_strAppDir;
        // The old archive folder is looked for beside the program, so moving that place shows that
        // the stored setting now decides. It is put back for the next case.
        g_strAppDir = scratch.Path("elsewhere").c_str();
        EXPECT_EQ(ArchiveFolder().str(), expected);
        g_strAppDir = saved;
    }
}

TEST_F(ArchiveFolderTest, TheComputersFolderWinsAndTheCommandOnlyShowsIt) {
    const std::string machine = "\\\\ORVEXA-SRV\\archive\\Clinic";
    // The size of a REG_SZ value includes the terminating null, hence the extra one.
    ASSERT_EQ(::RegSetKeyValueA(HKEY_LOCAL_MACHINE, MachineKey().c_str(), "Folder", REG_SZ, machine.c_str(),
                                static_cast<DWORD>(machine.size() + 1)),
              ERROR_SUCCESS);
    EXPECT_EQ(ArchiveFolder().str(), machine);
    EXPECT_TRUE(IsArchiveFolderMachineWide());
    MoveTo(target);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, kCaption);
    EXPECT_EQ(prompts.messages[0].text, "The archive is in this folder:\n" + machine +
                                            "\n\nThe folder is set for this computer, by its administrator or at "
                                            "installation, and cannot be changed here.");
    // MoveTo had a Yes and a folder ready, but the command neither asked for confirmation nor
    // opened the picker.
    EXPECT_TRUE(prompts.folderDialogs.empty());
    EXPECT_EQ(UserSetting(), archive);
    // An empty value sets nothing.
    ::RegSetKeyValueA(HKEY_LOCAL_MACHINE, MachineKey().c_str(), "Folder", REG_SZ, "", 1);
    EXPECT_EQ(ArchiveFolder().str(), archive);
}

TEST_F(ArchiveFolderTest, MovingCopiesEveryFileCheckedKeepsTheOldOnesAndSwitchesOnlyAtTheEnd) {
    ArchiveThreeCards();
    const auto before = Contents(archive);
    WatchedFiles files;
    SetArchiveFileOps(&files);
    MoveTo(target);
    // The fake picker records its title and the folder it starts in, joined by a bar.
    ASSERT_EQ(prompts.folderDialogs, std::vector<std::string>{"Choose the new archive folder|" + archive});
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text,
              "The archive is in this folder:\n" + archive + "\n\nDo you want to move it to another folder?");
    EXPECT_EQ(prompts.messages[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(prompts.messages[1].text, "The archive is now in this folder:\n" + target +
                                            "\n\nArchive files copied and checked: 3\nArchive files that were there "
                                            "already: 0\n\nThe old files stay where they were, in:\n" +
                                            archive + "\nDelete them only when you no longer need them.");
    // Compares names and digests, so the copies must match in both. The line below does the same
    // for the old folder, which must be untouched.
    EXPECT_EQ(Contents(target), before);
    EXPECT_EQ(Contents(archive), before);
    for (const std::string& name : FilesIn(target))
        EXPECT_TRUE(IsReadOnly(msf::JoinPath(target, name))) << name;
    // One entry for each of the three renames, all still naming the old folder: the setting
    // changes after the last copy is in place.
    EXPECT_EQ(files.settingsAtRename, std::vector<std::string>(3, archive));
    EXPECT_EQ(UserSetting(), target);
    EXPECT_EQ(ArchiveFolder().str(), target);

    // Back to where it was: every file is there already, the same.
    MoveTo(archive);
    // The old files were left behind, so on the way back all three are found and none is copied.
    EXPECT_NE(LastMessage().find("Archive files copied and checked: 0\nArchive files that were there already: 3"),
              std::string::npos)
        << LastMessage();
    EXPECT_EQ(UserSetting(), archive);
    // The archive folder itself, however it is spelt, is no move.
    MoveTo(archive + "\\.");
    EXPECT_EQ(LastMessage(), "This folder is the archive folder already.");
    // No, and a picker closed, change nothing.
    prompts.answers = {IDNO};
    // Answered No at the question; the next call answers Yes but closes the picker, so both ways
    // out are covered.
    dlg().SendMessage(WM_SYSCOMMAND, IDM_ARCHIVE_FOLDER);
    MoveTo("");
    EXPECT_EQ(UserSetting(), archive);
}

TEST_F(ArchiveFolderTest, AnArchiveNotMadeYetMovesAtOnce) {
    // With no folder there is nothing to copy, which counts as a move of zero files and not as a
    // failure.
    std::filesystem::remove_all(archive);
    MoveTo(target);
    EXPECT_NE(LastMessage().find("Archive files copied and checked: 0"), std::string::npos) << LastMessage();
    EXPECT_EQ(UserSetting(), target);
}

TEST_F(ArchiveFolderTest, CancelAndAFullTargetLeaveTheSettingAsItWas) {
    ArchiveThreeCards();
    const auto before = Contents(archive);
    {
        SCOPED_TRACE("Cancel while the second file is copied");
        int copies = 0;
        StageHold hold([&](const char*, const std::string&, msf::Access access) {
            // Counts only files being created, because the count is not reached for other kinds of
            // access. The run is therefore held at the second copy, with the first one finished.
            return access == msf::Access::CreateNew && ++copies == 2;
        });
        SetArchiveFileOps(&hold);
        // The progress window of a move has the command's own caption, and it is found by that.
        hold.CancelWhenHeld(kCaption);
        MoveTo(target);
        EXPECT_TRUE(DialogActionRan());
        EXPECT_EQ(LastMessage(), "Moving the archive was cancelled. The archive folder is still:\n" + archive +
                                     "\n\nThe archive files already copied stay in:\n" + target);
        EXPECT_EQ(UserSetting(), archive);
        // The first copy stays, whole; nothing half-written does.
        const auto copied = Contents(target);
        ASSERT_EQ(copied.size(), 1u);
        // Files are copied in the order of the listing, so the one that arrived is the first of
        // the old folder.
        EXPECT_EQ(copied[0], before[0]);
        // The hold ends with this block, so the archive is detached from it here.
        SetArchiveFileOps(nullptr);
    }
    {
        SCOPED_TRACE("a target with too little free space");
        WatchedFiles files;
        files.full = true;
        SetArchiveFileOps(&files);
        MoveTo(scratch.Path("full"));
        const std::string prefix = "The archive could not be moved:\n";
        EXPECT_EQ(LastMessage().rfind(prefix, 0), 0u) << LastMessage();
        // The exact wording in the middle is left open; the start, the reason and the folder still
        // in use are checked.
        EXPECT_NE(LastMessage().find("free space"), std::string::npos) << LastMessage();
        EXPECT_TRUE(LastMessage().ends_with("\n\nThe archive folder is still:\n" + archive)) << LastMessage();
        EXPECT_EQ(prompts.messages.back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(ArchiveFilesIn(scratch.Path("full")), std::vector<std::string>{});
        EXPECT_EQ(UserSetting(), archive);
    }
    // Neither the cancelled move nor the refused one changed a file in the old folder.
    EXPECT_EQ(Contents(archive), before);
}
}  // namespace
