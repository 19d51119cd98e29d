// Copying an archive folder into another one: every archive file whole, verified and
// read-only in the new folder, nothing copied twice, a file archived meanwhile copied too,
// and on a Cancel or a failure nothing half-written left and the copies made whole.
#include "sessionstore/msf/ArchiveCopy.h"
#include "tests/archive/FaultyFiles.h"
#include "tests/support/ArchiveFixture.h"

#include "sessionstore/msf/ArchiveName.h"
#include "sessionstore/msf/Folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <utility>

namespace {

using Op = FaultyFiles::Op;

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own source folder `from`, copies it to `to` and compares the result with the
// bytes kept in `original`. TearDown then checks the source for all of them.
class ArchiveCopy : public ::testing::Test {
protected:
    // Three archive files of three runs, the second's data three pieces of a copy long, the
    // third damaged; beside them a file of another kind and another writer's temporary.
    void SetUp() override {
        const std::string card = scratch.Path("card.msf");
        BuildCard(card, CardJson(20000, {SessionJson(1, 2)}));
        // The time given to a run decides its file's name: RunTime(7) makes the file
        // RunFileName(7) of names.
        msf::ArchiveCard(card, from, RunTime(7));
        AddToCard(card, {SessionJson(2, 250)});
        msf::ArchiveCard(card, from, RunTime(8));
        AddToCard(card, {SessionJson(3, 1)});
        msf::ArchiveCard(card, from, RunTime(9));
        // The copy has to carry damage over as it is. The tests compare bytes, so a copy that
        // refused or mended this file would fail them.
        FlipSessionByte(msf::JoinPath(from, names[2]), 0, SessionPart::Data);
        std::ofstream(msf::JoinPath(from, "notes.txt")) << "not an archive file";
        // Lies in the source under a temporary's name, so the copy has to leave it out although
        // its content is that of an archive file.
        std::filesystem::copy_file(msf::JoinPath(from, names[0]),
                                   msf::JoinPath(from, msf::TemporaryNameFor(RunFileName(10), "OTHER-PC-7")));
        // Taken when the folder is complete, since TearDown compares the listing with it. A test
        // that has a file added to `from` must take it again.
        fromBefore = FilesIn(from);
        // Checks the fixture itself: notes.txt and the temporary do not count as archive files,
        // and the order is that of names.
        ASSERT_EQ(ArchiveFilesIn(from), names);
        for (const std::string& name : names)
            original[name] = Bytes(msf::JoinPath(from, name));
        // The fault cases strike the second file after its first piece, at byte 1048576, so it
        // must not fit into one piece.
        ASSERT_GT(original[names[1]].size(), 2 * msf::SessionFile::kCopyChunkBytes);
    }

    // The old folder as it was, whatever the copy did.
    void TearDown() override {
        EXPECT_EQ(FilesIn(from), fromBefore);
        // Contents are compared for these three only; the other files of the folder are checked by
        // name. The third was read after its byte was flipped, so its damage must still be there.
        for (const std::string& name : names)
            EXPECT_EQ(Bytes(msf::JoinPath(from, name)), original[name]) << name;
    }

    // Keeps the order of files, so a comparison with the result of a copy also checks the order in
    // which the files were taken.
    std::vector<std::string> PathsIn(const std::string& folder, const std::vector<std::string>& files) const {
        std::vector<std::string> paths;
        for (const std::string& name : files)
            paths.push_back(msf::JoinPath(folder, name));
        return paths;
    }
    // The file of `to` of this name is a whole, read-only copy of the source file.
    void ExpectCopyOf(const std::string& name, const std::string& source) {
        // The two names differ when the copy had to take the next free name. source must be one of
        // names: for another, original would give an empty text and gain an entry.
        const std::string path = msf::JoinPath(to, name);
        EXPECT_EQ(Bytes(path), original[source]) << path;
        EXPECT_TRUE(IsReadOnly(path)) << path;
    }
    // `to` gone, read-only files and all, for the next case.
    void RemoveTarget() const {
        // Windows by default refuses to delete a read-only file, so the attribute is cleared
        // first. The loops call this before their first case too, when the folder does not exist
        // yet.
        for (const std::string& name : FilesIn(to))
            msf::SetReadOnly(msf::JoinPath(to, name), false, nullptr);
        std::filesystem::remove_all(to);
    }
    void ExpectNoTemporaryIn(const std::string& folder) const {
        for (const std::string& name : FilesIn(folder))
            EXPECT_FALSE(msf::IsTemporaryName(name)) << name;
    }
    // The size of the three files counted once. The progress total is twice this, as each file is
    // copied and then read back. Not const, because the map's operator[] is not.
    std::uint64_t AllBytes() {
        std::uint64_t bytes = 0;
        for (const std::string& name : names)
            bytes += original[name].size();
        return bytes;
    }

    // Declared before from and to, which are built from it: members are initialised in the order
    // of their declaration.
    ScratchFolder scratch;
    const std::string from = scratch.Path("archive");
    // Two folders deep and with a space: the copy makes them.
    const std::string to = msf::JoinPath(scratch.Path("server"), "new archive");
    // In the order the copy takes them. The tests rely on the positions: 1 is the long file, 2 the
    // damaged one.
    const std::vector<std::string> names = {RunFileName(7), RunFileName(8), RunFileName(9)};
    std::vector<std::string> fromBefore;
    std::map<std::string, std::string> original;
};

TEST_F(ArchiveCopy, EveryArchiveFileIsCopiedByteForByteUnderItsNameAndMadeReadOnly) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    // Returning true lets the copy go on; false cancels it.
    const msf::ArchiveCopyResult r = msf::CopyArchiveFiles(from, to, [&](std::uint64_t done, std::uint64_t total) {
        told.emplace_back(done, total);
        return true;
    });
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.copied, PathsIn(to, names));
    EXPECT_EQ(r.alreadyThere, std::vector<std::string>{});
    EXPECT_EQ(FilesIn(to), names) << "no other file, no temporary";
    for (const std::string& name : names)
        ExpectCopyOf(name, name);
    // Never back, never beyond the total, and at the end every byte copied and read back.
    ASSERT_FALSE(told.empty());
    // Only the work done is held to not fall. The total is not compared from call to call, merely
    // required to be no less than the work done.
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_LE(told[i].first, told[i].second);
        if (i > 0) {
            EXPECT_GE(told[i].first, told[i - 1].first);
        }
    }
    EXPECT_EQ(told.back(), std::make_pair(2 * AllBytes(), 2 * AllBytes()));
}

TEST_F(ArchiveCopy, ARunAgainCopiesNothingAndTellsEachFileItsCopyWasThere) {
    msf::CopyArchiveFiles(from, to);
    std::uint64_t last = 0;
    const msf::ArchiveCopyResult again = msf::CopyArchiveFiles(from, to, [&](std::uint64_t done, std::uint64_t total) {
        // Keeps a value only if the last call of all told the work as complete; a later unfinished
        // call sets it back to 0. A copy that told 0 of 0 would leave 0 and fail the check below.
        last = done == total ? done : 0;
        return true;
    });
    EXPECT_EQ(again.copied, std::vector<std::string>{});
    // These are paths in the old folder, whereas copied lists paths in the new one.
    EXPECT_EQ(again.alreadyThere, PathsIn(from, names));
    EXPECT_EQ(FilesIn(to), names);
    EXPECT_GT(last, 0u) << "the comparisons counted as work done";
}

// The first's name taken, in other case, by a file of other bytes, the second's by a
// temporary another run at work holds; the third's exact copy there already.
TEST_F(ArchiveCopy, ANameTakenByAnotherFileOrATemporaryGivesTheCopyTheNextFreeName) {
    // Made by hand, because the names must be taken before the copy runs.
    std::filesystem::create_directories(to);
    std::string otherName = names[0];
    // Only the four characters of the extension change, so the two names are the same where case
    // is ignored.
    otherName.replace(otherName.size() - 4, 4, ".MSF");
    const std::string other = msf::JoinPath(to, otherName);
    std::ofstream(other) << "another file";
    const std::string heldName = msf::TemporaryNameFor(names[1], "OTHER-PC-77");
    std::string reason;
    // held lives to the end of the test, so both copies below meet the temporary while its file is
    // open.
    const std::unique_ptr<msf::BlockFile> held = msf::OpenBlockFile(msf::JoinPath(to, heldName), msf::Access::CreateNew, &reason);
    ASSERT_TRUE(held) << reason;
    std::filesystem::copy_file(msf::JoinPath(from, names[2]), msf::JoinPath(to, names[2]));

    const msf::ArchiveCopyResult r = msf::CopyArchiveFiles(from, to);
    // The second argument numbers the name: with the run's own name taken, the copy goes to number
    // 2 and overwrites nothing.
    EXPECT_EQ(r.copied, PathsIn(to, {RunFileName(7, 2), RunFileName(8, 2)}));
    EXPECT_EQ(r.alreadyThere, PathsIn(from, {names[2]}));
    ExpectCopyOf(RunFileName(7, 2), names[0]);
    ExpectCopyOf(RunFileName(8, 2), names[1]);
    EXPECT_EQ(Bytes(other), "another file");

    // Run again, each file's copy is found under the name it took.
    const msf::ArchiveCopyResult again = msf::CopyArchiveFiles(from, to);
    EXPECT_EQ(again.copied, std::vector<std::string>{});
    EXPECT_EQ(again.alreadyThere, PathsIn(from, names));
    // Sorted here to match the order of FilesIn, which the mixed case and the numbered names make
    // awkward to write out by hand.
    std::vector<std::string> expected = {RunFileName(7, 2), otherName, RunFileName(8, 2), heldName, names[2]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FilesIn(to), expected);
}

// Another computer archives into the old folder while the copy puts its first file in place.
class ArchivedMeanwhile : public msf::ArchiveFiles {
public:
    explicit ArchivedMeanwhile(std::function<void()> archive) : m_archive(std::move(archive)) {}
    bool RenameDurably(const std::string& from, const std::string& to, std::string* pError) override {
        // The exchange empties m_archive before the action runs, so it happens at the first rename
        // only.
        if (m_archive)
            std::exchange(m_archive, nullptr)();
        // The real rename comes after the action, so the new archive file appears while the copy's
        // first file still has its temporary name.
        return msf::ArchiveFiles::RenameDurably(from, to, pError);
    }

private:
    std::function<void()> m_archive;
};

TEST_F(ArchiveCopy, AFileArchivedIntoTheOldFolderDuringTheCopyIsCopiedToo) {
    const std::string card = scratch.Path("other card.msf");
    BuildCard(card, CardJson(1000, {SessionJson(4, 1)}));
    ArchivedMeanwhile files([&] {
        msf::ArchiveCard(card, from, RunTime(30));
        fromBefore = FilesIn(from);  // the other writer's temporary gone with that run
    });
    // The null progress callback means that nothing can cancel this copy; files is what brings the
    // other run in.
    const msf::ArchiveCopyResult r = msf::CopyArchiveFiles(from, to, nullptr, files);
    // The file of run 30 came when the copy was already at work, so a listing taken only at the
    // start would miss it.
    EXPECT_EQ(r.copied, PathsIn(to, {names[0], names[1], names[2], RunFileName(30)}));
    // Compared with the source file directly, as original holds just the three files of SetUp.
    EXPECT_EQ(Bytes(msf::JoinPath(to, RunFileName(30))), Bytes(msf::JoinPath(from, RunFileName(30))));
    ExpectArchiveOf(msf::JoinPath(to, RunFileName(30)), card, {0});
}

TEST_F(ArchiveCopy, CancelledAnywhereTheTemporaryGoesAndTheFilesCopiedBeforeStayWhole) {
    // The work counts file by file, the copy and then its read-back. With sizes 10 and 30, the
    // first file takes 0 to 20, copying the second 20 to 50 and reading it back 50 to 80. The
    // strict bounds in the cases stop inside such a stretch, not at its ends.
    const std::uint64_t first = original[names[0]].size(), second = original[names[1]].size();
    const struct {
        const char* name;
        std::function<bool(std::uint64_t done)> stops;
        std::size_t copied;  // the files copied before
    } cases[] = {
        {"before anything", [](std::uint64_t) { return true; }, 0},
        {"copying the second file", [&](std::uint64_t done) { return done > 2 * first && done < 2 * first + second; }, 1},
        {"reading the second file back",
         [&](std::uint64_t done) { return done > 2 * first + second && done < 2 * (first + second); }, 1},
        {"reading the last file back to its end", [&](std::uint64_t done) { return done == 2 * AllBytes(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the copies of the case before would be found as already there and be
        // missing from r.copied.
        RemoveTarget();
        bool stopped = false;
        const msf::ArchiveCopyResult r = msf::CopyArchiveFiles(from, to, [&](std::uint64_t done, std::uint64_t) {
            // Stays true once set, so any call after the cancelling one is answered with false
            // too.
            stopped = stopped || c.stops(done);
            return !stopped;
        });
        EXPECT_TRUE(r.cancelled);
        // The first files in the copy's order. In the last case it is 2 of 3: a cancel at the very
        // end of the read-back still comes before the third file is taken over, so it does not
        // count as copied.
        const std::vector<std::string> made(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(c.copied));
        EXPECT_EQ(r.copied, PathsIn(to, made));
        EXPECT_EQ(ArchiveFilesIn(to), made);
        ExpectNoTemporaryIn(to);
        for (const std::string& name : made)
            ExpectCopyOf(name, name);
    }
}

// Too little space said before anything is written, or a write failing as the volume fills
// up: the message names the folder, and no temporary stays.
TEST_F(ArchiveCopy, AFullTargetIsNamedAndLeavesNoTemporary) {
    const struct {
        const char* name;
        std::optional<std::uint64_t> freeSpace;
        bool writeFails;  // a write into the second file, which fills the volume
        const char* says;
        std::size_t copied;
    } cases[] = {
        {"too little free space", 100000, false, " has too little free space: the archive files to copy need ", 0},
        {"a write failing", std::nullopt, true, ": the write at byte 1048576 failed (its volume has 0 bytes free)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTarget();
        FaultyFiles files;
        // The 100000 bytes of the first case are too few for the second file alone, which is
        // longer than two pieces of a copy.
        files.freeSpace = c.freeSpace;
        // The name the copy writes under until the file is whole, made with this process's own
        // writer name, so that the fault can be aimed at one path.
        const std::string second = msf::JoinPath(to, msf::TemporaryNameFor(names[1], msf::WriterName()));
        files.fails = [&](Op op, const std::string& path, std::uint64_t at) {
            // Letting the write at 0 through leaves a temporary partly written. The next write is
            // the one at byte 1048576, which the expected message names.
            const bool fails = c.writeFails && op == Op::Write && path == second && at > 0;
            // The volume is full only from the failed write on. Set before the copy, it would
            // bring the free space refusal of the first case instead.
            if (fails)
                files.freeSpace = 0;
            return fails;
        };
        try {
            msf::CopyArchiveFiles(from, to, nullptr, files);
            // Reached only when the copy did not throw, which is the failure here.
            ADD_FAILURE() << "copied";
        } catch (const msf::Error& e) {
            const std::string said = e.what();
            EXPECT_NE(said.find(to), std::string::npos) << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            EXPECT_EQ(said.find("stays"), std::string::npos) << said;
        }
        ExpectNoTemporaryIn(to);
        const std::vector<std::string> made(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(c.copied));
        // FilesIn lists files of every kind, so this also rules out anything besides the whole
        // copies; in the first case nothing may be there.
        EXPECT_EQ(FilesIn(to), made);
        for (const std::string& name : made)
            ExpectCopyOf(name, name);
    }
}

// Bytes changed on their way, into the new file or out of the source, once: the read-back
// compared with the source shows it.
TEST_F(ArchiveCopy, ACopyThatDoesNotReadBackAsTheSourceIsRefusedAndGoes) {
    const std::string source = msf::JoinPath(from, names[1]);
    const std::string temporary = msf::JoinPath(to, msf::TemporaryNameFor(names[1], msf::WriterName()));
    const struct {
        const char* name;
        // Puts one fault into a fresh FaultyFiles: alter changes bytes on their way out, alterRead
        // those coming in.
        std::function<void(FaultyFiles&)> spoil;
    } cases[] = {
        {"written otherwise", [&](FaultyFiles& files) {
             files.alter = [&](const std::string& path, std::uint64_t at, std::vector<unsigned char>& bytes) {
                 // Hits the second piece only and flips one bit of its byte 100, which is byte
                 // 1048676 of the file.
                 if (path == temporary && at == 1048576)
                     bytes[100] ^= 1;
             };
         }},
        {"the source read otherwise once", [&](FaultyFiles& files) {
             files.alterRead = [&, spoilt = false](const std::string& path, std::uint64_t at, unsigned char* bytes,
                                                   std::size_t) mutable {
                 // The exchange stands last so that only a matching read uses the fault up. The
                 // first read of the source's start is then wrong and goes into the copy, and the
                 // later read for the comparison is right.
                 if (path == source && at == 0 && !std::exchange(spoilt, true))
                     bytes[0] ^= 1;
             };
         }},
        {"read back otherwise", [&](FaultyFiles& files) {
             files.alterRead = [&](const std::string& path, std::uint64_t at, unsigned char* bytes, std::size_t size) {
                 // True for the piece that ends with the file. Changing its last byte shows that
                 // the comparison goes right to the end.
                 if (path == temporary && at + size == original[names[1]].size())
                     bytes[size - 1] ^= 1;
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTarget();
        FaultyFiles files;
        c.spoil(files);
        try {
            msf::CopyArchiveFiles(from, to, nullptr, files);
            ADD_FAILURE() << "copied";
        } catch (const msf::Error& e) {
            // One message serves all three faults, since a comparison shows that the two differ
            // but not which of them was changed.
            EXPECT_EQ(std::string(e.what()), temporary + ", read back, differs from " + source);
        }
        // The copy ends at the second file: the first, finished before, stays, and the third is
        // not there.
        EXPECT_EQ(FilesIn(to), std::vector<std::string>{names[0]});
        ExpectCopyOf(names[0], names[0]);
    }
}

TEST_F(ArchiveCopy, WhatCannotBeReadOrMadeIsNamedWithItsReason) {
    const std::string missing = scratch.Path("no archive");
    const std::string blocked = scratch.Path("a file");
    // A file where a folder is needed: no folder can be made below it.
    std::ofstream(blocked) << "not a folder";
    const std::string source = msf::JoinPath(from, names[1]);
    const struct {
        const char* name;
        // Each case brings its own folders. Outside this struct, from and to still mean the
        // fixture's, as in the lists below.
        std::string from, to;
        std::function<bool(Op, const std::string&)> fails;
        std::string says;
    } cases[] = {
        {"the old folder missing", missing, to, nullptr, "cannot read the archive folder " + missing + ": "},
        {"the old folder unreadable", from, to, [&](Op op, const std::string& path) { return op == Op::ListFiles && path == from; },
         "cannot read the archive folder " + from + ": refused by the test"},
        {"the new folder not made", from, msf::JoinPath(blocked, "archive"), nullptr,
         "cannot make the archive folder " + msf::JoinPath(blocked, "archive") + ": "},
        {"a file of the old folder unreadable", from, to,
         [&](Op op, const std::string& path) { return op == Op::Read && path == source; }, "cannot read " + source + " at byte 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTarget();
        FaultyFiles files;
        // Calling an empty std::function throws, so the hook is set only for the cases that have
        // one. The others fail through the file system itself.
        if (c.fails)
            files.fails = [&](Op op, const std::string& path, std::uint64_t) { return c.fails(op, path); };
        try {
            msf::CopyArchiveFiles(c.from, c.to, nullptr, files);
            ADD_FAILURE() << "copied";
        } catch (const msf::Error& e) {
            // Searching backwards from position 0 can match only at the start, so this checks how
            // the message begins and leaves the wording of the system's reason open.
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
        ExpectNoTemporaryIn(to);
    }
    // Reading a missing archive folder must not create it.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
