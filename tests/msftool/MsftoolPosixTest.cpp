// The native msftool given what only POSIX puts at a path: a FIFO, a device, a folder
// named like a session file. Each is refused at once with what it is, and neither read
// nor replaced; msftool runs as a child process that a hang ends.
#include "tests/support/ArchiveFixture.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class NativeMsftool : public ::testing::Test {
protected:
    // msftool with these arguments, its output going to files of the scratch folder.
    Outcome Msftool(std::vector<std::string> args) const {
        const std::string outPath = scratch.Path("out.txt"), errPath = scratch.Path("err.txt");
        args.insert(args.begin(), MSFTOOL_PATH);
        ChildProcess child([&] {
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
                return 126;
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            return 127;
        });
        Outcome run;
        run.exitCode = child.Wait();
        run.out = ReadAll(outPath);
        run.err = ReadAll(errPath);
        return run;
    }

    ScratchFolder scratch;
};

TEST_F(NativeMsftool, AFifoADeviceOrAFolderIsNoSessionFileAndIsLeftAsItWas) {
    const struct {
        const char* name;
        void (*make)(const std::string& path);
        const char* reason;
        std::filesystem::file_type type;
    } cases[] = {
        {"fifo.msf", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
         "not a regular file: a FIFO", std::filesystem::file_type::fifo},
        {"device.msf", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); },
         "not a regular file: a device", std::filesystem::file_type::character},
        {"folder.msf", [](const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(path)); },
         "it is a folder", std::filesystem::file_type::directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.Path(c.name);
        c.make(path);
        const Outcome verify = Msftool({"verify", path});
        EXPECT_EQ(verify.exitCode, 1);
        EXPECT_EQ(verify.err, "msftool: " + path + ": cannot open: " + c.reason + "\n");
        // A symbolic link is replaced as a file would be; what it names is not touched.
        if (!std::filesystem::is_symlink(path)) {
            const Outcome create = Msftool({"create", path, "--capacity-blocks", "1000"});
            EXPECT_EQ(create.exitCode, 1);
            EXPECT_EQ(create.err, "msftool: " + path + ": " + c.reason + "\n");
        }
        EXPECT_EQ(std::filesystem::status(path).type(), c.type);
    }
}

TEST_F(NativeMsftool, AFifoInTheArchiveFolderIsNamedAsNotReadAndTheCardIsArchived) {
    const std::string card = scratch.Path("card.msf"), folder = scratch.Path("archive");
    const std::string fifo = msf::JoinPath(folder, "fifo.msf");
    BuildCard(card, DemoCardDescription());
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const Outcome archive = Msftool({"archive", card, folder});
    EXPECT_EQ(archive.exitCode, 0);
    EXPECT_EQ(archive.err, "msftool: damaged or unreadable archive file: " + fifo + ": not a regular file: a FIFO\n");
    EXPECT_EQ(archive.out.rfind("21 sessions archived, 0 already were\nmade ", 0), 0u) << archive.out;
}

}  // namespace
