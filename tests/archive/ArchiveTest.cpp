// Archiving a card: what the archive file holds, which sessions count as archived, the
// names in the archive folder, and what the scan of the folder reads.
#include "sessionstore/msf/ArchiveName.h"
#include "sessionstore/msf/Folder.h"
#include "tests/support/ArchiveFixture.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Archives cards built for each case and checks the result three ways: the counts and names the
// run returns, the files in the folder, and the copied sessions against the card. Several tests
// run twice on one folder, the second time with another second in the run time, because what
// counts as archived is decided by what the scan finds there. The tests of the naming functions
// need no card and no folder and so do without this fixture. Session places are counted from 0 in
// the lists passed to the checks, while the session numbers in the descriptions start at 1.
class ArchiveTest : public ::testing::Test {
protected:
    // Has to come before the paths, whose initialisers call it.
    ScratchFolder scratch;
    const std::string card = scratch.Path("card.msf");
    // Two folders deep and with a space: the run makes them.
    const std::string folder = msf::JoinPath(scratch.Path("archives"), "card one");
};

TEST_F(ArchiveTest, TheDemoCardArchivedHoldsEverySessionWholeInAReadOnlyFileNamedAfterTheRun) {
    // Fatal, since the counts and the list of sessions below all rest on the card having 21.
    ASSERT_EQ(BuildCard(card, DemoCardDescription()), 21u);
    const std::uint64_t before = ContentDigest(card);
    const msf::ArchiveResult r = msf::ArchiveCard(card, folder, RunTime());
    EXPECT_EQ(r.archived, 21u);
    EXPECT_EQ(r.alreadyArchived, 0u);
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(r.unreadable.empty());
    EXPECT_EQ(r.file, msf::JoinPath(folder, RunFileName()));
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{RunFileName()});
    // Compares the archive's sessions with the card's at places 0 to 20.
    ExpectArchiveOf(r.file, card, FirstSessions(21));
    EXPECT_TRUE(IsReadOnly(r.file));
#ifdef _WIN32
    // The store creates no file in its place. (Windows also refuses to open it for
    // writing; Wine lets root, as the tests run, do so.)
    EXPECT_THROW(msf::CreateSessionFile(r.file, 1000, 46000.0), msf::Error);
    // Checked a second time because a creation that failed late could already have emptied or
    // overwritten the file.
    ExpectArchiveOf(r.file, card, FirstSessions(21));
#endif
    EXPECT_EQ(ContentDigest(card), before);
    std::string reason;
    // 34867 is 9 * 3600 + 41 * 60 + 7, the 09-41-07 of the run's file name, as seconds of the day.
    // The comparison is exact, so the run has to arrive at the very same double.
    EXPECT_EQ(msf::SessionFile::Open(msf::OpenBlockFile(r.file, msf::Access::Read, &reason)).header().createdDate,
              (46374 * 86400.0 + 34867) / 86400)
        << "created at the run's time";
}

TEST_F(ArchiveTest, ASecondRunArchivesNothingAndMakesNoFile) {
    BuildCard(card, DemoCardDescription());
    const std::string first = msf::ArchiveCard(card, folder, RunTime()).file;
    // Both digests are taken between the runs, so a change by the second run to the card or to the
    // earlier archive would show.
    const std::uint64_t firstDigest = ContentDigest(first), cardDigest = ContentDigest(card);
    // One second later than the first run, so a file made by mistake would get a name of its own
    // and appear in the listing.
    const msf::ArchiveResult again = msf::ArchiveCard(card, folder, RunTime(8));
    EXPECT_EQ(again.archived, 0u);
    EXPECT_EQ(again.alreadyArchived, 21u);
    EXPECT_EQ(again.file, "");
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{RunFileName()});
    EXPECT_EQ(ContentDigest(first), firstDigest);
    EXPECT_EQ(ContentDigest(card), cardDigest);
}

TEST_F(ArchiveTest, ThreeNewSessionsOnTheCardGoIntoANewFileOfTheirOwn) {
    BuildCard(card, CardJson(20000, {SessionJson(1, 30), SessionJson(2, 45)}));
    const std::string first = msf::ArchiveCard(card, folder, RunTime()).file;
    const std::uint64_t firstDigest = ContentDigest(first);
    AddToCard(card, {SessionJson(3, 12), SessionJson(4, 0.5), SessionJson(5, 70)});
    // Taken after the sessions are added, as adding them changes the card; only the run that
    // follows has to leave it alone.
    const std::uint64_t cardDigest = ContentDigest(card);

    const msf::ArchiveResult r = msf::ArchiveCard(card, folder, RunTime(8));
    EXPECT_EQ(r.archived, 3u);
    EXPECT_EQ(r.alreadyArchived, 2u);
    EXPECT_EQ(r.file, msf::JoinPath(folder, RunFileName(8)));
    // Places 2, 3 and 4 on the card are sessions 3, 4 and 5. The new file holds these alone and
    // does not repeat the first two.
    ExpectArchiveOf(r.file, card, {2, 3, 4});
    // The first archive still matches places 0 and 1, as adding to the card moved neither session.
    ExpectArchiveOf(first, card, {0, 1});
    EXPECT_EQ(ContentDigest(first), firstDigest);
    EXPECT_EQ(ContentDigest(card), cardDigest);
}

// Archives one session from a first card, then a second card into the same folder, and counts what
// was copied. The cases change one property at a time, so each shows that this property alone
// makes it another session.
TEST_F(ArchiveTest, ASessionIsArchivedOnlyWhenItsExactCopyIs) {
    const std::string archived = R"({"device_type": 7, "serial": "OX-1", "start": 46024.5, "duration_s": 2, "client_id": 1})";
    // Lacks the start, so two such sessions have only their other properties and their data to
    // tell them apart.
    const std::string startless = R"({"device_type": 7, "serial": "OX-1", "duration_s": 2, "client_id": 1})";
    const struct {
        const char* name;
        std::string first;                  // the session archived first
        std::vector<std::string> second;    // the card archived next
        // How many of the second card's sessions have to be copied; the rest must count as already
        // archived.
        std::size_t archivedNow;
    } cases[] = {
        {"the same session again", archived, {archived}, 0},
        {"a clock reset: device, serial and start the same, another client",
         archived, {R"({"device_type": 7, "serial": "OX-1", "start": 46024.5, "duration_s": 2, "client_id": 2})"}, 1},
        {"the same start, another duration",
         archived, {R"({"device_type": 7, "serial": "OX-1", "start": 46024.5, "duration_s": 3, "client_id": 1})"}, 1},
        {"no start either time, another client",
         startless, {R"({"device_type": 7, "serial": "OX-1", "duration_s": 2, "client_id": 9})"}, 1},
        {"no start, the same session again", startless, {startless}, 0},
        {"another device type", archived, {R"({"device_type": 5, "serial": "OX-1", "start": 46024.5, "duration_s": 2, "client_id": 1})"}, 1},
        {"another serial", archived, {R"({"device_type": 7, "serial": "OX-2", "start": 46024.5, "duration_s": 2, "client_id": 1})"}, 1},
        // The fixture's data depend on the session's place: the same properties at
        // another place are other data.
        {"the same properties, other data", archived, {SessionJson(9, 1), archived}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, or the sessions archived by an earlier case would count in
        // the next.
        const ScratchFolder run;
        const std::string first = run.Path("first.msf"), second = run.Path("second.msf"), archive = run.Path("archive");
        BuildCard(first, CardJson(1000, {c.first}));
        msf::ArchiveCard(first, archive, RunTime());
        BuildCard(second, CardJson(1000, c.second));
        const msf::ArchiveResult r = msf::ArchiveCard(second, archive, RunTime(8));
        EXPECT_EQ(r.archived, c.archivedNow);
        // For the last case that is 2 - 2 = 0, for a repeated session 1 - 0 = 1.
        EXPECT_EQ(r.alreadyArchived, c.second.size() - c.archivedNow);
        // A run with nothing new makes no file, so a second one appears only when something was
        // copied.
        EXPECT_EQ(ArchiveFilesIn(archive).size(), c.archivedNow ? 2u : 1u);
        // Every session of the card has its checked copy, wherever it lies.
        ASSERT_EQ(r.copies.size(), c.second.size());
        std::string reason;
        const msf::SessionFile secondCard = msf::SessionFile::Open(msf::OpenBlockFile(second, msf::Access::Read, &reason));
        // The gate gives the places on the card that have no checked copy, so an empty list means
        // each session is covered.
        EXPECT_EQ(msf::UnarchivedSessions(r, secondCard), std::vector<std::size_t>{});
        for (std::size_t i = 0; i < c.second.size(); ++i)
            ExpectCopyOf(r.copies[i], second, i);
    }
}

// One byte flipped in any session of an archive file, its record or its data: the file is
// named, its other sessions still count as archived, and the spoilt one is archived again.
TEST_F(ArchiveTest, ADamagedCopyIsArchivedAgainAndTheRestOfItsFileStillCounts) {
    // Enough for a damaged session to be the first, one in the middle and the last of its file.
    constexpr std::size_t kSessions = 4;
    std::vector<std::string> sessions;
    for (int n = 1; n <= static_cast<int>(kSessions); ++n)
        sessions.push_back(SessionJson(n, 2));
    BuildCard(card, CardJson(20000, sessions));
    for (const SessionPart part : {SessionPart::Record, SessionPart::Data}) {
        // Two parts times four sessions gives eight damaged archives, each made afresh from the
        // same card.
        for (std::size_t k = 0; k < kSessions; ++k) {
            SCOPED_TRACE(std::string(part == SessionPart::Record ? "record" : "data") + " of session " + std::to_string(k + 1));
            const ScratchFolder run;
            const std::string archive = run.Path("archive");
            const std::string first = msf::ArchiveCard(card, archive, RunTime()).file;
            // Done between the runs: the first file was whole when it was written, and only the
            // second run's reading can find the damage.
            FlipSessionByte(first, k, part);
            const msf::ArchiveResult r = msf::ArchiveCard(card, archive, RunTime(8));
            EXPECT_EQ(r.archived, 1u);
            // The three undamaged sessions of the file count although the file itself is reported
            // as unreadable.
            EXPECT_EQ(r.alreadyArchived, kSessions - 1);
            ASSERT_EQ(r.unreadable.size(), 1u);
            // rfind with position 0 looks for a match at the start only, so the message has to
            // begin with the file's path.
            EXPECT_EQ(r.unreadable[0].rfind(first + ": ", 0), 0u) << r.unreadable[0];
            // The new file holds the damaged session and nothing else.
            ExpectArchiveOf(r.file, card, {k});
            std::string reason;
            EXPECT_EQ(msf::UnarchivedSessions(r, msf::SessionFile::Open(msf::OpenBlockFile(card, msf::Access::Read, &reason))),
                      std::vector<std::size_t>{});
            // The copies now come from two files: session k from the new one, the other three from
            // the damaged one.
            for (std::size_t i = 0; i < kSessions; ++i)
                ExpectCopyOf(r.copies[i], card, i);
            msf::SetReadOnly(r.file, false, nullptr);
        }
    }
}

TEST_F(ArchiveTest, TheGateNamesEverySessionTheRunDidNotCheck) {
    BuildCard(card, CardJson(20000, {SessionJson(1, 3), SessionJson(2, 4)}));
    const msf::ArchiveResult r = msf::ArchiveCard(card, folder, RunTime());
    // Recorded since the run: a session it never saw.
    AddToCard(card, {SessionJson(3, 2)});
    std::string reason;
    const msf::SessionFile now = msf::SessionFile::Open(msf::OpenBlockFile(card, msf::Access::Read, &reason));
    // Place 2 is the third session, added after the run. The first two are still covered by the
    // earlier result.
    EXPECT_EQ(msf::UnarchivedSessions(r, now), std::vector<std::size_t>{2});
    // Stands for a run that checked nothing. With both lists empty the gate has to name all three
    // sessions, whatever the result's other fields say.
    msf::ArchiveResult cancelled = r;
    cancelled.checked.clear();
    cancelled.copies.clear();
    EXPECT_EQ(msf::UnarchivedSessions(cancelled, now), (std::vector<std::size_t>{0, 1, 2}));
}

// Another run puts its file under the chosen name while this one writes.
class NameTakenMeanwhile : public msf::ArchiveFiles {
public:
    bool RenameDurably(const std::string& from, const std::string& to, std::string* pError) override {
        // Strikes at the first rename only. Otherwise each further name the run tries would be
        // taken as well, and it would never find a free one.
        if (!m_taken) {
            m_taken = true;
            // The stream is a temporary object, closed at the end of the statement, so the file is
            // complete and not held open when the rename comes.
            std::ofstream(to) << "another run's file";
        }
        // The real rename meets the file just made. It has to refuse to replace it, and the run
        // then tries the next name through this same method.
        return msf::ArchiveFiles::RenameDurably(from, to, pError);
    }

private:
    bool m_taken = false;
};

TEST_F(ArchiveTest, ANameTakenByAnotherRunMeanwhileGivesTheNextFreeOne) {
    BuildCard(card, CardJson(4000, {SessionJson(1, 2)}));
    NameTakenMeanwhile files;
    const msf::ArchiveResult r = msf::ArchiveCard(card, folder, RunTime(), nullptr, files);
    EXPECT_EQ(r.file, msf::JoinPath(folder, RunFileName(7, 2)));
    ExpectArchiveOf(r.file, card, {0});
    // The "(2)" file comes first because a space sorts before the dot of the extension. The other
    // run's file is still there beside it.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{RunFileName(7, 2), RunFileName()}));
}

TEST_F(ArchiveTest, TheScanReadsArchiveFilesOnlyAndTheNewFileTakesAFreeName) {
    std::filesystem::create_directories(folder);
    // An archive of another card under this run's name.
    const std::string other = scratch.Path("other.msf");
    BuildCard(other, CardJson(1000, {SessionJson(50, 1)}));
    // Takes the plain name of the run time that is used again below.
    msf::ArchiveCard(other, folder, RunTime());
    // The card itself, in the folder: no archive of its own sessions.
    const std::string inFolder = msf::JoinPath(folder, "card.msf");
    BuildCard(inFolder, CardJson(1000, {SessionJson(1, 2), SessionJson(2, 1)}));
    // What a crash leaves: a whole copy of the card under a temporary's name, read-only.
    const std::string stale = msf::JoinPath(folder, "2026-12-01 10-00-00.msf.partial");
    std::filesystem::copy_file(inFolder, stale);
    // A finished copy may already be read-only when a crash comes, so the removal has to manage
    // with that.
    ASSERT_TRUE(msf::SetReadOnly(stale, true, nullptr));
    std::ofstream(msf::JoinPath(folder, "notes.msf")) << "not a session file";
    std::ofstream(msf::JoinPath(folder, "readme.txt")) << "an archive folder";

    const msf::ArchiveResult r = msf::ArchiveCard(inFolder, folder, RunTime());
    // The card's own file and the stale temporary both hold these sessions, yet neither counts as
    // an archive, so both sessions are copied.
    EXPECT_EQ(r.archived, 2u);
    EXPECT_EQ(r.alreadyArchived, 0u);
    EXPECT_EQ(r.file, msf::JoinPath(folder, RunFileName(7, 2)));
    // Only notes.msf is reported: readme.txt lacks the extension and is not tried, and the card
    // file is passed over without complaint.
    ASSERT_EQ(r.unreadable.size(), 1u);
    EXPECT_EQ(r.unreadable[0].rfind(msf::JoinPath(folder, "notes.msf: "), 0), 0u) << r.unreadable[0];
    // The temporary is the one file gone. The card, the notes and the text file stay as they were.
    EXPECT_EQ(FilesIn(folder),
              (std::vector<std::string>{RunFileName(7, 2), RunFileName(), "card.msf", "notes.msf", "readme.txt"}));
    ExpectArchiveOf(r.file, inFolder, {0, 1});
}

// The id of a process that runs now besides this one.
std::uint64_t AnotherRunningProcess() {
#ifdef _WIN32
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // The size has to be in the structure before the first call, which fails without it; the other
    // members start as zero.
    PROCESSENTRY32 entry{sizeof entry};
    std::uint64_t other = 0;
    // Ends at the first process that is neither this one nor the idle process with id 0. If there
    // is none, or the listing fails, the result is 0.
    for (BOOL more = ::Process32First(snapshot, &entry); more && !other; more = ::Process32Next(snapshot, &entry))
        if (entry.th32ProcessID != 0 && entry.th32ProcessID != ::GetCurrentProcessId())
            other = entry.th32ProcessID;
    ::CloseHandle(snapshot);
    return other;
#else
    // The parent process will do: if it has ended, the system gives the id of the process that
    // took over its children, which runs too.
    return static_cast<std::uint64_t>(::getppid());
#endif
}

// Several computers write into one folder: a temporary is removed as a crash's leftover
// only when no one may still be writing it, whether or not a handle holds it open (another
// computer's closes its handle between writing and reading back, and under Wine no
// computer sees another's handles at all).
TEST_F(ArchiveTest, ARunRemovesOnlyTemporariesNoOneMayStillBeWriting) {
    std::filesystem::create_directories(folder);
    // The names below need the computer's name in the form a temporary carries, or the run would
    // take them for another computer's.
    const std::string computer = msf::SafeNamePart(msf::ComputerName());
    // The name alone decides here, as no handle holds any of these files. A writer is a computer
    // and a process id: one of this computer can be looked up, one of another computer cannot, so
    // its file has to stay.
    const struct {
        const char* whose;
        std::string name;
        bool removed;
    } cases[] = {
        {"an earlier version's", "2026-12-01 10-00-00.msf.partial", true},
        {"an ended process of this computer's", "2026-12-01 10-00-01.msf." + computer + "-999999999.partial", true},
        {"another running process of this computer's",
         "2026-12-01 10-00-02.msf." + computer + "-" + std::to_string(AnotherRunningProcess()) + ".partial", false},
        {"another computer's", "2026-12-01 10-00-03 ROOM1.msf.ROOM1-12.partial", false},
    };
    for (const auto& c : cases)
        std::ofstream(msf::JoinPath(folder, c.name)) << "what a run was writing";
    BuildCard(card, CardJson(1000, {SessionJson(1, 1)}));
    msf::ArchiveCard(card, folder, RunTime());
    // Listed once after the run and searched for each case, so all four are judged on the same
    // run.
    const std::vector<std::string> left = FilesIn(folder);
    for (const auto& c : cases)
        EXPECT_EQ(std::find(left.begin(), left.end(), c.name) == left.end(), c.removed) << c.whose;
    // The temporaries that stay must not keep the run from its own work or its usual name.
    EXPECT_NE(std::find(left.begin(), left.end(), RunFileName()), left.end());
}

// The names in the folder are passed as a list. Upper and lower case count as the same, and a
// temporary takes the name of the file it is to become, with or without a writer. The number rises
// from 2 until a name is free: with the plain name and "(2)" taken the result is "(3)". Another
// computer's file of the same second, or another extension, takes nothing.
TEST(ArchiveName, TheRunsTimeAndComputerThatNeitherAFileNorItsTemporaryTakes) {
    const struct {
        const char* computer;
        std::vector<std::string> taken;
        const char* name;
    } cases[] = {
        {"FRONTDESK", {}, "2026-12-18 09-41-07 FRONTDESK.msf"},
        {"FRONTDESK", {"2026-12-18 09-41-07.msf", "2026-12-18 09-41-07 BACKOFFICE.msf", "2026-12-18 09-41-07 FRONTDESK.txt"},
         "2026-12-18 09-41-07 FRONTDESK.msf"},
        {"FRONTDESK", {"2026-12-18 09-41-07 frontdesk.MSF"}, "2026-12-18 09-41-07 FRONTDESK (2).msf"},
        {"FRONTDESK", {"2026-12-18 09-41-07 FRONTDESK.msf.FRONTDESK-4242.partial"}, "2026-12-18 09-41-07 FRONTDESK (2).msf"},
        {"FRONTDESK", {"2026-12-18 09-41-07 FRONTDESK.msf.partial"}, "2026-12-18 09-41-07 FRONTDESK (2).msf"},
        {"FRONTDESK",
         {"2026-12-18 09-41-07 FRONTDESK (2).msf", "2026-12-18 09-41-07 FRONTDESK.msf"},
         "2026-12-18 09-41-07 FRONTDESK (3).msf"},
        {"front desk.clinic", {}, "2026-12-18 09-41-07 front_desk_clinic.msf"},
        // Without a name, as earlier versions named every file.
        {"", {}, "2026-12-18 09-41-07.msf"},
        {"", {"2026-12-18 09-41-07.MSF"}, "2026-12-18 09-41-07 (2).msf"},
        {"", {"2026-12-18 09-41-07 (2).msf", "2026-12-18 09-41-07.msf.FRONT-DESK-4242.partial"}, "2026-12-18 09-41-07 (3).msf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(msf::FreeArchiveName(RunTime(), c.computer, c.taken), c.name)
            << c.computer << ", " << (c.taken.empty() ? "" : c.taken[0]);
    // The year is padded to four digits and the other parts to two, so that names sort by time.
    EXPECT_EQ(msf::FreeArchiveName({987, 1, 2, 3, 4, 5}, "PC", {}), "0987-01-02 03-04-05 PC.msf");
}

// Different texts can give the same part: "a.b" and "a_b" both become "a_b". The part is as long
// as the text in characters, not in bytes, and an empty text stays empty.
TEST(ArchiveName, APartOfANameKeepsASCIILettersDigitsDashAndUnderscoreEachOtherCharacterAUnderscore) {
    const struct {
        const char* text;
        const char* part;
    } cases[] = {
        {"FRONT-DESK_2", "FRONT-DESK_2"},
        {"desk.clinic.example", "desk_clinic_example"},
        {"Reception (1)", "Reception__1_"},
        {"B\xC3\xBCro \xE2\x82\xAC\xF0\x9F\x98\x80", "B_ro___"},  // one '_' for each of a u with umlaut, a euro sign and an emoji
        {"a/b\\c:d", "a_b_c_d"},
        {"", ""},
    };
    // In the UTF-8 case the ten bytes that are not ASCII are three characters, which with the
    // space make four underscores.
    for (const auto& c : cases)
        EXPECT_EQ(msf::SafeNamePart(c.text), c.part) << c.text;
}

TEST(ArchiveName, ATemporaryCarriesItsWriterAndIsKnownWhoeverWroteIt) {
    EXPECT_EQ(msf::TemporaryNameFor("2026-12-18 09-41-07.msf", "FRONT-DESK-4242"),
              "2026-12-18 09-41-07.msf.FRONT-DESK-4242.partial");
    // The writer's dots become underscores, so that the dots left around it mark where it begins
    // and ends.
    EXPECT_EQ(msf::TemporaryNameFor("2026-12-18 09-41-07.msf", "desk.clinic.example-17"),
              "2026-12-18 09-41-07.msf.desk_clinic_example-17.partial");
    const struct {
        const char* name;
        bool temporary;
        // Empty both for a name that is no temporary and for a temporary without a writer, so only
        // the flag before it tells the two apart.
        const char* writer;
    } cases[] = {
        {"2026-12-18 09-41-07.msf.FRONT-DESK-4242.partial", true, "FRONT-DESK-4242"},
        {"2026-12-18 09-41-07 (2).MSF.front_desk-7.PARTIAL", true, "front_desk-7"},
        {"2026-12-18 09-41-07.msf.-7.partial", true, "-7"},
        {"2026-12-18 09-41-07.msf.partial", true, ""},
        {"2026-12-18 09-41-07.msf", false, ""},
        {"2026-12-18 09-41-07.msf.backup.partial", false, ""},
        {"2026-12-18 09-41-07.msf.FRONT-DESK-.partial", false, ""},
        {"2026-12-18 09-41-07.txt.FRONT-DESK-4242.partial", false, ""},
        {"notes.partial", false, ""},
    };
    // A writer needs a dash followed by digits: "backup" has neither and "FRONT-DESK-" no digits,
    // so those names are no temporaries. The computer's part may be empty, as in "-7", and the
    // extensions match in either case.
    for (const auto& c : cases) {
        EXPECT_EQ(msf::IsTemporaryName(c.name), c.temporary) << c.name;
        EXPECT_EQ(msf::TemporaryWriter(c.name), c.writer) << c.name;
    }
}

TEST(ArchiveName, ARunsFileIsNamedAfterItsDateAndTime) {
    for (const char* name : {"2026-12-18 09-41-07.msf", "2026-12-18 09-41-07 (2).MSF", "2026-12-18 09-41-07 FRONTDESK.msf",
                             "2026-12-18 09-41-07 FRONTDESK (2).msf"})
        EXPECT_TRUE(msf::IsRunFileName(name)) << name;
    // Each of these misses one thing: the date and time, the seconds, the space between date and
    // time, or the extension.
    for (const char* name : {"Flash.msf", "2026-12-18 09-41.msf", "2026-12-18_09-41-07.msf", "2026-12-18 09-41-07.txt", "x"})
        EXPECT_FALSE(msf::IsRunFileName(name)) << name;
}

// What another run at work holds, writing its temporary or reading it back, stays with its
// name taken; a stale one of another writer goes, and the held one once let go.
TEST_F(ArchiveTest, ATemporaryThatAnotherHandleHoldsStaysUntilItIsLetGo) {
    const struct {
        const char* name;
        msf::Access access;
    } cases[] = {{"being written", msf::Access::CreateNew}, {"being read back", msf::Access::Read}};
    BuildCard(card, CardJson(1000, {SessionJson(1, 2)}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder run;
        const std::string archive = run.Path("archive");
        std::filesystem::create_directories(archive);
        // This process's own, which only a handle keeps from being a leftover, and an earlier
        // version's.
        const std::string heldName = msf::TemporaryNameFor(RunFileName(), msf::WriterName());
        // The temporary for this run's plain name; while it stays, that name is taken.
        const std::string held = msf::JoinPath(archive, heldName);
        const std::string stale = msf::JoinPath(archive, "2026-12-01 10-00-00.msf.partial");
        std::filesystem::copy_file(card, stale);
        ASSERT_TRUE(msf::SetReadOnly(stale, true, nullptr));
        // Only for reading: CreateNew makes the file itself and would fail if it were already
        // there.
        if (c.access == msf::Access::Read)
            std::filesystem::copy_file(card, held);
        std::string reason;
        std::unique_ptr<msf::BlockFile> handle = msf::OpenBlockFile(held, c.access, &reason);
        // Fatal, because without the handle the file would be an ordinary leftover and the checks
        // below would mean nothing.
        ASSERT_TRUE(handle) << reason;

        const msf::ArchiveResult r = msf::ArchiveCard(card, archive, RunTime());
        EXPECT_EQ(r.file, msf::JoinPath(archive, RunFileName(7, 2)));
        // The stale file is gone although it was read-only, while the held one is kept along with
        // its name.
        EXPECT_EQ(FilesIn(archive), (std::vector<std::string>{RunFileName(7, 2), heldName}));
        // Closes the file. From here on nothing tells it from a leftover of a run that ended.
        handle.reset();
        // The session is found in the "(2)" file, so this run copies nothing and only clears the
        // folder.
        EXPECT_EQ(msf::ArchiveCard(card, archive, RunTime(8)).alreadyArchived, 1u);
        EXPECT_EQ(FilesIn(archive), std::vector<std::string>{RunFileName(7, 2)});
    }
}

TEST_F(ArchiveTest, ARunTimeThatIsNoDateIsRefusedBeforeAnythingIsMade) {
    BuildCard(card, CardJson(1000, {SessionJson(1, 1)}));
    // 2026 is no leap year, so it has no 29 February; the others have hour 24, year 0 and second
    // 60, each just outside its range.
    for (const msf::LocalTime& t : {msf::LocalTime{2026, 2, 29, 10, 0, 0}, msf::LocalTime{2026, 12, 18, 24, 0, 0},
                                    msf::LocalTime{0, 1, 1, 0, 0, 0}, msf::LocalTime{2026, 12, 18, 9, 41, 60}})
        EXPECT_THROW(msf::ArchiveCard(card, folder, t), msf::Error);
    // The folder is made by the run itself, so its absence shows that the time was checked first.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
