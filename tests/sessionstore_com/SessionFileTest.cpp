// Opening, closing, refusing, creating and emptying session files.
#include "tests/support/StoreFixture.h"

#include <functional>
#include <optional>
#include <random>

namespace {

// SetUp writes the sample file but opens nothing, so each test decides what is open and selected
// when its step begins. Most tests then look from two sides: at what the store answers, and at the
// bytes or header read from the disk apart from the store.
class ComSessionFile : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (HasFatalFailure())
            return;
        m_path = Path(L"Flash.msf");
        WriteSessionFile(m_path, SampleSessions());
    }

    // Both helpers go through the wrappers, which throw _com_error on failure. A step expected to
    // fail is therefore run inside RefusalOf, and an unexpected failure ends the test.
    void Open(const std::wstring& path) { store().OpenSessionFile(Ansi(path).c_str()); }
    void Init(const std::wstring& path, long mode) { store().InitSessionFile(Ansi(path).c_str(), mode); }
    // The probe for an open file: with nothing open, the count is refused with SS_E_NO_FILE.
    Refused CountRefusal() {
        return RefusalOf([&] { store().GetSessionCount(); });
    }

    std::wstring m_path;  // three sessions in 1024 blocks
};

TEST_F(ComSessionFile, AnEmptyPathClosesTheFileAndSucceedsWithNothingOpen) {
    // Closing is tried with nothing opened yet, with a file open and a session selected, and again
    // right after a close.
    store().OpenSessionFile("");
    Open(m_path);
    store().SelectSession(0);
    store().OpenSessionFile("");
    EXPECT_EQ(CountRefusal().hr, SS_E_NO_FILE);
    store().OpenSessionFile("");
    EXPECT_EQ(CountRefusal().hr, SS_E_NO_FILE);
}

TEST_F(ComSessionFile, OpeningAnotherFileReplacesTheOpenOneWithNoSessionSelected) {
    const std::wstring other = Path(L"Other.msf");
    WriteSessionFile(other, {SampleSessions()[1]}, 64);
    Open(m_path);
    // Session 2 does not exist in the other file, which holds one session, so a selection carried
    // over would point past its end.
    store().SelectSession(2);
    Open(other);
    EXPECT_EQ(store().GetSessionCount(), 1);
    EXPECT_EQ(store().GetFileInfo().CapacityBlocks, 64u);
    EXPECT_EQ(RefusalOf([&] { store().GetDeviceType(); }).hr, SS_E_NO_SESSION);
}

TEST_F(ComSessionFile, OpeningAndReadingLeaveTheFileUnchanged) {
    const std::vector<unsigned char> before = ReadBytes(m_path);
    Open(m_path);
    for (long i = 0; i < store().GetSessionCount(); ++i) {
        store().SelectSession(i);
        store().GetSessionInfo();
        // The first missing value skips the remaining reads of that session and the loop goes on
        // with the next one.
        try {
            store().GetDeviceType();
            store().GetDeviceSerial();
            store().GetSessionDate();
        } catch (const _com_error&) {
            // the third session lacks some values
        }
    }
    // Compared here while the store holds the file, and again below after a reopening and a close,
    // so a write made on closing would show as well.
    EXPECT_EQ(ReadBytes(m_path), before);  // while it is open
    Open(m_path);
    store().OpenSessionFile("");
    EXPECT_EQ(ReadBytes(m_path), before);
}

TEST_F(ComSessionFile, ADamagedOrForeignFileIsRefusedWithItsReasonAndLeavesNoFileOpen) {
    const std::vector<unsigned char> good = ReadBytes(m_path);
    std::vector<unsigned char> noise(8192);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (unsigned char& b : noise)
        b = static_cast<unsigned char>(random());
    // Both header slots spoilt: the second blanked, a byte of the first changed.
    std::vector<unsigned char> badChecksum = good;
    // Bytes 512 to 1023 are the second slot. The first keeps all but one bit of byte 24; flipping
    // a bit changes the byte whatever its value was.
    std::fill(badChecksum.begin() + 512, badChecksum.begin() + 1024, 0);
    badChecksum[24] ^= 0x01;

    struct Case {
        const wchar_t* name;
        std::function<void(const std::wstring&)> make;
        HRESULT hr;
        std::string reason;
    };
    // Makes a step that writes the given content. The lambda keeps its own copy, so the case does
    // not depend on the vector it was built from.
    const auto bytes = [](std::vector<unsigned char> content) {
        return [content](const std::wstring& path) { WriteBytes(path, content); };
    };
    // Sizes are chosen against the layout: 1000 bytes end inside the second 512-byte header slot,
    // while 300 blocks, 153600 bytes, hold the whole header but not the 1024 blocks it promises.
    const Case cases[] = {
        {L"empty.msf", bytes({}), SS_E_BAD_FILE, "the file is empty"},
        {L"noise.msf", bytes(noise), SS_E_BAD_FILE, "not a session file"},
        {L"short.msf", bytes({good.begin(), good.begin() + 1000}), SS_E_BAD_FILE, "shorter than a session file's header"},
        {L"checksum.msf", bytes(badChecksum), SS_E_BAD_FILE, "header checksum mismatch"},
        {L"cut.msf", bytes({good.begin(), good.begin() + 300 * 512}), SS_E_BAD_FILE,
         "shorter than its capacity of 1024 blocks"},
        {L"folder.msf", [](const std::wstring& path) { ::CreateDirectoryW(path.c_str(), nullptr); }, SS_E_CANNOT_OPEN,
         "it is a folder"},
        {L"missing.msf", [](const std::wstring&) {}, SS_E_CANNOT_OPEN, ""},
    };
    for (const Case& c : cases) {
        const std::wstring path = Path(c.name);
        SCOPED_TRACE(Ansi(path));
        c.make(path);
        // For a missing path GetFileAttributesW returns a value with all bits set, the directory
        // bit among them, so a missing file and a folder both come out as not a file and their
        // bytes are not read.
        const bool isFile = (::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY) == 0 && Exists(path);
        const std::vector<unsigned char> before = isFile ? ReadBytes(path) : std::vector<unsigned char>();
        // A good file is opened first, so that the refusal has something to close: the failed open
        // must not leave the previous file showing.
        Open(m_path);
        const Refused refused = RefusalOf([&] { Open(path); });
        EXPECT_EQ(refused.hr, c.hr);
        // rfind with position 0 finds the text only at the very start, so this checks the prefix;
        // the reason is looked for separately.
        EXPECT_EQ(refused.description.rfind("Cannot open " + Ansi(path) + ": ", 0), 0u) << refused.description;
        EXPECT_TRUE(Contains(refused.description, c.reason)) << refused.description;
        EXPECT_EQ(CountRefusal().hr, SS_E_NO_FILE) << "the previous file is still open";
        if (isFile) {
            EXPECT_EQ(ReadBytes(path), before);
        }
    }
}

TEST_F(ComSessionFile, PathsBeyondAsciiOpenEmptyAndCreate) {
    const std::wstring folder = Path(L"Caf\u00e9 \u0416\u0443\u0440\u043d\u0430\u043b\\");
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring existing = folder + L"\u00c5r \u65e5.msf";
    WriteSessionFile(existing, SampleSessions());
    // A BSTR carries the UTF-16 path unchanged, whereas Open() and Init() pass narrow strings,
    // which need not be able to hold these letters. The calls below therefore use the raw_ forms
    // and check the HRESULT themselves.
    BSTR path = ::SysAllocString(existing.c_str());
    EXPECT_EQ(store().raw_OpenSessionFile(path), S_OK);
    EXPECT_EQ(store().GetSessionCount(), 3);
    EXPECT_EQ(store().raw_InitSessionFile(path, SMF_EMPTY_OPEN_FILE), S_OK);
    EXPECT_EQ(store().GetSessionCount(), 0);
    ::SysFreeString(path);

    // Set after the emptying, which keeps a file's own capacity; it counts for the creation that
    // follows.
    CapacitySetting capacity(32);
    const std::wstring created = folder + L"\u0416.msf";
    path = ::SysAllocString(created.c_str());
    EXPECT_EQ(store().raw_InitSessionFile(path, SMF_CREATE_FILE), S_OK);
    ::SysFreeString(path);
    EXPECT_EQ(ReadSessionFile(created).header().capacityBlocks, 32u);
}

TEST_F(ComSessionFile, CreatingMakesAnEmptyFileOfTheConfiguredCapacityInPlaceOfAnyOther) {
    // Differs from the 1024 blocks of the sample file, so the size shows that m_path was replaced
    // and not just emptied.
    CapacitySetting capacity(64);
    const std::wstring fresh = Path(L"New.msf");
    const std::wstring other = Path(L"Other.msf");
    WriteSessionFile(other, SampleSessions());
    Open(other);
    store().SelectSession(1);
    // The first path has no file yet, the second has one with three sessions; both must end up the
    // same.
    for (const std::wstring& path : {fresh, m_path}) {
        SCOPED_TRACE(Ansi(path));
        Init(path, SMF_CREATE_FILE);
        EXPECT_EQ(ReadBytes(path).size(), 64u * msf::kBlockSize);
        EXPECT_EQ(ReadSessionFile(path).SessionCount(), 0u);
    }
    // The open file was another: it stays open as it was.
    EXPECT_EQ(store().GetDeviceType(), 9);
    // The device type above and this count come from the other file with session 1 still selected,
    // though two files were created in between.
    EXPECT_EQ(store().GetSessionCount(), 3);

    Open(fresh);
    EXPECT_EQ(store().GetSessionCount(), 0);
    EXPECT_EQ(store().GetFileInfo().CapacityBlocks, 64u);
    // Asked with no session selected: in a file without sessions the end lies where the first
    // session would start.
    EXPECT_EQ(store().GetSessionInfo().EndBlock, msf::kFirstSessionBlock);
}

TEST_F(ComSessionFile, CreatingTheOpenFileClosesItFirst) {
    // Unlike emptying, creating replaces the file, so its capacity goes from 1024 blocks to these
    // 48 and the store is left with nothing open.
    CapacitySetting capacity(48);
    Open(m_path);
    store().SelectSession(0);
    Init(m_path, SMF_CREATE_FILE);
    EXPECT_EQ(CountRefusal().hr, SS_E_NO_FILE);
    const msf::SessionFile file = ReadSessionFile(m_path);
    EXPECT_EQ(file.header().capacityBlocks, 48u);
    EXPECT_EQ(file.SessionCount(), 0u);
}

TEST_F(ComSessionFile, ACreationThatFailsSaysWhyAndLeavesNoFile) {
    // Four blocks are below the minimum, which is nine, as the message asks for more than 8.
    CapacitySetting capacity(4);
    const std::wstring path = Path(L"Tiny.msf");
    const Refused refused = RefusalOf([&] { Init(path, SMF_CREATE_FILE); });
    EXPECT_EQ(refused.hr, SS_E_CANNOT_WRITE);
    EXPECT_EQ(refused.description, "Cannot create " + Ansi(path) + ": a session file needs more than 8 blocks.");
    EXPECT_FALSE(Exists(path));
}

// Each case has an obstacle that can be seen beforehand. What was at the path, whether a file, a
// folder or nothing, must be the same after the refusal.
TEST_F(ComSessionFile, ACreationThatCannotSucceedIsRefusedBeforeTheFileThereGoes) {
    struct Case {
        std::wstring path;
        std::optional<DWORD> capacity;
        std::function<void(const std::wstring&)> make;
        std::string reason;
    };
    const auto nothing = [](const std::wstring&) {};
    const auto sessionFile = [](const std::wstring& path) { WriteSessionFile(path, SampleSessions()); };
    wchar_t unusedDrive = L'Q';
    // Bit 0 of GetLogicalDrives stands for A:, so Q: is bit 16. With Q: and R: in use, the search
    // stops at S:.
    while (unusedDrive < L'Z' && (::GetLogicalDrives() & (1u << (unusedDrive - L'A'))))
        ++unusedDrive;
    const std::wstring noVolume = std::wstring(1, unusedDrive) + L":\\";
    // The two capacities lie just outside or well below what is allowed: 4 is under the minimum,
    // and 3906251 blocks of 512 bytes make 2000000512 bytes, one block more than the 2000000000
    // that are accepted.
    const Case cases[] = {
        {Path(L"Missing\\Flash.msf"), 64, nothing, "the folder " + Ansi(Path(L"Missing\\")) + " does not exist"},
        {noVolume + L"Flash.msf", 64, nothing, "the folder " + Ansi(noVolume) + " does not exist"},
        {Path(L"Folder.msf"), 64, [](const std::wstring& path) { ::CreateDirectoryW(path.c_str(), nullptr); },
         "it is a folder"},
        {Path(L"ReadOnly.msf"), 64,
         [&](const std::wstring& path) {
             // Written before the attribute is set, since a read-only file cannot be opened for
             // writing. The end of each turn sets the attributes back to normal, because Windows
             // does not delete a read-only file either.
             sessionFile(path);
             ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
         },
         "the file there is read-only"},
        {Path(L"TooSmall.msf"), 4, sessionFile, "a session file needs more than 8 blocks"},
        {Path(L"TooLarge.msf"), 3906251, sessionFile, "a session file holds at most 2000000000 bytes"},
    };
    for (const Case& c : cases) {
        const std::wstring& path = c.path;
        SCOPED_TRACE(Ansi(path));
        c.make(path);
        // For a path with nothing there this is INVALID_FILE_ATTRIBUTES, so the comparison after
        // the refusal also shows that no file or folder was made.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        const bool isFile = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        const std::vector<unsigned char> before = isFile ? ReadBytes(path) : std::vector<unsigned char>();
        // Made inside the loop because each case brings its own capacity.
        const CapacitySetting capacity(c.capacity);
        const Refused refused = RefusalOf([&] { Init(path, SMF_CREATE_FILE); });
        EXPECT_EQ(refused.hr, SS_E_CANNOT_WRITE);
        EXPECT_EQ(refused.description, "Cannot create " + Ansi(path) + ": " + c.reason + ".");
        EXPECT_EQ(::GetFileAttributesW(path.c_str()), attributes);
        if (isFile) {
            EXPECT_EQ(ReadBytes(path), before);
        }
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(ComSessionFile, AFileInUseElsewhereIsNotReplaced) {
    const CapacitySetting capacity(64);
    const std::vector<unsigned char> before = ReadBytes(m_path);
    // A second store holds the file while the fixture's own store has nothing open. The refusal
    // must then come from the file being in use, not from the store's own handling of its open
    // file.
    const ISessionMgrPtr other = CreateStore();
    other->OpenSessionFile(Ansi(m_path).c_str());
    const Refused refused = RefusalOf([&] { Init(m_path, SMF_CREATE_FILE); });
    EXPECT_EQ(refused.hr, SS_E_CANNOT_WRITE);
    EXPECT_EQ(refused.description, "Cannot create " + Ansi(m_path) + ": the file there is in use.");
    EXPECT_EQ(ReadBytes(m_path), before);
    EXPECT_EQ(other->GetSessionCount(), 3);
}

TEST_F(ComSessionFile, AFileChangedSinceItWasOpenedIsNotEmptiedAndIsClosed) {
    Open(m_path);
    {
        // The device appending a session, as the card's writer, while the store shows the file.
        std::string reason;
        // Opens for writing beside the store's open file, so this also requires the store to leave
        // the file shared for writers.
        std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(Utf8(m_path), msf::Access::ReadWrite, &reason);
        ASSERT_TRUE(file) << "a writer cannot open the file the store reads: " << reason;
        // The temporary session file owns the block file and is destroyed at the end of this
        // statement, so the writer is gone before the store is asked to empty.
        msf::SessionFile::Open(std::move(file)).Append(SampleSessions()[1]);
    }
    // Taken after the append: the refusal has to leave the added session in place, not bring back
    // the older content.
    const std::vector<unsigned char> changed = ReadBytes(m_path);
    const Refused refused = RefusalOf([&] { Init(m_path, SMF_EMPTY_OPEN_FILE); });
    EXPECT_EQ(refused.hr, SS_E_FILE_CHANGED);
    EXPECT_EQ(refused.description, "Cannot empty " + Ansi(m_path) +
                                       ": the file there is no longer the session file that was opened; nothing was "
                                       "changed.");
    EXPECT_EQ(ReadBytes(m_path), changed);
    EXPECT_EQ(CountRefusal().hr, SS_E_NO_FILE);
}

TEST_F(ComSessionFile, TheEmptiedFileStaysOpenForReadersAndTheSamePathServesAgain) {
    Open(m_path);
    Init(m_path, SMF_EMPTY_OPEN_FILE);
    // Read while the store still has the emptied file open, so the store must not shut other
    // readers out.
    EXPECT_EQ(ReadSessionFile(m_path).SessionCount(), 0u) << "another reader of the emptied file";

    // Emptying changed the file, and a changed file is refused. That a second emptying goes
    // through shows that the store now goes by the emptied state and not by what it first read.
    Init(m_path, SMF_EMPTY_OPEN_FILE);
    EXPECT_EQ(store().GetSessionCount(), 0);
    Open(m_path);
    EXPECT_EQ(store().GetFileInfo().CapacityBlocks, 1024u);
    Init(m_path, SMF_EMPTY_OPEN_FILE);
    const CapacitySetting capacity(64);
    // Creating over the path that the store itself has open must not be taken for a file in use
    // elsewhere.
    Init(m_path, SMF_CREATE_FILE);
    EXPECT_EQ(ReadSessionFile(m_path).header().capacityBlocks, 64u);
}

TEST_F(ComSessionFile, EmptyingTheOpenFileKeepsItOpenWithNoSessions) {
    Open(m_path);
    store().SelectSession(1);
    // The same file, spelt otherwise.
    std::wstring spelt = m_path;
    // Upper case here and the detour below make the text differ while the file is the same:
    // ...\Flash.msf becomes ...\sub\..\.\FLASH.MSF. No folder sub is needed, as Windows resolves
    // the dots in the text of the path.
    CharUpperBuffW(spelt.data(), static_cast<DWORD>(spelt.size()));
    spelt.insert(spelt.rfind(L'\\') + 1, L"sub\\..\\.\\");
    Init(spelt, SMF_EMPTY_OPEN_FILE);

    EXPECT_EQ(store().GetSessionCount(), 0);
    EXPECT_EQ(store().GetFileInfo().CapacityBlocks, 1024u);
    EXPECT_EQ(store().GetSessionInfo().EndBlock, msf::kFirstSessionBlock);
    // Session 1 was selected before the emptying; the selection has to go with the sessions.
    EXPECT_EQ(RefusalOf([&] { store().GetDeviceType(); }).hr, SS_E_NO_SESSION);
    EXPECT_EQ(RefusalOf([&] { store().SelectSession(0); }).description,
              "Session 0 does not exist: the file holds no sessions.");
    const msf::SessionFile file = ReadSessionFile(m_path);
    EXPECT_EQ(file.SessionCount(), 0u);
    // Emptying keeps the capacity the file had; the configured one matters for creating.
    EXPECT_EQ(file.header().capacityBlocks, 1024u);
}

TEST_F(ComSessionFile, OtherInitialisationsFailAndChangeNothing) {
    const std::wstring other = Path(L"Other.msf");
    const std::wstring absent = Path(L"Absent.msf");
    WriteSessionFile(other, SampleSessions());
    struct Case {
        bool fileOpen;
        std::wstring path;
        long mode;
        HRESULT hr;
    };
    // Emptying is refused for a path other than the open file's, whether or not a file is there,
    // and when nothing is open. Modes other than the two known ones are refused even for the open
    // file.
    const Case cases[] = {
        {true, other, SMF_EMPTY_OPEN_FILE, SS_E_NOT_OPEN_FILE},
        {true, absent, SMF_EMPTY_OPEN_FILE, SS_E_NOT_OPEN_FILE},
        {false, m_path, SMF_EMPTY_OPEN_FILE, SS_E_NO_FILE},
        {true, m_path, 2, E_INVALIDARG},
        {true, absent, 2, E_INVALIDARG},
        {true, m_path, -1, E_INVALIDARG},
    };
    const std::vector<unsigned char> openBytes = ReadBytes(m_path);
    const std::vector<unsigned char> otherBytes = ReadBytes(other);
    for (const Case& c : cases) {
        SCOPED_TRACE(Ansi(c.path) + " mode " + std::to_string(c.mode));
        // An empty path closes what the previous case left open, so the case without an open file
        // does not depend on its place in the list.
        store().OpenSessionFile(c.fileOpen ? Ansi(m_path).c_str() : "");
        if (c.fileOpen)
            store().SelectSession(2);
        const Refused refused = RefusalOf([&] { Init(c.path, c.mode); });
        EXPECT_EQ(refused.hr, c.hr);
        EXPECT_FALSE(refused.description.empty());
        if (c.fileOpen) {
            // The value is read from session 2, selected above, so it can be had only if the file
            // is still open and the selection still stands.
            EXPECT_EQ(store().GetIntValue(SMP_CLIENT_ID, 0), 5) << "the open file or its session changed";
        }
        EXPECT_EQ(ReadBytes(m_path), openBytes);
        EXPECT_EQ(ReadBytes(other), otherBytes);
        EXPECT_FALSE(Exists(absent));
    }
    // Reopened so that the exact text below, which names both paths, does not rest on how the last
    // case left the store.
    store().OpenSessionFile(Ansi(m_path).c_str());
    EXPECT_EQ(RefusalOf([&] { Init(other, SMF_EMPTY_OPEN_FILE); }).description,
              "Cannot empty " + Ansi(other) + ": it is not the open session file " + Ansi(m_path) + ".");
}

}  // namespace
