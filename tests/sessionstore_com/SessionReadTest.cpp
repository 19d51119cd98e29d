// Reading sessions: every getter at its slot answers from the current session what the
// file holds, and every read that cannot answer fails with its result and description.
#include "tests/support/StoreFixture.h"


#include <climits>
#include <cstring>
#include <functional>

namespace {

// The explicit byte count keeps a terminator out of n and lets embedded null characters through.
// The first call measures and the second fills. An empty text makes both calls return 0 and gives
// an empty result.
std::wstring WideFromUtf8(const std::string& utf8) {
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// A BSTR that a call returns, freed with the object.
struct ReturnedBstr {
    // Stays null when the getter fails without storing a string. SysFreeString accepts null, so
    // the destructor needs no check.
    BSTR bstr = nullptr;
    ~ReturnedBstr() { ::SysFreeString(bstr); }
    // Takes the length from the BSTR's own prefix instead of searching for a terminator, so a null
    // character inside the text would show up in a comparison.
    std::wstring text() const { return std::wstring(bstr, ::SysStringLen(bstr)); }
};

// Returns null when the session does not hold the value, which the tests turn into an expected
// SS_E_NO_VALUE. The pointer leads into the session's own property list, so it is good only while
// that list is unchanged.
const msf::Property* Find(const msf::NewSession& session, std::uint32_t id, std::uint32_t index) {
    for (const msf::Property& p : session.properties)
        if (p.id == id && p.index == index)
            return &p;
    return nullptr;
}

// Relies on the channel mask having the highest id of the builtin properties. A builtin numbered
// above it would be sent through the getters by id and index instead.
bool IsBuiltin(const msf::Property& p) { return p.id <= msf::PROP_CHANNEL_MASK; }

// Each test starts with a newly written file open and no session selected, so a test that reads
// values has to select a session first.
class ComSessionRead : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this check
        // the code below would go on to use a store that may not have been set up.
        if (HasFatalFailure())
            return;
        m_path = Path(L"Flash.msf");
        WriteSessionFile(m_path, m_sessions);
        store().OpenSessionFile(Ansi(m_path).c_str());
    }

    // Describes whichever session is selected at the time of the call, so callers select first.
    // With none selected the call still succeeds and gives index -1.
    SessionInfoRecord SessionInfo() {
        const SessionInfoRecord record = store().GetSessionInfo();
        SessionInfoRecord info;
        std::memcpy(&info, &record, sizeof info);
        return info;
    }

    // Both the content written to the file and the reference the answers are compared with, so
    // expected values follow the sample data without being repeated in the tests.
    const std::vector<msf::NewSession> m_sessions = SampleSessions();
    std::wstring m_path;
};

// For each selected session, asks for the values of all sessions through all three typed getters.
// What is expected depends on the selected session alone, so a value leaking in from another
// session, or a getter converting between types, fails here.
TEST_F(ComSessionRead, EveryValueComesBackFromTheGetterOfItsTypeOnly) {
    ISessionMgr* p = &store();
    for (size_t i = 0; i < m_sessions.size(); ++i) {
        SCOPED_TRACE("session " + std::to_string(i));
        // Calls go by slot number rather than by method name, so a method that changes its place
        // in the interface is noticed even if callers built from the same header would still work.
        ASSERT_EQ(CallSlot(p, 9, static_cast<long>(i)), S_OK);
        // Values of this session, then those that only other sessions hold.
        for (const msf::NewSession& source : m_sessions) {
            for (const msf::Property& prop : source.properties) {
                // Builtin values are checked through their own getters in the next test.
                if (IsBuiltin(prop))
                    continue;
                SCOPED_TRACE("value " + std::to_string(prop.id) + " index " + std::to_string(prop.index));
                // The selected session may lack this value or hold it with another type or content
                // than the source session, so the checks below use held and not prop.
                const msf::Property* held = Find(m_sessions[i], prop.id, prop.index);
                const long id = static_cast<long>(prop.id);
                const long index = static_cast<long>(prop.index);
                long n = 0;
                float f = 0;
                ReturnedBstr text;
                const HRESULT hrInt = CallSlot(p, 37, id, index, &n);
                const HRESULT hrReal = CallSlot(p, 38, id, index, &f);
                const HRESULT hrText = CallSlot(p, 39, id, index, &text.bstr);
                // A missing value has to be reported as missing by all three getters. There is no
                // type to compare yet, so SS_E_WRONG_TYPE would be wrong here.
                if (!held) {
                    EXPECT_EQ(hrInt, SS_E_NO_VALUE);
                    EXPECT_EQ(hrReal, SS_E_NO_VALUE);
                    EXPECT_EQ(hrText, SS_E_NO_VALUE);
                    continue;
                }
                // A held integer, for example, must give S_OK from slot 37 and SS_E_WRONG_TYPE
                // from slots 38 and 39. A held date matches none of the three, so all of them must
                // refuse it.
                const auto expectedFor = [&](msf::ValueType type) {
                    return held->type == type ? S_OK : SS_E_WRONG_TYPE;
                };
                EXPECT_EQ(hrInt, expectedFor(msf::ValueType::Int));
                EXPECT_EQ(hrReal, expectedFor(msf::ValueType::Real));
                EXPECT_EQ(hrText, expectedFor(msf::ValueType::Text));
                // Looks only at the output of the getter whose type matches, since the other two
                // were expected to fail.
                switch (held->type) {
                case msf::ValueType::Int: EXPECT_EQ(n, held->intValue); break;
                case msf::ValueType::Real: EXPECT_EQ(f, held->realValue); break;
                case msf::ValueType::Text:
                    // Stops the test before text() would build a string from a null pointer.
                    ASSERT_NE(text.bstr, nullptr);
                    EXPECT_EQ(text.text(), WideFromUtf8(held->text));
                    break;
                // None of the three getters returns a date, so there is no output to compare. The
                // refusals were checked above.
                case msf::ValueType::Date: break;
                }
            }
        }
    }
}

// Reads each builtin property through its dedicated slot, which takes no id or index, and compares
// the answer with the value the sample session holds at index 0.
TEST_F(ComSessionRead, BuiltinValuesComeFromTheirOwnGetters) {
    struct Builtin {
        msf::BuiltinProperty id;
        int slot;
        msf::ValueType type;
    };
    // Pairs each property with its slot and with the type that slot returns. The type also chooses
    // the output variable below, so a wrong entry would hand the getter a pointer to the wrong
    // kind of variable.
    const Builtin builtins[] = {
        {msf::PROP_DEVICE_TYPE, 26, msf::ValueType::Int},    {msf::PROP_START_DATE, 29, msf::ValueType::Date},
        {msf::PROP_DURATION, 30, msf::ValueType::Real},      {msf::PROP_CHANNEL_MASK, 35, msf::ValueType::Int},
        {msf::PROP_DEVICE_SERIAL, 36, msf::ValueType::Text},
    };
    ISessionMgr* p = &store();
    for (size_t i = 0; i < m_sessions.size(); ++i) {
        ASSERT_EQ(CallSlot(p, 9, static_cast<long>(i)), S_OK);
        for (const Builtin& builtin : builtins) {
            SCOPED_TRACE("session " + std::to_string(i) + " slot " + std::to_string(builtin.slot));
            long n = 0;
            float f = 0;
            DATE d = 0;
            ReturnedBstr text;
            // Starts as a failure, so a type for which no call is made cannot pass as a successful
            // read.
            HRESULT hr = E_FAIL;
            switch (builtin.type) {
            case msf::ValueType::Int: hr = CallSlot(p, builtin.slot, &n); break;
            case msf::ValueType::Real: hr = CallSlot(p, builtin.slot, &f); break;
            case msf::ValueType::Date: hr = CallSlot(p, builtin.slot, &d); break;
            case msf::ValueType::Text: hr = CallSlot(p, builtin.slot, &text.bstr); break;
            }
            const msf::Property* held = Find(m_sessions[i], builtin.id, 0);
            // Absence is decided before type. Session 2 shows both refusals: it holds its device
            // type as a text, so slot 26 gives SS_E_WRONG_TYPE, and it holds no channel mask, so
            // slot 35 gives SS_E_NO_VALUE.
            if (!held) {
                EXPECT_EQ(hr, SS_E_NO_VALUE);
            } else if (held->type != builtin.type) {
                EXPECT_EQ(hr, SS_E_WRONG_TYPE);
            } else {
                ASSERT_EQ(hr, S_OK);
                switch (builtin.type) {
                case msf::ValueType::Int: EXPECT_EQ(n, held->intValue); break;
                case msf::ValueType::Real: EXPECT_EQ(f, held->realValue); break;
                case msf::ValueType::Date: EXPECT_EQ(d, held->dateValue); break;
                case msf::ValueType::Text: EXPECT_EQ(text.text(), WideFromUtf8(held->text)); break;
                }
            }
        }
    }
}

// Reads the same value in two ways: the raw call hands over the UTF-16 text as it is, while the
// wrapper gives the caller a text in the ANSI code page.
TEST_F(ComSessionRead, TextsBeyondAsciiReachTheUtilityUnchanged) {
    store().SelectSession(0);
    ReturnedBstr initials, sessionType;
    ASSERT_EQ(store().raw_GetTextValue(SMP_CLIENT_INITIALS, 0, &initials.bstr), S_OK);
    ASSERT_EQ(store().raw_GetTextValue(SMP_SESSION_TYPE, 0, &sessionType.bstr), S_OK);
    EXPECT_EQ(initials.text(), kInitials);
    // Cyrillic and Japanese characters together fit no single-byte code page, so this text
    // survives only if the server keeps it in Unicode all the way.
    EXPECT_EQ(sessionType.text(), L"\u0421\u0435\u0430\u043d\u0441 \u65e5\u672c");
    ASSERT_EQ(::GetACP(), 1252u) << "the ANSI texts below are those of code page 1252";
    EXPECT_EQ(store().GetTextValue(SMP_CLIENT_INITIALS, 0), kInitialsCp1252);
    EXPECT_EQ(store().GetDeviceSerial(), "ORX-20417");
    EXPECT_EQ(store().GetTextValue(SMP_SCRIPT_NAME, 0), "");
}

TEST_F(ComSessionRead, SessionInfoTellsWhereTheSelectedSessionLies) {
    // Parses the file separately from the store, so the block numbers expected below come from
    // what is on disk and not from the server's own account.
    const msf::SessionFile file = ReadSessionFile(m_path);
    for (long i = 0; i < static_cast<long>(file.SessionCount()); ++i) {
        SCOPED_TRACE("session " + std::to_string(i));
        store().SelectSession(i);
        const msf::Session& session = file.session(static_cast<size_t>(i));
        const SessionInfoRecord info = SessionInfo();
        EXPECT_EQ(info.EndBlock, session.endBlock);
        EXPECT_EQ(info.Index, i);
        EXPECT_EQ(info.StartBlock, session.startBlock);
        EXPECT_EQ(info.RecordBlocks, session.recordBlocks);
        EXPECT_EQ(info.PropertyCount, session.properties.size());
    }
    // With no session selected the record still tells where the session area begins: its end block
    // is the block where session 0 starts.
    store().SelectSession(-1);
    const SessionInfoRecord none = SessionInfo();
    EXPECT_EQ(none.EndBlock, msf::kFirstSessionBlock);
    EXPECT_EQ(none.EndBlock, file.session(0).startBlock);
    EXPECT_EQ(none.Index, -1);
}

TEST_F(ComSessionRead, FileInfoDescribesTheOpenFile) {
    const msf::SessionFile file = ReadSessionFile(m_path);
    const FileInfoRecord record = store().GetFileInfo();
    FileInfoRecord info;
    std::memcpy(&info, &record, sizeof info);
    EXPECT_EQ(record.CapacityBlocks, 1024u);
    EXPECT_EQ(info.SessionCount, 3u);
    EXPECT_EQ(info.EndBlock, file.header().endBlock);
    // 45000.25 has an exact binary form, so plain equality does not depend on rounding.
    EXPECT_EQ(info.CreatedDate, 45000.25);
    EXPECT_EQ(info.BlockSize, msf::kBlockSize);
    EXPECT_EQ(info.FirstSessionBlock, msf::kFirstSessionBlock);
    EXPECT_EQ(store().GetSessionCount(), 3);
    EXPECT_EQ(store().GetApiVersion(), static_cast<long>(msf::kApiVersion));
}

// Every read of the current session, through the utility's wrappers.
const std::pair<const char*, std::function<void(ISessionMgr&)>> kSessionReads[] = {
    {"GetDeviceType", [](ISessionMgr& s) { s.GetDeviceType(); }},
    {"GetSessionDate", [](ISessionMgr& s) { s.GetSessionDate(); }},
    {"GetSessionDuration", [](ISessionMgr& s) { s.GetSessionDuration(); }},
    {"GetChannelMask", [](ISessionMgr& s) { s.GetChannelMask(); }},
    {"GetDeviceSerial", [](ISessionMgr& s) { s.GetDeviceSerial(); }},
    {"GetIntValue", [](ISessionMgr& s) { s.GetIntValue(SMP_CLIENT_ID, 0); }},
    {"GetRealValue", [](ISessionMgr& s) { s.GetRealValue(SMP_STAT_MIN, 0); }},
    {"GetTextValue", [](ISessionMgr& s) { s.GetTextValue(SMP_CLIENT_INITIALS, 0); }},
};

// The reads of session values must fail, while the session info and the session count still
// answer, because they need only an open file.
TEST_F(ComSessionRead, WithNoSessionSelectedOnlyTheSessionAreaIsKnown) {
    // Right after opening, and after selecting none once a session was selected.
    for (bool afterSelecting : {false, true}) {
        SCOPED_TRACE(afterSelecting ? "after SelectSession(-1)" : "after opening");
        // The second pass selects a real session first, so that selecting -1 has something to
        // clear. Otherwise it would merely repeat the state after opening.
        if (afterSelecting) {
            store().SelectSession(1);
            store().SelectSession(-1);
        }
        for (const auto& [name, read] : kSessionReads) {
            // A C++17 lambda cannot capture a structured binding by name, hence the init-capture
            // that binds read again by reference.
            const Refused refused = RefusalOf([&, &read = read] { read(store()); });
            EXPECT_EQ(refused.hr, SS_E_NO_SESSION) << name;
            EXPECT_EQ(refused.description, "No session is selected.") << name;
        }
        EXPECT_EQ(store().GetSessionInfo().EndBlock, msf::kFirstSessionBlock);
        EXPECT_EQ(store().GetSessionCount(), 3);
    }
}

TEST_F(ComSessionRead, WithNoFileOpenEveryReadFailsButTheApiVersion) {
    // Leaves the store without the file that SetUp opened, which all the refusals below depend on.
    store().OpenSessionFile("");
    std::vector<std::pair<const char*, std::function<void(ISessionMgr&)>>> reads(std::begin(kSessionReads),
                                                                                 std::end(kSessionReads));
    // These reads work without a selected session but still need a file. Even SelectSession(-1),
    // which succeeds while a file is open, has to fail here.
    reads.push_back({"GetSessionCount", [](ISessionMgr& s) { s.GetSessionCount(); }});
    reads.push_back({"GetFileInfo", [](ISessionMgr& s) { s.GetFileInfo(); }});
    reads.push_back({"GetSessionInfo", [](ISessionMgr& s) { s.GetSessionInfo(); }});
    reads.push_back({"SelectSession(0)", [](ISessionMgr& s) { s.SelectSession(0); }});
    reads.push_back({"SelectSession(-1)", [](ISessionMgr& s) { s.SelectSession(-1); }});
    for (const auto& [name, read] : reads) {
        const Refused refused = RefusalOf([&, &read = read] { read(store()); });
        // The missing file is reported ahead of the missing session: the reads shared with the
        // test above gave SS_E_NO_SESSION there and must give SS_E_NO_FILE here.
        EXPECT_EQ(refused.hr, SS_E_NO_FILE) << name;
        EXPECT_EQ(refused.description, "No session file is open.") << name;
    }
    EXPECT_EQ(store().GetApiVersion(), static_cast<long>(msf::kApiVersion));
}

TEST_F(ComSessionRead, SelectingASessionThatDoesNotExistFailsAndKeepsTheCurrentOne) {
    store().SelectSession(1);
    // With three sessions, 3 is the first index past the end and -2 the first below -1, which
    // means no session. The two extremes catch index arithmetic that overflows or loses the sign.
    for (long index : {3L, 12L, -2L, LONG_MIN, LONG_MAX}) {
        const Refused refused = RefusalOf([&] { store().SelectSession(index); });
        EXPECT_EQ(refused.hr, SS_E_NO_SUCH_SESSION) << index;
        EXPECT_EQ(refused.description,
                  "Session " + std::to_string(index) + " does not exist: the file holds 3 sessions.");
    }
    // The device type of session 1, which shows that the refused calls left the selection where it
    // was.
    EXPECT_EQ(store().GetDeviceType(), 9);
}

TEST_F(ComSessionRead, AMissingOrMistypedValueIsNamedInTheDescription) {
    struct Case {
        long session;
        std::function<void(ISessionMgr&)> read;
        HRESULT hr;
        const char* description;
    };
    // The same read can fail in two ways: session 0 holds 4127 as an integer, so reading it as a
    // text is a wrong type, while session 1 lacks it, so even the integer read finds no value. An
    // index of -1 must be named as -1, not as a large unsigned number.
    const Case cases[] = {
        {0, [](ISessionMgr& s) { s.GetIntValue(SMP_PHASE_KIND, 3); }, SS_E_NO_VALUE,
         "The session holds no value 4132 at index 3."},
        {0, [](ISessionMgr& s) { s.GetTextValue(SMP_SCRIPT_NAME, 999); }, SS_E_NO_VALUE,
         "The session holds no value 4154 at index 999."},
        {0, [](ISessionMgr& s) { s.GetRealValue(SMP_STAT_MAX, 0); }, SS_E_NO_VALUE,
         "The session holds no value 4136 at index 0."},
        {0, [](ISessionMgr& s) { s.GetIntValue(SMP_CLIENT_ID, -1); }, SS_E_NO_VALUE,
         "The session holds no value 4127 at index -1."},
        {1, [](ISessionMgr& s) { s.GetIntValue(SMP_CLIENT_ID, 0); }, SS_E_NO_VALUE,
         "The session holds no value 4127 at index 0."},
        {0, [](ISessionMgr& s) { s.GetTextValue(SMP_CLIENT_ID, 0); }, SS_E_WRONG_TYPE,
         "Value 4127 at index 0 of the session is an integer, not a text."},
        {0, [](ISessionMgr& s) { s.GetIntValue(SMP_OPEN_SESSION_GRAPH, 0); }, SS_E_WRONG_TYPE,
         "Value 4143 at index 0 of the session is a date, not an integer."},
        {2, [](ISessionMgr& s) { s.GetDeviceType(); }, SS_E_WRONG_TYPE,
         "The session's device type is a text, not an integer."},
        {2, [](ISessionMgr& s) { s.GetSessionDuration(); }, SS_E_WRONG_TYPE,
         "The session's duration is an integer, not a real number."},
        {2, [](ISessionMgr& s) { s.GetDeviceSerial(); }, SS_E_NO_VALUE, "The session holds no device serial number."},
        {2, [](ISessionMgr& s) { s.GetChannelMask(); }, SS_E_NO_VALUE, "The session holds no channel mask."},
    };
    for (const Case& c : cases) {
        // Selecting anew for each case keeps the cases independent of their order.
        store().SelectSession(c.session);
        const Refused refused = RefusalOf([&] { c.read(store()); });
        EXPECT_EQ(refused.hr, c.hr) << c.description;
        EXPECT_EQ(refused.description, c.description);
    }
}

}  // namespace
