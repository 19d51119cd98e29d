// The archive among what only POSIX puts in a folder and between processes: FIFOs and
// devices named like archive files, two runs into one folder at once, the temporary of a
// writer that died. Every run that could wait for ever is guarded.
#include "sessionstore/msf/ArchiveName.h"
#include "sessionstore/msf/Folder.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace {

class PosixArchive : public ::testing::Test {
protected:
    ScratchFolder scratch;
    const std::string card = scratch.Path("card.msf");
    const std::string folder = scratch.Path("archive");
    const HangGuard guard;
};

TEST_F(PosixArchive, AFifoOrADeviceNamedLikeAnArchiveFileIsSkippedAtOnceWithWhatItIs) {
    BuildCard(card, CardJson(1000, {SessionJson(1, 2), SessionJson(2, 1)}));
    std::filesystem::create_directories(folder);
    const std::string fifo = msf::JoinPath(folder, "fifo.msf"), device = msf::JoinPath(folder, "device.msf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);

    msf::ArchiveResult r = msf::ArchiveCard(card, folder, RunTime());
    EXPECT_EQ(r.archived, 2u);
    std::sort(r.unreadable.begin(), r.unreadable.end());
    EXPECT_EQ(r.unreadable, (std::vector<std::string>{device + ": not a regular file: a device",
                                                      fifo + ": not a regular file: a FIFO"}));
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{RunFileName(), "device.msf", "fifo.msf"}));
    ExpectArchiveOf(r.file, card, {0, 1});
}

// Two ends of a pipe, both closed when it goes.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        for (const int end : ends)
            ::close(end);
    }
    // Sends one byte, or waits for one; false when the other side has gone.
    bool Signal() const { return ::write(ends[1], "x", 1) == 1; }
    bool Await() const {
        char byte = 0;
        return ::read(ends[0], &byte, 1) == 1;
    }
    int ends[2] = {-1, -1};
};

// A run in a child process stops while its temporary is written, or read back, and waits;
// meanwhile a run of this process archives another card into the same folder at the same
// time of day. Neither takes the other's temporary or its name, and both finish.
TEST_F(PosixArchive, TwoRunsAtOnceInTwoProcessesBothFinishEachWithItsOwnFile) {
    const std::string other = scratch.Path("other.msf");
    BuildCard(card, CardJson(20000, {SessionJson(1, 3), SessionJson(2, 5), SessionJson(3, 1)}));
    BuildCard(other, CardJson(20000, {SessionJson(4, 2), SessionJson(5, 4), SessionJson(6, 1)}));
    const struct {
        const char* name;
        bool (*stopsAt)(std::uint64_t done, std::uint64_t total);
    } cases[] = {
        {"writing", [](std::uint64_t done, std::uint64_t total) { return done > 0 && done < total / 2; }},
        {"reading back", [](std::uint64_t done, std::uint64_t total) { return done > total / 2 && done < total; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("the first run stopped while " + std::string(c.name) + " its temporary");
        std::filesystem::remove_all(folder);
        const Pipe stopped, resume;
        const std::string first = msf::JoinPath(folder, RunFileName());
        ChildProcess firstRun([&] {
            bool waited = false;
            const msf::ArchiveResult r =
                msf::ArchiveCard(card, folder, RunTime(), [&](std::uint64_t done, std::uint64_t total) {
                    if (!waited && c.stopsAt(done, total))
                        waited = stopped.Signal() && resume.Await();
                    return true;
                });
            return waited && r.archived == 3 && r.file == first ? 0 : 1;
        });
        ::close(stopped.ends[1]);  // so that a child gone before its stop is seen as gone
        ASSERT_TRUE(stopped.Await()) << "the first run did not get to its stop";

        const msf::ArchiveResult second = msf::ArchiveCard(other, folder, RunTime());
        EXPECT_EQ(second.archived, 3u);
        EXPECT_EQ(second.file, msf::JoinPath(folder, RunFileName(7, 2)));
        ASSERT_TRUE(resume.Signal());
        EXPECT_EQ(firstRun.Wait(), 0);

        EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{RunFileName(7, 2), RunFileName()}));
        ExpectArchiveOf(first, card, {0, 1, 2});
        ExpectArchiveOf(second.file, other, {0, 1, 2});
    }
}

TEST_F(PosixArchive, TheTemporaryOfAWriterThatDiedIsRemovedByTheNextRun) {
    BuildCard(card, CardJson(1000, {SessionJson(1, 2)}));
    std::filesystem::create_directories(folder);
    // It dies holding its new file, as a crash leaves it.
    ChildProcess writer([&] {
        const std::string path = msf::JoinPath(folder, msf::TemporaryNameFor("2026-12-18 09-41-06.msf", msf::WriterName()));
        return msf::OpenBlockFile(path, msf::Access::CreateNew, nullptr).release() ? 0 : 1;
    });
    ASSERT_EQ(writer.Wait(), 0);
    const std::vector<std::string> left = FilesIn(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(msf::IsTemporaryName(left[0])) << left[0];
    EXPECT_NE(left[0], msf::TemporaryNameFor("2026-12-18 09-41-06.msf", msf::WriterName())) << "another writer's";

    const msf::ArchiveResult r = msf::ArchiveCard(card, folder, RunTime());
    EXPECT_EQ(r.file, msf::JoinPath(folder, RunFileName()));
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{RunFileName()});
}

}  // namespace
