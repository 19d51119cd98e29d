// I/O faults at every call that opening, appending, emptying and creating make through
// the block-file seam, once and for ever: each is an Error that names what failed, and
// what the file opens as afterwards is what it was before or what the operation makes,
// never anything else.
#include "sessionstore/msf/MemoryBlockFile.h"
#include "tests/sessionstore/FaultyBlockFile.h"
#include "tests/sessionstore/SessionImages.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

using namespace msf;

namespace {

// What a file opens as (Content), or that it is refused, or that there is no file.
constexpr char kRefused[] = "refused";
constexpr char kNoFile[] = "no file";

std::string ContentsOf(const std::vector<unsigned char>& image) { return ContentOf(image).value_or(kRefused); }

// Whether an Error's message names the call that failed, and the system's reason where
// the call gives one.
bool NamesTheFault(const std::string& message, SeamCall call) {
    const auto has = [&](const std::string& part) { return message.find(part) != std::string::npos; };
    switch (call) {
    case SeamCall::Read: return has("cannot read");
    case SeamCall::Write:
    case SeamCall::Flush: return has("cannot write");
    case SeamCall::Size: return has("cannot read the file's size: ") && has(kInjectedReason);
    case SeamCall::Resize: return has("cannot reserve ") && has(kInjectedReason);
    }
    return false;
}

std::set<std::string> OldOrNew(const std::string& before, const std::string& after) { return {before, after}; }
std::set<std::string> Unchanged(const std::string& before, const std::string&) { return {before}; }
std::set<std::string> NothingOrNew(const std::string&, const std::string& after) { return {kRefused, after}; }
std::set<std::string> NoFile(const std::string&, const std::string&) { return {kNoFile}; }

// One operation on a file that start makes anew (and opens, when the operation needs it
// open); what the file may open as after the operation failed, from what it opened as
// before and after the operation succeeded.
struct Operation {
    const char* name;
    std::function<void()> start;
    std::function<void()> run;
    std::function<void()> retry;  // again on the same object; null when there is none
    std::function<std::string()> contents;
    std::set<std::string> (*allowedAfterFailure)(const std::string& before, const std::string& after);
};

// The operations over an image in memory, and CreateSessionFile replacing a real file,
// every call of theirs through the seam counted and failed by one plan.
class FaultScene {
public:
    FaultScene() : m_path(m_folder.Path("Flash.msf")) {}
    FaultScene(const FaultScene&) = delete;
    FaultScene& operator=(const FaultScene&) = delete;

    std::vector<Operation> Operations() {
        const auto image = [this] { return ContentsOf(m_image); };
        return {
            {"open", [this] { m_image = TwoSessionImage(); }, [this] { SessionFile::Open(Faulty()); }, nullptr, image,
             Unchanged},
            {"append", [this] { OpenForWriting(TwoSessionImage()); }, [this] { m_file->Append(MakeSession(3)); },
             [this] { m_file->Append(MakeSession(3)); }, image, OldOrNew},
            {"empty", [this] { OpenForWriting(TwoSessionImage()); }, [this] { m_file->Empty(); },
             [this] { m_file->Empty(); }, image, OldOrNew},
            {"create", [this] { m_image.clear(); }, [this] { SessionFile::Create(*Faulty(), kCapacity, kCreatedDate); },
             nullptr, image, NothingOrNew},
            {"CreateSessionFile replacing a file", [this] { WriteOldFile(); },
             [this] {
                 CreateSessionFile(m_path, kCapacity, kCreatedDate,
                                   [this](const std::string& path, Access access, std::string* pError) {
                                       std::unique_ptr<BlockFile> file = OpenBlockFile(path, access, pError);
                                       return file ? std::make_unique<FaultyBlockFile>(std::move(file), plan) : nullptr;
                                   });
             },
             nullptr, [this] { return FileContents(); }, NoFile},
        };
    }

    FaultPlan plan;

private:
    std::unique_ptr<BlockFile> Faulty() {
        return std::make_unique<FaultyBlockFile>(std::make_unique<MemoryBlockFile>(m_image), plan);
    }
    void OpenForWriting(std::vector<unsigned char> image) {
        m_file.reset();
        m_image = std::move(image);
        m_file.emplace(SessionFile::Open(Faulty()));
    }
    void WriteOldFile() {
        std::filesystem::remove(m_path);
        CreateSessionFile(m_path, 1024, 45000.0);
        std::string reason;
        SessionFile::Open(OpenBlockFile(m_path, Access::ReadWrite, &reason)).Append(MakeSession(1));
    }
    std::string FileContents() {
        std::string reason;
        std::unique_ptr<BlockFile> file = OpenBlockFile(m_path, Access::Read, &reason);
        if (!file)
            return kNoFile;
        try {
            return Content(SessionFile::Open(std::move(file)));
        } catch (const Error&) {
            return kRefused;
        }
    }

    ScratchFolder m_folder;  // goes last, after the file open in it
    std::string m_path;
    std::vector<unsigned char> m_image;
    std::optional<SessionFile> m_file;
};

TEST(SessionFileFaults, EveryFailedCallIsAnErrorNamingItAndLeavesTheFileAsBeforeOrAfter) {
    FaultScene scene;
    for (const Operation& op : scene.Operations()) {
        SCOPED_TRACE(op.name);
        // A fresh file, whose making fails nothing and is not counted.
        const auto start = [&] {
            scene.plan = FaultPlan{};
            op.start();
            scene.plan = FaultPlan{};
        };
        start();
        const std::string before = op.contents();
        op.run();
        const long calls = scene.plan.calls;
        const std::string after = op.contents();
        ASSERT_GT(calls, 0);
        ASSERT_NE(after, kRefused);
        for (const bool forever : {false, true}) {
            for (long n = 0; n < calls; ++n) {
                SCOPED_TRACE(std::string(forever ? "for ever" : "once") + " from call " + std::to_string(n));
                start();
                scene.plan = FaultPlan{n, forever};
                try {
                    op.run();
                    // A commit whose last flush failed once its header had landed reads the
                    // file back and reports what it holds: the change, made.
                    EXPECT_TRUE(op.retry) << "succeeded";
                    EXPECT_EQ(op.contents(), after);
                    continue;
                } catch (const Error& e) {
                    ASSERT_FALSE(scene.plan.failed.empty());
                    EXPECT_TRUE(NamesTheFault(e.what(), scene.plan.failed.front())) << e.what();
                }
                EXPECT_EQ(op.allowedAfterFailure(before, after).count(op.contents()), 1u) << op.contents();
                if (!op.retry)
                    continue;
                // The same object again: after a passing fault it succeeds; a lasting one fails
                // it again and still leaves the old or the new file.
                if (forever) {
                    EXPECT_THROW(op.retry(), Error);
                    EXPECT_EQ(OldOrNew(before, after).count(op.contents()), 1u) << op.contents();
                } else {
                    EXPECT_NO_THROW(op.retry());
                    EXPECT_EQ(op.contents(), after);
                }
            }
        }
    }
}

}  // namespace
