// Emptying where the system fails or cannot tell: the session manager in-process over
// session files held in memory, whose opens, identity and writes the test decides.
#include "sessionstore/com/SessionMgr.h"
#include "sessionstore/msf/MemoryBlockFile.h"
#include "tests/support/StoreFixture.h"

#include <map>

namespace {

// The same constant serves twice: as UTF-8 it is the key into m_disk, as ANSI it is the argument
// of the COM calls. The descriptions compared below quote it letter for letter, lower-case drive
// included. The opener that SetUp hands to the store looks paths up in the map, so the test needs
// no drive E:.
constexpr wchar_t kPath[] = L"e:\\Flash.msf";

// What goes wrong from the moment it is set.
struct Faults {
    // An empty text means no fault. The text set here comes back as the open's reason, and the
    // store's description is expected to end with it.
    std::string readWriteRefusal;      // when set, why opening for writing fails
    // Concerns opens for other than ReadWrite access. It separates the read before emptying from a
    // reopening after it.
    std::string reopenRefusal;         // when set, why opening fails once a writable open succeeded
    bool identityUnknown = false;      // the system cannot tell which file a handle reaches
    bool writesFail = false;
    bool flushesFail = false;          // writes land, but flushing reports a failure
};

// A file over an image, failing as the faults say.
class ImageFile : public msf::BlockFile {
public:
    // The faults are kept by reference, so a fault set after the store has opened a file also
    // strikes the file it already holds.
    ImageFile(std::vector<unsigned char>& image, const Faults& faults) : m_image(image), m_faults(faults) {}
    bool Read(std::uint64_t offset, void* data, std::size_t size) override { return m_image.Read(offset, data, size); }
    bool Write(std::uint64_t offset, const void* data, std::size_t size) override {
        // The fault is tested first: a failing write does not reach the image, so its bytes stay
        // comparable with a copy taken before.
        return !m_faults.writesFail && m_image.Write(offset, data, size);
    }
    // Failing writes fail the flush too. With flushesFail alone, Write has already changed the
    // image by the time this answers false.
    bool Flush() override { return !m_faults.writesFail && !m_faults.flushesFail; }
    std::optional<std::uint64_t> Size(std::string* pError) override { return m_image.Size(pError); }
    bool Resize(std::uint64_t size, std::string* pError) override {
        return !m_faults.writesFail && m_image.Resize(size, pError);
    }
    std::optional<msf::FileIdentity> Identity() override {
        return m_faults.identityUnknown ? std::nullopt : m_image.Identity();
    }

private:
    msf::MemoryBlockFile m_image;
    const Faults& m_faults;
};

// The sample sessions in a file of 1024 blocks.
std::vector<unsigned char> SampleImage() {
    auto file = std::make_unique<msf::MemoryBlockFile>();
    // Taken before the file is moved into the session file. Moving the unique_ptr leaves the
    // object where it is, so the reference stays good for as long as sessionFile owns it.
    std::vector<unsigned char>& bytes = file->bytes;
    msf::SessionFile::Create(*file, 1024, 45000.25);
    msf::SessionFile sessionFile = msf::SessionFile::Open(std::move(file));
    for (const msf::NewSession& session : SampleSessions())
        sessionFile.Append(session);
    // Returns a copy, made before sessionFile and the bytes it owns are destroyed.
    return bytes;
}

// SetUp puts the sample image on m_disk and opens it through a store built around Open(). A test
// then sets faults, asks for the emptying, and compares what the store answers with what the image
// holds.
class EmptyFaults : public ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it has to be checked for
        // here.
        if (HasFatalFailure())
            return;
        m_disk[Utf8(kPath)] = SampleImage();
        // Attach takes the pointer over without adding a reference. The lambda captures this
        // fixture, so the store must not open files after the fixture is gone.
        m_store.Attach(new sessionstore::SessionMgr(
            [this](const std::string& path, msf::Access access, std::string* pError) { return Open(path, access, pError); }));
        m_store->OpenSessionFile(Ansi(kPath).c_str());
    }
    void TearDown() override {
        // m_disk is declared after m_store and would be destroyed before it. Releasing the store
        // here lets go of it while the images its files work on still exist.
        m_store.Release();
        ComTest::TearDown();
    }

    std::unique_ptr<msf::BlockFile> Open(const std::string& path, msf::Access access, std::string* pError) {
        // The last branch makes a new string, so the whole conditional yields a temporary, whose
        // life the const reference extends to the end of the function.
        const std::string& refusal = access == msf::Access::ReadWrite ? faults.readWriteRefusal
                                     : m_openedForWriting            ? faults.reopenRefusal
                                                                     : std::string();
        const auto image = m_disk.find(path);
        // A refusal goes before the lookup, so its text is reported whether or not the path is on
        // the disk.
        if (!refusal.empty() || image == m_disk.end()) {
            *pError = refusal.empty() ? "The system cannot find the file specified" : refusal;
            return nullptr;
        }
        // Set by a writable open that succeeded and not reset afterwards; a refused one returns
        // above and leaves it as it was.
        m_openedForWriting = m_openedForWriting || access == msf::Access::ReadWrite;
        return std::make_unique<ImageFile>(image->second, faults);
    }
    // The live bytes, not a copy: tests that compare before and after take their own copy first.
    std::vector<unsigned char>& image() { return m_disk[Utf8(kPath)]; }
    Refused EmptyRefusal() {
        return RefusalOf([&] { m_store->InitSessionFile(Ansi(kPath).c_str(), SMF_EMPTY_OPEN_FILE); });
    }

    Faults faults;
    ISessionMgrPtr m_store;

private:
    std::map<std::string, std::vector<unsigned char>> m_disk;
    bool m_openedForWriting = false;
};

TEST_F(EmptyFaults, AnEmptyThatCommittedSucceedsThoughThePathNoLongerOpens) {
    // The writable open during the emptying still succeeds and sets m_openedForWriting; from then
    // on a read-only open of the path is refused with this text.
    faults.reopenRefusal = "The device is not ready";
    // The raw_ form returns the HRESULT where the plain wrapper would throw, so S_OK itself can be
    // checked.
    const HRESULT hr = m_store->raw_InitSessionFile(CBStr(Ansi(kPath).c_str()), SMF_EMPTY_OPEN_FILE);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(m_store->GetSessionCount(), 0);
    EXPECT_EQ(m_store->GetFileInfo().CapacityBlocks, 1024u);
    // Reads the image directly, past the store, so a store that merely answered zero would not
    // pass.
    EXPECT_EQ(msf::SessionFile::Open(std::make_unique<msf::MemoryBlockFile>(image())).SessionCount(), 0u);
}

// The card holds the emptied file: that is what the store answers and keeps open.
TEST_F(EmptyFaults, AnEmptyOnTheCardThoughItsFlushFailedSucceedsWithTheEmptiedFileOpen) {
    faults.flushesFail = true;
    const HRESULT hr = m_store->raw_InitSessionFile(CBStr(Ansi(kPath).c_str()), SMF_EMPTY_OPEN_FILE);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(msf::SessionFile::Open(std::make_unique<msf::MemoryBlockFile>(image())).SessionCount(), 0u);
    EXPECT_EQ(m_store->GetSessionCount(), 0);
    EXPECT_EQ(m_store->GetFileInfo().EndBlock, msf::kFirstSessionBlock);
}

TEST_F(EmptyFaults, AFileWhoseIdentityTheSystemCannotTellIsNotEmptiedAndIsClosed) {
    faults.identityUnknown = true;
    const std::vector<unsigned char> before = image();
    const Refused refused = EmptyRefusal();
    EXPECT_EQ(refused.hr, SS_E_FILE_CHANGED);
    EXPECT_EQ(refused.description, "Cannot empty e:\\Flash.msf: the system cannot tell whether the file there is "
                                   "still the session file that was opened; nothing was changed.");
    EXPECT_EQ(image(), before);
    EXPECT_EQ(RefusalOf([&] { m_store->GetSessionCount(); }).hr, SS_E_NO_FILE);
}

// The file stays open when it is still the one read; one changed since is closed.
TEST_F(EmptyFaults, AnEmptyThatFailsSaysWhyAndKeepsTheFileOpenAsItWas) {
    struct Case {
        const char* name;
        Faults faults;
        bool changedSinceRead;
        std::string reason;
    };
    const Case cases[] = {
        {"no writing allowed", Faults{.readWriteRefusal = "Access denied"}, false, "Access denied"},
        {"writes fail", Faults{.writesFail = true}, false, "cannot write the header"},
        {"no writing allowed to a file changed since", Faults{.readWriteRefusal = "Access denied"}, true,
         "Access denied"},
    };
    // The case with a changed file has to stay last: its Append leaves four sessions on the image,
    // while the other cases expect three after the refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens afresh before any fault is set, so the store has read the image as it stands at
        // the start of the case.
        m_store->OpenSessionFile(Ansi(kPath).c_str());
        if (c.changedSinceRead)
            msf::SessionFile::Open(std::make_unique<msf::MemoryBlockFile>(image())).Append(SampleSessions()[1]);
        faults = c.faults;
        // Copied after the Append, so the comparison below is with the changed file and not with
        // the one the store read.
        const std::vector<unsigned char> before = image();
        const Refused refused = EmptyRefusal();
        // Cleared before the checks, so that neither they nor the next case's opening run into the
        // fault.
        faults = Faults{};
        EXPECT_EQ(refused.hr, SS_E_CANNOT_WRITE);
        EXPECT_EQ(refused.description, "Cannot empty e:\\Flash.msf: " + c.reason + ".");
        EXPECT_EQ(image(), before);
        if (c.changedSinceRead) {
            EXPECT_EQ(RefusalOf([&] { m_store->GetSessionCount(); }).hr, SS_E_NO_FILE);
        } else {
            EXPECT_EQ(m_store->GetSessionCount(), 3);
        }
    }
}

}  // namespace
