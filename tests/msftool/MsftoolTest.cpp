// The real msftool.exe, run as a child process: exit codes, and what it says where.
#include "sessionstore/msf/ArchiveName.h"
#include "sessionstore/msf/Folder.h"
#include "sessionstore/msf/SessionFile.h"
#include "store/SessionProperties.h"
#include "tests/msftool/MsftoolRunner.h"
#include "tests/support/BuiltFiles.h"
#include "tests/support/CardDrives.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SessionFiles.h"
#include "tools/msftool/Json.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A folder of its own for one test's files, removed afterwards.
class MsftoolRun : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_folder.Path(name); }

    // Binary mode keeps the bytes as given, so sizes and line positions that a test relies on
    // hold. The stream is a temporary, closed at the end of the statement, so the file is complete
    // before msftool is started on it.
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    // Runs msftool with these arguments, its output going to files of the folder.
    Outcome Msftool(const std::vector<std::string>& args) const {
        // Fresh names for each run: nothing of an earlier run can be read back.
        const std::string number = std::to_string(++m_runs);
        return RunMsftool(args, Path("stdout" + number + ".txt"), Path("stderr" + number + ".txt"));
    }

    ScratchFolder m_folder;
    // Counts the runs to number their output files; mutable because Msftool is const. Each test
    // gets its own fixture object, so the numbers start again at 1 in a new folder.
    mutable int m_runs = 0;
};

// Splits at line feeds and drops one carriage return before each, so expected lines are written
// without line endings. "a\r\nb\r\n" gives two lines and an empty text gives none. Checks on the
// raw output must spell out "\r\n" instead.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(MsftoolRun, BuildsVerifiesListsAndShowsTheDemoCard) {
    const std::string card = TestProgramFolder() + "card.json";
    const std::string file = Path("demo.msf");

    Outcome build = Msftool({"build", card, file});
    EXPECT_EQ(build.exitCode, 0u) << build.err;
    EXPECT_TRUE(build.err.empty()) << build.err;

    Outcome verify = Msftool({"verify", file});
    EXPECT_EQ(verify.exitCode, 0u) << verify.err;
    ASSERT_EQ(Lines(verify.out).size(), 1u) << verify.out;
    // rfind with position 0 can match at the start alone, so comparing it with 0 asks whether the
    // text begins with this. The tests use it this way for lines whose end they leave open.
    EXPECT_EQ(Lines(verify.out)[0].rfind("ok: 21 sessions, ", 0), 0u) << verify.out;
    EXPECT_TRUE(Contains(verify.out, " of 400000 blocks used")) << verify.out;

    Outcome list = Msftool({"list", file});
    EXPECT_EQ(list.exitCode, 0u) << list.err;
    const std::vector<std::string> lines = Lines(list.out);
    // An ASSERT, as the lines are indexed below: a short listing ends the test here instead of
    // reading past the vector.
    ASSERT_EQ(lines.size(), 21u) << list.out;
    // The session number is padded to the width of 21, hence the leading space; the one-session
    // listing of the next test has none. The prefix stops after "blocks 8..", so the end of the
    // session's blocks is left open.
    EXPECT_EQ(lines[0].rfind(" 1  2026-01-08 09:15:40  0:05:53.9  device 7  client 1012 \"AM\"  EMG biofeedback  "
                             "script \"Pelvic floor - strength\" (4 phases)  blocks 8..",
                             0),
              0u)
        << lines[0];
    // The index counts from 0 while msftool counts from 1: lines[2] is session 3, and lines[9] is
    // the session 10 that is shown below, there too as stimulation.
    EXPECT_TRUE(Contains(lines[2], "open session, line graph")) << lines[2];
    EXPECT_TRUE(Contains(lines[9], "stimulation")) << lines[9];
    // The bytes C3 89 are a capital E with an acute accent in UTF-8. The hex escape ends before
    // the L because L is no hex digit; a letter from A to F there would be taken into the escape.
    EXPECT_TRUE(Contains(lines[5], "client 1058 \"\xC3\x89L\"")) << lines[5];

    Outcome show = Msftool({"show", file, "10"});
    EXPECT_EQ(show.exitCode, 0u) << show.err;
    EXPECT_TRUE(Contains(show.out, "session 10 of 21")) << show.out;
    EXPECT_TRUE(Contains(show.out, "PROP_DEVICE_SERIAL      \"CB-004512\"")) << show.out;
    EXPECT_TRUE(Contains(show.out, "(2026-02-19 16:03:55)")) << show.out;
    EXPECT_TRUE(Contains(show.out, "4129      0  int   SMP_SESSION_TYPE        1 (stimulation)")) << show.out;
}

TEST_F(MsftoolRun, AddsASessionAsTheDeviceDoes) {
    const std::string file = Path("card.msf");
    ASSERT_EQ(Msftool({"create", file, "--capacity-blocks", "2000"}).exitCode, 0u);
    // The description gives no device type and no session type, which is why the listing below
    // prints "device ?" and "type ?".
    Write("session.json", R"({"start": "2026-06-01 10:00:00", "duration_s": 30, "client_id": 5,
                             "initials": "AB", "phase_count": 0, "open_session_graph": 3})");
    Outcome add = Msftool({"add", file, Path("session.json")});
    EXPECT_EQ(add.exitCode, 0u) << add.err;
    // The end of the range is exclusive: 608 - 8 = 600 blocks for these 30 seconds, starting after
    // the eight blocks at the front of the file. Verify below counts those eight too and so
    // reports 608 used.
    EXPECT_TRUE(Contains(add.out, "blocks 8..608")) << add.out;
    Outcome list = Msftool({"list", file});
    ASSERT_EQ(Lines(list.out).size(), 1u) << list.out;
    EXPECT_EQ(Lines(list.out)[0],
              "1  2026-06-01 10:00:00  0:00:30  device ?  client 5 \"AB\"  type ?  open session, digital  blocks 8..608");
    EXPECT_EQ(Msftool({"verify", file}).out, "ok: 1 session, 608 of 2000 blocks used\r\n");
}

TEST_F(MsftoolRun, ListAndShowGiveEachByteOfAnIllFormedPieceOfATextAsAnEscape) {
    const std::string file = Path("odd.msf");
    // An overlong form, a surrogate, beyond U+10FFFF, a byte alone, a sequence cut short:
    // each piece's bytes escaped, the well-formed characters around them as they are.
    test_files::WriteSessionFile(
        file, {test_files::WithTextBytes(R"({"device_type": 7, "start": "2026-03-01 09:00:00", "client_id": -5,)"
                                         R"( "initials": "x", "session_type": 2, "phase_count": 1, "script_name": "x"})",
                                         {{SMP_CLIENT_INITIALS, "\xC3\x28"},
                                          {SMP_SCRIPT_NAME, "\xC3\xA9 \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \x80 \xE2\x82"}})});
    // The expected text, quotes included. The doubled backslashes make each escape four
    // characters, so the byte E0 is expected as a backslash, x, e and 0, in lower case. The
    // well-formed C3 A9 at the front stays as its two raw bytes.
    const char script[] = "\"\xC3\xA9 \\xe0\\x80\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80 \\x80 \\xe2\\x82\"";

    const Outcome list = Msftool({"list", file});
    EXPECT_EQ(list.exitCode, 0u) << list.err;
    // C3 opens a two-byte character, but 28 cannot continue one. So C3 alone is escaped, and 28 is
    // kept as the parenthesis it is in ASCII.
    EXPECT_TRUE(Contains(list.out, "client -5 \"\\xc3(\"")) << list.out;
    EXPECT_TRUE(Contains(list.out, std::string("script ") + script + " (1 phase)")) << list.out;

    const Outcome show = Msftool({"show", file, "1"});
    EXPECT_EQ(show.exitCode, 0u) << show.err;
    EXPECT_TRUE(Contains(show.out, std::string("SMP_SCRIPT_NAME         ") + script + "\r\n")) << show.out;
}

TEST_F(MsftoolRun, ARefusedCreationLeavesTheFileItWouldReplace) {
    const std::string file = Path("card.msf");
    Write("card.json", R"({"capacity_blocks": 2000, "sessions": [{"duration_s": 2}, {"duration_s": 3}]})");
    ASSERT_EQ(Msftool({"build", Path("card.json"), file}).exitCode, 0u);
    // Taken while the file is known to be good. Each refused command below must leave exactly
    // these bytes, so a command that truncated the file before checking the size would be caught.
    const std::string before = ReadAll(file);
    Write("tiny.json", R"({"capacity_blocks": 5, "sessions": []})");
    struct Case {
        std::vector<std::string> args;
        std::string stderrPart;
    };
    // Sizes just outside both limits or well below the lower one. Sessions start at block 8, so a
    // file of 4 or 5 blocks has no room for one. At 512 bytes a block, 3906250 blocks are exactly
    // 2000000000 bytes, and 3906251 are one block too many.
    const Case cases[] = {
        {{"create", file, "--capacity-blocks", "4"}, "needs more than 8 blocks"},
        {{"create", file, "--capacity-blocks", "3906251"}, "holds at most 2000000000 bytes"},
        {{"build", Path("tiny.json"), file}, "needs more than 8 blocks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Outcome run = Msftool(c.args);
        EXPECT_EQ(run.exitCode, 1u) << run.err;
        EXPECT_TRUE(Contains(run.err, file + ": a session file " + c.stderrPart)) << run.err;
        EXPECT_EQ(ReadAll(file), before);
    }
}

TEST_F(MsftoolRun, CreatingOverAFullSizeFileOnTheSmallCardMakesAFullSizeOne) {
    constexpr char kCard[] = "F:\\";
    // 64ull << 20 is 64 MiB. The test fills and empties the whole drive, so it is skipped unless
    // F: is a removable card of the small kind it expects.
    if (!IsSmallRemovableCard(kCard, 64ull << 20))
        GTEST_SKIP() << "F: is not a small removable card here (scripts/test mounts a tmpfs when it may)";
    EmptyCard(kCard);
    const std::string file = "F:\\Old.msf";
    // The old file takes up the card, so little is free when create runs with no capacity given.
    // The new file can reach the old size just if the space of the file it replaces is counted as
    // available.
    const std::uint32_t oldCapacity = FillCardWithSessionFile(kCard, file);
    const Outcome create = Msftool({"create", file});
    EXPECT_EQ(create.exitCode, 0u) << create.err;
    std::string error;
    std::unique_ptr<msf::BlockFile> created = msf::OpenBlockFile(file, msf::Access::Read, &error);
    ASSERT_TRUE(created) << error;
    // The capacity is copied out here, before the card is emptied, and compared afterwards.
    const std::uint32_t capacity = msf::SessionFile::Open(std::move(created)).header().capacityBlocks;
    EmptyCard(kCard);
    // The old file was a little under the full size, so the new one may be a little larger.
    EXPECT_GE(capacity, oldCapacity);
    // The slack of 64 blocks is 32 KiB at 512 bytes a block.
    EXPECT_LE(capacity, oldCapacity + 64);
    EXPECT_TRUE(Contains(create.out, "created " + file + ": " + std::to_string(capacity) + " blocks")) << create.out;
}

TEST_F(MsftoolRun, ArchivesTheDemoCardIntoAFileThatListsAndVerifiesAsTheCard) {
    const std::string card = Path("demo.msf");
    // The space in the name checks that a quoted path arrives as one argument. The test does not
    // create the folder, so msftool has to.
    const std::string folder = Path("archive folder");
    ASSERT_EQ(Msftool({"build", TestProgramFolder() + "card.json", card}).exitCode, 0u);

    const Outcome archive = Msftool({"archive", card, folder});
    EXPECT_EQ(archive.exitCode, 0u) << archive.err;
    EXPECT_TRUE(archive.err.empty()) << archive.err;
    const std::vector<std::string> lines = Lines(archive.out);
    ASSERT_EQ(lines.size(), 2u) << archive.out;
    EXPECT_EQ(lines[0], "21 sessions archived, 0 already were");
    ASSERT_EQ(lines[1].rfind("made " + folder + "\\", 0), 0u) << lines[1];
    // Drops the five characters of "made ", leaving the path of the new file. The ASSERT above has
    // made sure that the line starts with them.
    const std::string file = lines[1].substr(5);
    // Named after the time of the run and the computer: "YYYY-MM-DD HH-MM-SS COMPUTER.msf".
    const std::string name = file.substr(folder.size() + 1);
    // The date, a space and the time take 10 + 1 + 8 = 19 characters. The time has hyphens because
    // Windows allows no colon in a file name. This checks which characters occur, not where each
    // one stands.
    EXPECT_EQ(name.substr(0, 19).find_first_not_of("0123456789- "), std::string::npos) << name;
    EXPECT_EQ(name.substr(19, 1), " ") << name;
    EXPECT_EQ(name.substr(20), msf::SafeNamePart(msf::ComputerName()) + ".msf");

    // Each copy a block longer, for its data checksum; listed as the card lists it but where it lies.
    EXPECT_EQ(Msftool({"verify", file}).out, "ok: 21 sessions, 209622 of 209622 blocks used\r\n");
    // Cuts each line where its block range starts, since a session lies elsewhere in the archive
    // than on the card. A line with no range is kept whole, because find then returns npos.
    const auto withoutBlocks = [](const std::string& listed) {
        std::string out;
        for (const std::string& line : Lines(listed))
            out += line.substr(0, line.find("  blocks ")) + "\n";
        return out;
    };
    EXPECT_EQ(withoutBlocks(Msftool({"list", file}).out), withoutBlocks(Msftool({"list", card}).out));
    // Shown as on the card, but for where it lies and the data checksum it carries.
    const auto asOnTheCard = [](const std::string& shown) {
        std::vector<std::string> kept = Lines(shown);
        // The heading that ends in " properties:" goes as well as the checksum's own line and the
        // block range; the rest has to match line for line.
        std::erase_if(kept, [](const std::string& line) {
            return line.rfind("blocks ", 0) == 0 || line.ends_with(" properties:") ||
                   line.find("PROP_DATA_CHECKSUM") != std::string::npos;
        });
        return kept;
    };
    const std::string shown = Msftool({"show", file, "21"}).out;
    // Checked on its own because asOnTheCard drops this line, so the comparison below would pass
    // even if the archive held no checksum.
    EXPECT_NE(shown.find("         6      0  int   PROP_DATA_CHECKSUM"), std::string::npos) << shown;
    EXPECT_EQ(asOnTheCard(shown), asOnTheCard(Msftool({"show", card, "21"}).out));

    // The same card into the same folder again: sessions already archived are recognised, and with
    // nothing new to store no second file is made. This still counts as success.
    const Outcome again = Msftool({"archive", card, folder});
    EXPECT_EQ(again.exitCode, 0u) << again.err;
    EXPECT_EQ(again.out, "0 sessions archived, 21 already were\r\nno archive file made\r\n");
    // Archive files are read-only; the folder goes with the test.
    msf::SetReadOnly(file, false, nullptr);
}

TEST_F(MsftoolRun, ADefaultSizeFileFillsTheSmallCardAndTheNextOneIsRefusedAsFull) {
    constexpr char kCard[] = "F:\\";
    if (!IsSmallRemovableCard(kCard, 64ull << 20))
        GTEST_SKIP() << "F: is not a small removable card here (scripts/test mounts a tmpfs when it may)";
    EmptyCard(kCard);
    const Outcome first = Msftool({"create", "F:\\First.msf"});
    const Outcome second = Msftool({"create", "F:\\Second.msf"});
    // Noted before the card is emptied, as afterwards the file would be gone in any case. The
    // checks come last, so the card is emptied whether or not they hold.
    const bool secondMade = std::filesystem::exists("F:\\Second.msf");
    EmptyCard(kCard);
    EXPECT_EQ(first.exitCode, 0u) << first.err;
    EXPECT_EQ(second.exitCode, 1u) << second.out;
    // The text stops at the opening bracket because what follows depends on the card.
    EXPECT_TRUE(Contains(second.err, "msftool: F:\\Second.msf: its volume is full (")) << second.err;
    EXPECT_FALSE(secondMade);
}

TEST_F(MsftoolRun, ExitCodesTellUsageBadInputAndDamage) {
    // The error is expected at 2:18, line and column counted from 1. In the second line the brace
    // is column 3, the name fills columns 4 to 14, the 1 is column 17 and the offending comma is
    // column 18.
    Write("bad.json", "{\"sessions\": [\n  {\"client_id\": 1,}\n]}");
    // Used in two ways: as a card for build, where "seriall" is the unknown field, and as a single
    // session for add, where "sessions" itself is already unknown.
    Write("typo.json", "{\"sessions\": [{\"seriall\": \"x\"}]}");
    // A file that exists and can be opened but holds no session file, unlike missing.msf, which
    // fails with "cannot open".
    Write("junk.msf", std::string(8192, 'x'));
    // Sized so that the first session fits and the second does not. At about the 20 blocks a
    // second seen in the add test, they need some 40 and 60 blocks, and 100 - 8 leaves 92.
    Write("full.json", R"({"capacity_blocks": 100, "sessions": [{"duration_s": 2}, {"duration_s": 3}]})");
    Write("huge.json", std::string(json::kMaxInputBytes - 1, ' ') + "{}");  // one byte over
    struct Case {
        std::vector<std::string> args;
        DWORD exitCode;
        std::string stderrPart;
    };
    // 2 stands for wrong usage, 3 for a description or language module that is refused, and 1 for
    // a file that cannot be opened, read or filled. Several cases also fix the order of the
    // checks. An unknown option gives 2 although junk.msf is no session file either. A bad
    // description gives 3 in add, and a bad language module 3 in report, before junk.msf is looked
    // at.
    const Case cases[] = {
        {{}, 2, "no command given"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"verify"}, 2, "msftool verify FILE"},
        {{"list", "a", "b"}, 2, "msftool list FILE"},
        {{"create", Path("x.msf"), "--capacity-blocks", "many"}, 2, "--capacity-blocks"},
        {{"show", Path("junk.msf"), "first"}, 2, "N must be"},
        {{"verify", Path("junk.msf"), "--force"}, 2, "unknown option --force"},
        {{"build", Path("bad.json"), Path("out.msf")}, 3, "bad.json:2:18: trailing comma"},
        {{"build", Path("typo.json"), Path("out.msf")}, 3, "unknown session field \"seriall\""},
        {{"add", Path("junk.msf"), Path("typo.json")}, 3, "unknown session field \"sessions\""},
        {{"build", Path("huge.json"), Path("out.msf")}, 3,
         "huge.json: larger than " + std::to_string(json::kMaxInputBytes) + " bytes, too large for a description"},
        {{"verify", Path("junk.msf")}, 1, "not a session file"},
        {{"verify", Path("missing.msf")}, 1, "cannot open"},
        {{"build", Path("missing.json"), Path("out.msf")}, 1, "cannot open"},
        {{"build", Path("full.json"), Path("out.msf")}, 1, "session 2: the session file is full"},
        {{"archive", Path("junk.msf")}, 2, "msftool archive CARD ARCHIVE-FOLDER"},
        {{"archive", Path("junk.msf"), Path("archive")}, 1, "junk.msf: not a session file"},
        {{"report", Path("junk.msf"), "1"}, 2, "report needs --format"},
        {{"report", Path("junk.msf"), "1", "--format", "pdf"}, 2, "--format must be txt, csv or html"},
        {{"report", Path("junk.msf"), "1", "--format=txt", "--colour", "red"}, 2, "unknown option --colour"},
        {{"report", Path("junk.msf"), "--format", "txt"}, 2, "msftool report FILE N"},
        {{"report", Path("junk.msf"), "1", "--format", "txt"}, 1, "not a session file"},
        {{"report", Path("junk.msf"), "1", "--format", "txt", "--texts", Path("junk.msf")}, 3, "not a language module"},
        {{"salvage", Path("junk.msf")}, 2, "msftool salvage FILE ARCHIVE-FOLDER"},
        {{"salvage", Path("junk.msf"), Path("saved")}, 1, "junk.msf: no session could be read, nothing saved"},
        {{"summary", "--out", Path("s.csv")}, 2, "msftool summary FILE..."},
        {{"summary", Path("junk.msf")}, 1, "junk.msf: not a session file"},
        {{"summary", Path("junk.msf"), "--separator", ",", "--decimal", ","}, 2, "must differ"},
        {{"summary", Path("junk.msf"), "--separator="}, 2, "need a character"},
        {{"phases", "--decimal", ","}, 2, "msftool phases FILE..."},
        {{"phases", Path("junk.msf"), "--colour", "red"}, 2, "unknown option --colour"},
        {{"phases", Path("junk.msf")}, 1, "junk.msf: not a session file"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const Outcome run = Msftool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_TRUE(Contains(run.err, c.stderrPart)) << run.err;
        // Errors belong on stderr alone, so that output sent to a file or another program never
        // contains them.
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    // The five build cases share this path, so one check after the loop covers them. The full card
    // matters most, as it fails at its second session, after the first one fitted.
    EXPECT_FALSE(std::filesystem::exists(Path("out.msf"))) << "a failed build leaves no file";

    // Help that was asked for is a success and goes to stdout, unlike the usage errors above.
    const Outcome help = Msftool({"--help"});
    EXPECT_EQ(help.exitCode, 0u);
    EXPECT_TRUE(Contains(help.out, "build CARD.json FILE")) << help.out;
    EXPECT_TRUE(Contains(help.out, "archive CARD ARCHIVE-FOLDER")) << help.out;
    EXPECT_TRUE(Contains(help.out, "salvage FILE ARCHIVE-FOLDER")) << help.out;
    EXPECT_TRUE(Contains(help.out, "phases FILE... [--out PATH] [--separator X] [--decimal X]")) << help.out;
}

// The file at path with bytes changed by change, written to copy.
template <class Change>
std::string Damaged(const std::string& path, const std::string& copy, Change&& change) {
    // The whole file is read into memory and the change is made there, so the original stays
    // intact and several damaged copies can be made from it. The copy's name is up to the caller,
    // and verify judges a file partly by its name.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    change(bytes);
    std::ofstream(copy, std::ios::binary) << bytes;
    return copy;
}

// Takes an index counted from 0 and returns the block where that session's record lies. It is
// called on the intact file, before a copy is damaged at that place.
std::uint32_t StartBlock(const std::string& path, std::size_t index) {
    std::string reason;
    return msf::SessionFile::Open(msf::OpenBlockFile(path, msf::Access::Read, &reason)).session(index).startBlock;
}

// An archive file with one damaged session is damaged, not "ok: 0 sessions", and salvage
// copies the intact ones into an archive file that verifies.
TEST_F(MsftoolRun, VerifyNamesTheDamagedSessionsOfAnArchiveFileAndSalvageSavesTheOthers) {
    const std::string card = Path("demo.msf");
    ASSERT_EQ(Msftool({"build", TestProgramFolder() + "card.json", card}).exitCode, 0u);
    const Outcome archive = Msftool({"archive", card, Path("archive")});
    ASSERT_EQ(Lines(archive.out).size(), 2u) << archive.out;
    const std::string archived = Lines(archive.out)[1].substr(5);
    const std::uint32_t tenth = StartBlock(archived, 9);
    const std::string at = "session 10 at block " + std::to_string(tenth);

    // Flips one bit at byte 60 of the session's first block, which holds its record. XOR changes
    // the byte whatever its value was, where a fixed value might happen to be there already.
    const std::string record = Damaged(archived, Path("record.msf"), [&](std::string& b) { b[tenth * 512 + 60] ^= 1; });
    const Outcome verify = Msftool({"verify", record});
    EXPECT_EQ(verify.exitCode, 1u);
    EXPECT_TRUE(Contains(verify.err, "record.msf: session 10: record checksum mismatch")) << verify.err;
    EXPECT_EQ(Lines(verify.out), (std::vector<std::string>{
                                     "damaged: " + at + ": record checksum mismatch",
                                     "20 sessions intact, 1 damaged (msftool salvage copies the intact ones into a new "
                                     "archive file)"}));

    // Block 40 after the start is in the session's data, so the record still passes its own
    // checksum and the data checksum has to find the damage. The blocks used can still be reported
    // here, unlike with the damaged record above.
    const std::string data = Damaged(archived, Path("data.msf"), [&](std::string& b) { b[(tenth + 40) * 512] ^= 1; });
    const Outcome checked = Msftool({"verify", data});
    EXPECT_EQ(checked.exitCode, 1u);
    EXPECT_EQ(Lines(checked.out), (std::vector<std::string>{"damaged: session 10: data checksum mismatch",
                                                            "20 of 21 sessions intact, 209622 of 209622 blocks used"}));

    // Salvage exits with 1 although it saves 20 sessions and makes a file: the code tells that
    // something was lost, not that nothing was done.
    const Outcome salvage = Msftool({"salvage", record, Path("saved")});
    EXPECT_EQ(salvage.exitCode, 1u) << salvage.err;
    const std::vector<std::string> lines = Lines(salvage.out);
    ASSERT_EQ(lines.size(), 3u) << salvage.out;
    EXPECT_EQ(lines[0], "not saved: " + at + ": record checksum mismatch");
    EXPECT_EQ(lines[1], "20 sessions saved (0 archived already), 1 could not be");
    ASSERT_EQ(lines[2].rfind("made " + Path("saved") + "\\", 0), 0u) << lines[2];
    const std::string saved = lines[2].substr(5);
    EXPECT_EQ(Lines(Msftool({"verify", saved}).out)[0].rfind("ok: 20 sessions, ", 0), 0u);
    // Windows does not delete read-only files, so both archive files are made writable for the
    // scratch folder's removal. The damaged copies need no such step, as Damaged writes them as
    // ordinary files.
    msf::SetReadOnly(saved, false, nullptr);
    msf::SetReadOnly(archived, false, nullptr);
}

// A card whose last commit was cut opens its previous generation and verify says why; one
// damaged record of a card leaves every other session to salvage.
TEST_F(MsftoolRun, VerifyTellsACardOpenedFromItsPreviousGenerationAndSalvageKeepsTheOtherSessions) {
    const std::string card = Path("demo.msf");
    ASSERT_EQ(Msftool({"build", TestProgramFolder() + "card.json", card}).exitCode, 0u);
    const std::uint32_t last = StartBlock(card, 20);
    // Keeps the first 64 bytes of the last session's record and zeroes the other 448 of its block,
    // like a write that stopped partway.
    const auto tear = [&](std::string& b) { std::fill_n(b.begin() + last * 512 + 64, 512 - 64, '\0'); };
    const Outcome torn = Msftool({"verify", Damaged(card, Path("Flash.msf"), tear)});
    EXPECT_EQ(torn.exitCode, 1u) << torn.err;
    // The previous generation holds sessions 1 to 20, which end where session 21 began, so its
    // count of used blocks equals last. The exit code is 1 even though the card could be opened.
    EXPECT_EQ(Lines(torn.out), (std::vector<std::string>{
                                   "opened the previous generation: the newest header counts 21 sessions: session 21: "
                                   "record checksum mismatch",
                                   "20 sessions, " + std::to_string(last) + " of 400000 blocks used"}));
    // Named as an archive file it is damaged, though a card would open as its previous generation.
    const Outcome named = Msftool({"verify", Damaged(card, Path("2026-12-18 09-41-07 FRONTDESK.msf"), tear)});
    EXPECT_EQ(named.exitCode, 1u);
    EXPECT_TRUE(Contains(named.out, "its previous generation, which a card would open as, holds 20 sessions\r\n"))
        << named.out;

    const std::uint32_t fifth = StartBlock(card, 4);
    // Overwrites the first byte of the record. The block is then not recognised as a record at
    // all, hence "no session record" below and not a checksum mismatch as when a later byte is
    // changed.
    const std::string damaged = Damaged(card, Path("fifth.msf"), [&](std::string& b) { b[fifth * 512] = 'X'; });
    const Outcome salvage = Msftool({"salvage", damaged, Path("saved")});
    EXPECT_EQ(salvage.exitCode, 1u) << salvage.err;
    const std::vector<std::string> lines = Lines(salvage.out);
    ASSERT_EQ(lines.size(), 3u) << salvage.out;
    EXPECT_EQ(lines[0], "not saved: session 5 at block " + std::to_string(fifth) + ": no session record");
    EXPECT_EQ(lines[1], "20 sessions saved (0 archived already), 1 could not be");
    const std::string saved = lines[2].substr(5);
    EXPECT_EQ(Lines(Msftool({"verify", saved}).out)[0].rfind("ok: 20 sessions, ", 0), 0u);
    // Session 5 lies in the middle of the card, so 20 listed sessions show that salvage went on
    // past the damage to those behind it.
    EXPECT_EQ(Lines(Msftool({"list", saved}).out).size(), 20u);
    msf::SetReadOnly(saved, false, nullptr);
}

}  // namespace
