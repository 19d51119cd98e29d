// Archiving when things go wrong: a power cut during any change the run makes, a failing
// or lying file operation, a cancel at any point. Each leaves no archive file, or a whole
// and verified one; never anything half-written, and the card as it was.
#include "sessionstore/msf/ArchiveName.h"
#include "sessionstore/msf/Folder.h"
#include "tests/archive/FaultyFiles.h"
#include "tests/support/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using Op = FaultyFiles::Op;

// Drives the archiving run against a three-session card while chosen file operations fail, bytes
// change or the caller cancels, then looks at what the archive folder holds. The card is built and
// its digest taken before each test and compared again afterwards, so each test also checks that
// the run left the card's content alone. Faults come in through a FaultyFiles passed as the run's
// file operations, a cancel through the progress callback. Where a second run follows in the same
// folder, it shows that the work can go on from what the first one left.
class ArchiveFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // The second session's data takes three of the copy's pieces.
        BuildCard(card, CardJson(20000, {SessionJson(1, 3), SessionJson(2, 900), SessionJson(3, 1)}));
        // Taken once the card is complete and before the test body, so TearDown compares with
        // exactly what the run was given.
        cardDigest = ContentDigest(card);
    }
    void TearDown() override { EXPECT_EQ(ContentDigest(card), cardDigest) << "the card changed"; }

    // Declared first because card and archive are built from it, and members are initialised in
    // declaration order.
    ScratchFolder scratch;
    const std::string card = scratch.Path("card.msf");
    const std::string archive = scratch.Path("archive");
    std::uint64_t cardDigest = 0;
};

TEST_F(ArchiveFaults, ACutDuringAnyChangeLeavesNoArchiveFileOrAWholeOneAndTheNextRunFinishes) {
    FaultyFiles counting;
    msf::ArchiveCard(card, scratch.Path("whole"), RunTime(), nullptr, counting);
    // The faultless run sets how many cuts to try. Each cut run below also starts without an
    // archive folder, so it goes through the same changes.
    const int changes = counting.changes();
    ASSERT_GT(changes, 10);
    int wholeFiles = 0;
    // The index counts the changes let through: 0 cuts the first, changes - 1 the last. With the
    // index at changes no cut would strike, and the expected throw would not come.
    for (int cut = 0; cut < changes; ++cut) {
        SCOPED_TRACE("cut during change " + std::to_string(cut + 1) + " of " + std::to_string(changes));
        const ScratchFolder run;
        const std::string folder = run.Path("archive");
        FaultyFiles files;
        files.CutAfter(cut);
        // Even a cut during the rename has to throw, although the finished file may then already
        // stand under its name.
        EXPECT_THROW(msf::ArchiveCard(card, folder, RunTime(), nullptr, files), msf::Error);
        const std::vector<std::string> made = ArchiveFilesIn(folder);
        ASSERT_LE(made.size(), 1u);
        if (!made.empty()) {
            ++wholeFiles;
            ExpectArchiveOf(msf::JoinPath(folder, made[0]), card, FirstSessions(3));
        }
        // After the restart: whatever the cut left unfinished goes, and the work is done once.
        const msf::ArchiveResult next = msf::ArchiveCard(card, folder, RunTime(8));
        // A whole file from the cut run holds all three sessions, so the scan leaves 0 to archive;
        // without one all 3 are copied now.
        EXPECT_EQ(next.archived, made.empty() ? 3u : 0u);
        for (const std::string& name : FilesIn(folder))
            EXPECT_FALSE(msf::IsTemporaryName(name)) << name;
        EXPECT_EQ(ArchiveFilesIn(folder).size(), 1u);
    }
    // 0 would mean that no cut reached the check of a whole file, 2 that the final name appears
    // before the last change.
    EXPECT_EQ(wholeFiles, 1) << "the rename, the last change, is the only one that leaves an archive file";
}

TEST_F(ArchiveFaults, AFailingOrLyingFileOperationSaysWhatHappenedAndLeavesNothing) {
    // Tells the file being written from the card, as the same hooks see the operations on both.
    const auto isTemporary = [](const std::string& path) { return msf::IsTemporaryName(path); };
    bool created = false;   // whether the run made its temporary yet
    bool checking = false;  // whether it opened it to read it back
    // Each case sets either fails or alter and leaves the other null; says is a part of the
    // expected message, not the whole.
    const struct {
        const char* name;
        std::function<bool(Op, const std::string&, std::uint64_t)> fails;
        std::function<void(const std::string&, std::uint64_t, std::vector<unsigned char>&)> alter;
        std::string says;
    } cases[] = {
        {"the card cannot be opened", [&](Op op, const std::string& p, std::uint64_t) { return op == Op::Open && p == card; },
         nullptr, "the card " + card + ": cannot open it: "},
        {"the card is pulled while its data is copied",
         [&](Op op, const std::string& p, std::uint64_t at) {
             // Latches when the temporary is created. Reads of the card before that go through, so
             // the failure falls in the copying.
             created = created || op == Op::Create;
             // 6 << 20 is 6291456, an offset within session 2's data, which is why the message
             // names that session.
             return created && op == Op::Read && p == card && at > (6u << 20);
         },
         nullptr, "session 2: cannot read its bytes from "},
        {"the card is pulled while it is compared",
         [&](Op op, const std::string& p, std::uint64_t at) {
             // Latches when the temporary is opened to be read back; the card's reads from then on
             // belong to the comparison.
             checking = checking || (op == Op::Open && isTemporary(p));
             return checking && op == Op::Read && p == card && at > (6u << 20);
         },
         nullptr, "cannot read the card " + card + ": session 2: cannot read its bytes from "},
        {"a write fails", [&](Op op, const std::string& p, std::uint64_t at) { return op == Op::Write && isTemporary(p) && at > (1u << 20); },
         nullptr, "cannot copy the new sessions of " + card + " into "},
        {"a flush fails", [&](Op op, const std::string&, std::uint64_t) { return op == Op::Flush; }, nullptr,
         "cannot copy the new sessions of " + card + " into "},
        {"a byte of data changes on its way", nullptr,
         [](const std::string&, std::uint64_t at, std::vector<unsigned char>& bytes) {
             // Both bounds keep the change to large pieces past the first 1048576 bytes, so it
             // strikes session data and not a record. One flipped bit has to be enough.
             if (at > (1u << 20) && bytes.size() >= (1u << 20))
                 bytes[100] ^= 1;
         },
         "does not match the card: session 2 (the card's 2): its data differ"},
        {"an unused byte of a record changes on its way", nullptr,
         [](const std::string&, std::uint64_t at, std::vector<unsigned char>& bytes) {
             // Block number times block size is the byte offset of the first session's record,
             // widened to 64 bits before multiplying. No field uses the byte, so only a comparison
             // of the whole record finds the change.
             if (at == std::uint64_t{msf::kFirstSessionBlock} * msf::kBlockSize)
                 bytes.back() ^= 1;
         },
         "does not match the card: session 1 (the card's 1): its record differs"},
        {"the archive file's data cannot be read back",
         // Within the second session's data, which opening the file does not read.
         [&](Op op, const std::string& p, std::uint64_t at) {
             return op == Op::Read && isTemporary(p) && at > (1u << 20) && at < (8u << 20);
         },
         nullptr, "cannot read back " + archive},
        {"it cannot be made read-only", [](Op op, const std::string&, std::uint64_t) { return op == Op::SetReadOnly; },
         nullptr, "read-only"},
        {"the rename fails", [](Op op, const std::string&, std::uint64_t) { return op == Op::Rename; }, nullptr,
         "cannot rename "},
        {"the folder cannot be made", [](Op op, const std::string&, std::uint64_t) { return op == Op::CreateFolders; },
         nullptr, "cannot make the archive folder " + archive},
        {"the folder cannot be read", [](Op op, const std::string&, std::uint64_t) { return op == Op::ListFiles; },
         nullptr, "cannot read the archive folder " + archive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambdas only ever set these flags, so each case has to start with both cleared.
        created = checking = false;
        FaultyFiles files;
        files.fails = c.fails;
        files.alter = c.alter;
        try {
            msf::ArchiveCard(card, archive, RunTime(), nullptr, files);
            // Reached only when the run did not throw; without it a swallowed fault would pass, as
            // the checks stand in the handler.
            ADD_FAILURE() << "archived";
        } catch (const msf::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // The word belongs to the message about a temporary that could not be removed. No case
            // here fails a removal, so it must not appear.
            EXPECT_EQ(std::string(e.what()).find("stays"), std::string::npos) << e.what();
        }
        // Counts files of any name, so a forgotten temporary fails the case too.
        EXPECT_EQ(FilesIn(archive), std::vector<std::string>{});
    }
}

TEST_F(ArchiveFaults, AnUnfinishedFileThatCannotGoIsNamedAndTheNextRunRemovesIt) {
    FaultyFiles files;
    // Two faults together: the write past 1 MiB leaves a temporary with data in it, and the
    // failing removal keeps the run from clearing it away.
    files.fails = [](Op op, const std::string&, std::uint64_t at) {
        return op == Op::Remove || (op == Op::Write && at > (1u << 20));
    };
    try {
        msf::ArchiveCard(card, archive, RunTime(), nullptr, files);
        ADD_FAILURE() << "archived";
    } catch (const msf::Error& e) {
        const std::string temporary = msf::JoinPath(archive, msf::TemporaryNameFor(RunFileName(), msf::WriterName()));
        EXPECT_NE(std::string(e.what()).find("; the unfinished " + temporary + " stays until the next run: "),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(ArchiveFilesIn(archive), std::vector<std::string>{});
    // The same run time on purpose: a leftover still there would take the name and push this run
    // to a "(2)". The plain name below shows that it went first.
    const msf::ArchiveResult next = msf::ArchiveCard(card, archive, RunTime());
    EXPECT_EQ(next.archived, 3u);
    EXPECT_EQ(FilesIn(archive), std::vector<std::string>{RunFileName()});
}

TEST_F(ArchiveFaults, CancellingAnywhereLeavesNothing) {
    const struct {
        const char* name;
        // Returns whether to cancel at this call. Copying takes less than half of the total, so a
        // call past total / 2 falls in the comparison.
        std::function<bool(std::uint64_t done, std::uint64_t total)> stops;
    } cases[] = {
        {"before anything is written", [](std::uint64_t done, std::uint64_t) { return done == 0; }},
        {"while copying", [](std::uint64_t done, std::uint64_t total) { return done > (4u << 20) && done < total / 2; }},
        {"while comparing", [](std::uint64_t done, std::uint64_t total) { return done > total / 2 && done < total; }},
        {"with everything compared", [](std::uint64_t done, std::uint64_t total) { return done == total; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool stopped = false;
        const msf::ArchiveResult r = msf::ArchiveCard(card, archive, RunTime(), [&](std::uint64_t done, std::uint64_t total) {
            // Keeps the latest answer, so a further call after the cancel could set it back to
            // false and fail the check below.
            stopped = c.stops(done, total);
            return !stopped;
        });
        EXPECT_TRUE(stopped);
        // A cancel is a result and not an error: nothing is thrown, and the counts and the file
        // name stay empty.
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.archived, 0u);
        EXPECT_EQ(r.file, "");
        EXPECT_EQ(FilesIn(archive), std::vector<std::string>{});
    }
}

TEST_F(ArchiveFaults, ProgressComesAtLeastEveryPieceFromNothingToTheTotal) {
    // Copying every block, one block more a record for its data checksum, then comparing
    // the data with the card's.
    std::uint64_t total = 0;
    {
        std::string reason;
        const msf::SessionFile sf = msf::SessionFile::Open(msf::OpenBlockFile(card, msf::Access::Read, &reason));
        for (std::size_t i = 0; i < sf.SessionCount(); ++i) {
            const msf::Session& s = sf.session(i);
            // In blocks, a session with 2 of record and 10 of data counts 12 + 1 for the copying
            // and 2 * 10 for the comparison, 33 in all.
            total += std::uint64_t{s.endBlock - s.startBlock + 1} * msf::kBlockSize +
                     2 * std::uint64_t{s.endBlock - s.startBlock - s.recordBlocks} * msf::kBlockSize;
        }
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    msf::ArchiveCard(card, archive, RunTime(), [&](std::uint64_t done, std::uint64_t all) {
        calls.emplace_back(done, all);
        return true;
    });
    // An empty folder to read, no copy to compare: nothing of nothing, then the copying.
    const auto copying = std::find(calls.begin(), calls.end(), std::make_pair(std::uint64_t{0}, total));
    // Fatal, because the loops below start from this call. It also fails when the run reckons
    // another total than the one above.
    ASSERT_NE(copying, calls.end());
    for (auto c = calls.begin(); c != copying; ++c)
        EXPECT_EQ(*c, std::make_pair(std::uint64_t{0}, std::uint64_t{0}));
    EXPECT_EQ(calls.back(), std::make_pair(total, total));
    // Starts one call later, as each call is compared with the one before it.
    for (auto c = copying + 1; c != calls.end(); ++c) {
        EXPECT_EQ(c->second, total);
        EXPECT_GE(c->first, (c - 1)->first);
        // 4 << 20 is 4194304 bytes. The values are unsigned, so a step backwards would wrap to a
        // huge number and fail here as well.
        EXPECT_LE(c->first - (c - 1)->first, 4u << 20) << "call " << c - calls.begin();
    }

    // The next run reads the folder file by file, then compares the card with the copies.
    calls.clear();
    msf::ArchiveCard(card, archive, RunTime(8), [&](std::uint64_t done, std::uint64_t all) {
        calls.emplace_back(done, all);
        return true;
    });
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(std::uint64_t{0}, std::uint64_t{0}));
    // The folder holds one archive file by now, so its reading goes from 0 of 1 to 1 of 1.
    EXPECT_EQ(calls[1], std::make_pair(std::uint64_t{0}, std::uint64_t{1}));
    EXPECT_EQ(calls[2], std::make_pair(std::uint64_t{1}, std::uint64_t{1}));
    EXPECT_EQ(calls.back().first, calls.back().second);
}

}  // namespace
