// Commits and creation under a card's write cache (WriteCache.h). Cut after any call, on a
// card that keeps the order of flushes or one that ignores them, every image opens as
// the state before the change or the state after it: never as anything else, and never
// refused when the state before was a session file. On a card that keeps the order of
// flushes the image is also the new state as soon as the header that commits it is
// whole on the card (what readers without the fall-back to the previous generation rely
// on), and once the change has returned.
//
// Each of these changes to the writer makes these tests fail; each was made once to see
// it: a flush removed (a commit's after its record or after its header, or either of
// Create's), the header written before the record, the header written into the current
// slot, Create writing slot 0 alone, and opening without the fall-back or without
// checking the record that the header commits.
#include "sessionstore/msf/MemoryBlockFile.h"
#include "tests/sessionstore/SessionImages.h"
#include "tests/sessionstore/WriteCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace msf;
using writecache::Call;
using writecache::Flushes;

namespace {

struct Change {
    std::string name;
    writecache::Card before;
    std::function<void(std::unique_ptr<BlockFile>)> run;
    bool creates = false;  // the state before is no file, or the file replaced
};

writecache::Card CardOf(std::vector<unsigned char> bytes) {
    writecache::Card card;
    card.size = bytes.size();
    card.blocks = std::move(bytes);
    return card;
}

Change Committing(std::string name, std::vector<unsigned char> before, std::function<void(SessionFile&)> commit) {
    return {std::move(name), CardOf(std::move(before)), [commit](std::unique_ptr<BlockFile> file) {
                SessionFile sf = SessionFile::Open(std::move(file));
                commit(sf);
            }};
}

// The header that commits a change: its last write into the header area.
std::size_t CommitCall(const std::vector<Call>& log) {
    std::size_t found = log.size();
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (log[i].kind == Call::Write && log[i].offset < std::uint64_t{kFirstSessionBlock} * kBlockSize)
            found = i;
    }
    return found;
}

bool Holds(const std::vector<unsigned char>& file, const Call& write) {
    return file.size() >= write.offset + write.data.size() &&
           std::equal(write.data.begin(), write.data.end(), file.begin() + static_cast<std::ptrdiff_t>(write.offset));
}

std::string Shown(const std::optional<std::string>& state) { return state ? *state : "refused"; }

// Runs the change once whole, then checks every image a cut after each of its calls can
// leave; the first image that breaks a rule is reported, for each kind of card.
void ExpectAtomic(const Change& change, std::vector<Flushes> cards = {Flushes::Kept, Flushes::Ignored}) {
    SCOPED_TRACE(change.name);
    writecache::Card after = change.before;
    std::vector<Call> log;
    change.run(std::make_unique<writecache::RecordingFile>(after, log));
    const std::optional<std::string> newState = ContentOf(after.FileBytes());
    ASSERT_TRUE(newState) << "the change leaves no file that opens";
    if (change.creates) {
        // Whatever the blocks held, the new file is the one made on blocks that read zeros.
        writecache::Card blank;
        std::vector<Call> blankLog;
        change.run(std::make_unique<writecache::RecordingFile>(blank, blankLog));
        ASSERT_EQ(newState, ContentOf(blank.FileBytes()));
    }
    std::vector<std::optional<std::string>> oldStates = {ContentOf(change.before.FileBytes())};
    if (change.creates)
        oldStates.push_back(ContentOf(change.before.blocks));
    else
        ASSERT_TRUE(oldStates[0]);
    ASSERT_EQ(std::count(oldStates.begin(), oldStates.end(), newState), 0) << "the change changes nothing";
    const std::size_t commit = CommitCall(log);
    ASSERT_LT(commit, log.size()) << "the change writes no header";

    for (const Flushes flushes : cards) {
        const bool kept = flushes == Flushes::Kept;
        for (std::size_t cut = 0; cut <= log.size(); ++cut) {
            std::string broken;
            writecache::ForEachImageAfterCut(change.before, log, cut, flushes, [&](const std::vector<unsigned char>& file) {
                if (!broken.empty())
                    return;
                const std::optional<std::string> state = ContentOf(file);
                if (state == newState)
                    return;
                if (std::count(oldStates.begin(), oldStates.end(), state) == 0)
                    broken = "neither the state before nor the one after";
                else if (kept && cut == log.size())
                    broken = "the state before, after the change returned";
                else if (kept && commit < cut && Holds(file, log[commit]))
                    broken = "the state before, with the new header on the card";
                else
                    return;
                broken += ": " + Shown(state);
            });
            EXPECT_TRUE(broken.empty()) << "cut after " << cut << " of " << log.size() << " calls, flushes "
                                        << (kept ? "kept" : "ignored") << ": " << broken;
            if (!broken.empty())
                break;
        }
    }
}

// A session whose record takes two blocks, so that a cut can tear it between them.
NewSession TwoBlockSession() {
    NewSession s = MakeSession(3);
    s.properties.push_back(Property::Text(4200, 0, std::string(700, 'n')));
    return s;
}

}  // namespace

TEST(SessionFile, AppendingCommitsAtomicallyWhereverTheWritesAreCut) {
    ExpectAtomic(Committing("a record of one block", TwoSessionImage(), [](SessionFile& sf) { sf.Append(MakeSession(3)); }));
    ExpectAtomic(Committing("a record of two blocks", TwoSessionImage(), [](SessionFile& sf) { sf.Append(TwoBlockSession()); }));
    // Sessions of a record alone: every block of a copy is a sector the cache may hold back.
    ExpectAtomic(Committing("copies of another file's sessions", TwoSessionImage(), [](SessionFile& sf) {
        SessionFile source = OpenImage(EmptyImage());
        for (int n : {5, 6}) {
            NewSession s = MakeSession(n);
            s.endBlock = source.header().endBlock + 1;
            source.Append(s);
        }
        sf.AppendCopies(source, {1, 0}, [](std::uint64_t) {});
    }));
}

TEST(SessionFile, EmptyingCommitsAtomicallyWhereverTheWritesAreCut) {
    ExpectAtomic(Committing("two sessions", TwoSessionImage(), [](SessionFile& sf) { sf.Empty(); }));
}

// The new record goes where the first deleted session's lies, and ends where it ended: a
// header on the card before its record would count the deleted one.
TEST(SessionFile, AppendAfterEmptyingCommitsAtomically) {
    const std::uint32_t deletedEnd = OpenImage(TwoSessionImage()).session(0).endBlock;
    ExpectAtomic(Committing("emptied file", EmptiedImage(), [deletedEnd](SessionFile& sf) {
        NewSession s = MakeSession(5);
        s.endBlock = deletedEnd;
        sf.Append(s);
    }));
}

// Before the creation's own header is on the card the file may open as nothing, or as
// the file it replaced when the new one lies on that file's blocks.
TEST(SessionFile, ACreationCutAnywhereLeavesNoFileTheReplacedOneOrTheNewOne) {
    const auto create = [](std::unique_ptr<BlockFile> file) { SessionFile::Create(*file, kCapacity + 1000, 46001.0); };
    writecache::Card reused;
    reused.blocks = TwoSessionImage();
    // Creation relies on the order of flushes: on a card that ignores them, a cut can leave
    // slot 0 written and slot 1 still the replaced file's.
    ExpectAtomic({"on blocks that read zeros", {}, create, true}, {Flushes::Kept});
    ExpectAtomic({"on the blocks of a file of two sessions", reused, create, true}, {Flushes::Kept});
}

namespace {

// A file over an image whose call number `failing` (writes and flushes counted) reports
// a failure though it did its work. When told, the card is gone from then on, every call
// failing, until it is back.
class FailingFile : public BlockFile {
public:
    FailingFile(std::vector<unsigned char>& image, int failing, bool goneAfter = false)
        : m_image(image), m_failing(failing), m_goneAfter(goneAfter) {}
    bool Read(std::uint64_t o, void* d, std::size_t n) override { return !m_gone && m_image.Read(o, d, n); }
    bool Write(std::uint64_t o, const void* d, std::size_t n) override {
        return !m_gone && m_image.Write(o, d, n) && Counted();
    }
    bool Flush() override { return !m_gone && Counted(); }
    std::optional<std::uint64_t> Size(std::string* pError) override {
        if (!m_gone)
            return m_image.Size(pError);
        if (pError)
            *pError = "the card is gone";
        return std::nullopt;
    }
    bool Resize(std::uint64_t size, std::string* pError) override { return !m_gone && m_image.Resize(size, pError); }
    std::optional<FileIdentity> Identity() override { return m_image.Identity(); }
    void Back() { m_gone = false; }

private:
    bool Counted() {
        if (m_calls++ != m_failing)
            return true;
        m_gone = m_goneAfter;
        return false;
    }
    MemoryBlockFile m_image;
    int m_calls = 0;
    int m_failing;
    bool m_goneAfter;
    bool m_gone = false;
};

struct Commit {
    const char* name;
    std::vector<unsigned char> before;
    std::function<void(SessionFile&)> change;
};

std::vector<Commit> Commits() {
    return {{"append", TwoSessionImage(), [](SessionFile& sf) { sf.Append(MakeSession(3)); }},
            {"empty", TwoSessionImage(), [](SessionFile& sf) { sf.Empty(); }},
            {"append after emptying", EmptiedImage(), [](SessionFile& sf) { sf.Append(MakeSession(3)); }}};
}

// A commit's writes and flushes, in order.
std::vector<Call> CallsOf(const Commit& commit) {
    writecache::Card card = CardOf(commit.before);
    std::vector<Call> log;
    SessionFile sf = SessionFile::Open(std::make_unique<writecache::RecordingFile>(card, log));
    commit.change(sf);
    std::erase_if(log, [](const Call& c) { return c.kind == Call::Resize; });
    return log;
}

}  // namespace

// Success when the change is on the card, a failure when it is not; either way the
// object holds what the file opens as, so that a retried append lands after it and
// rewrites no record a header counts.
TEST(SessionFile, AWriteOrFlushThatFailsAfterItLandedLeavesTheSessionsAsTheFileHoldsThem) {
    for (const Commit& commit : Commits()) {
        const std::string oldState = Content(OpenImage(commit.before));
        const int calls = static_cast<int>(CallsOf(commit).size());
        for (int failing = 0; failing < calls; ++failing) {
            SCOPED_TRACE(std::string(commit.name) + ", call " + std::to_string(failing) + " fails");
            std::vector<unsigned char> image = commit.before;
            SessionFile sf = SessionFile::Open(std::make_unique<FailingFile>(image, failing));
            bool failed = false;
            try {
                commit.change(sf);
            } catch (const Error&) {
                failed = true;
            }
            const std::string onCard = Content(OpenImage(image));
            EXPECT_EQ(Content(sf), onCard);
            EXPECT_EQ(failed, onCard == oldState);

            std::vector<unsigned char> expected = image;
            SessionFile::Open(std::make_unique<MemoryBlockFile>(expected)).Append(MakeSession(9));
            sf.Append(MakeSession(9));
            EXPECT_EQ(Content(OpenImage(image)), Content(OpenImage(expected)));
            EXPECT_EQ(Content(sf), Content(OpenImage(image)));
        }
    }
}

// The card went away as the header was written and came back: what the object holds
// may be a commit behind the file, and a change placed by it could overwrite a record
// that the header on the card counts.
TEST(SessionFile, AFileThatCouldNotBeReadBackAfterAFailedCommitTakesNoMoreChanges) {
    for (const Commit& commit : Commits()) {
        const std::vector<Call> calls = CallsOf(commit);
        for (int failing = static_cast<int>(CommitCall(calls)); failing < static_cast<int>(calls.size()); ++failing) {
            SCOPED_TRACE(std::string(commit.name) + ", card gone at call " + std::to_string(failing));
            std::vector<unsigned char> image = commit.before;
            auto file = std::make_unique<FailingFile>(image, failing, true);
            FailingFile& card = *file;
            SessionFile sf = SessionFile::Open(std::move(file));
            EXPECT_THROW(commit.change(sf), Error);
            card.Back();
            const std::vector<unsigned char> leftAs = image;
            EXPECT_THROW(sf.Append(MakeSession(9)), Error);
            EXPECT_THROW(sf.Empty(), Error);
            EXPECT_EQ(image, leftAs);
        }
    }
}
