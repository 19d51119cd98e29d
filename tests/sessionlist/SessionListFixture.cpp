/*
 * Turns session descriptions into something the main window can read, and reads back what the
 * window shows. A description becomes either properties in a real session file or the answers of a
 * scripted store, which are replaced at each selection. In both, an empty optional ends up as a
 * value that was not recorded. OpenWindow has to come before OpenFile, Refill and the readers,
 * because they all work through the window it creates.
 */
#include "tests/sessionlist/SessionListFixture.h"

#include "shell/CFUtilityApp.h"
#include "shell/SessionListColumns.h"

#include <commctrl.h>

namespace {
// Widening char by char is right for ASCII alone; a byte above 0x7F would turn into a different
// character.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The session as the device would have recorded it; each session's data gets blocks of
// its own, 1,000 after the start of the one before.
msf::NewSession Recorded(const SessionSpec& s, std::size_t nIndex) {
    using msf::Property;
    msf::NewSession session;
    auto& p = session.properties;
    // The test is for presence, not content: an empty serial or a phase count of 0 is still
    // recorded, and the list shows it differently from a missing one.
    if (s.device)
        p.push_back(Property::Int(msf::PROP_DEVICE_TYPE, 0, *s.device));
    if (s.serial)
        p.push_back(Property::Text(msf::PROP_DEVICE_SERIAL, 0, *s.serial));
    if (s.date)
        p.push_back(Property::Date(msf::PROP_START_DATE, 0, *s.date));
    if (s.duration)
        p.push_back(Property::Real(msf::PROP_DURATION, 0, *s.duration));
    p.push_back(Property::Int(msf::PROP_CHANNEL_MASK, 0, 1));
    if (s.clientId)
        p.push_back(Property::Int(SMP_CLIENT_ID, 0, *s.clientId));
    if (s.initials)
        p.push_back(Property::Text(SMP_CLIENT_INITIALS, 0, *s.initials));
    if (s.sessionType)
        p.push_back(Property::Int(SMP_SESSION_TYPE, 0, *s.sessionType));
    if (s.phases)
        p.push_back(Property::Int(SMP_PHASE_COUNT, 0, *s.phases));
    if (s.graph)
        p.push_back(Property::Int(SMP_OPEN_SESSION_GRAPH, 0, *s.graph));
    if (s.script)
        p.push_back(Property::Text(SMP_SCRIPT_NAME, 0, *s.script));
    // Without an end of their own the first session ends at block 1000 and the second at 2000. An
    // explicit end is taken as it is, so a test that gives them has to keep them in order.
    session.endBlock = s.endBlock ? s.endBlock : static_cast<std::uint32_t>(1000 * (nIndex + 1));
    return session;
}

constexpr HRESULT kNotRecorded = SS_E_NO_VALUE;

// Numeric answers travel as double, which holds each int and float exactly.
FakeAnswer Value(const std::optional<double>& value) {
    return value ? FakeAnswer{S_OK, *value} : FakeAnswer{kNotRecorded};
}
FakeAnswer Value(const std::optional<int>& value) {
    return value ? FakeAnswer{S_OK, static_cast<double>(*value)} : FakeAnswer{kNotRecorded};
}
FakeAnswer Value(const std::optional<float>& value) {
    return value ? FakeAnswer{S_OK, static_cast<double>(*value)} : FakeAnswer{kNotRecorded};
}
FakeAnswer Value(const std::optional<std::string>& text) {
    return text ? FakeAnswer{S_OK, 0, Wide(*text)} : FakeAnswer{kNotRecorded};
}
}  // namespace

ScriptedSessions::ScriptedSessions(std::vector<SessionSpec> sessions) : m_sessions(std::move(sessions)) {
    // The count is read before a session is selected, so it is answered from the start. The two
    // records below give the gauge a valid 25% during a refill.
    Answer(SLOT_GET_SESSION_COUNT, static_cast<double>(m_sessions.size()));
    fileInfo.CapacityBlocks = 100000;
    sessionInfo.EndBlock = 25000;
}

STDMETHODIMP ScriptedSessions::raw_SelectSession(long nIndex) {
    const bool bExists = nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_sessions.size();
    answers[SLOT_SELECT_SESSION] =
        FakeAnswer{bExists && !failingSelects.count(nIndex) ? S_OK : SS_E_NO_SUCH_SESSION};
    // A session listed in failingSelects still gets its answers loaded, so a caller that read on
    // after the failed selection would show real values instead of placeholders.
    if (bExists) {
        const SessionSpec& s = m_sessions[static_cast<std::size_t>(nIndex)];
        answers[SLOT_GET_SESSION_DATE] = Value(s.date);
        answers[SLOT_GET_SESSION_DURATION] = Value(s.duration);
        answers[SLOT_GET_DEVICE_TYPE] = Value(s.device);
        answers[SLOT_GET_DEVICE_SERIAL] = Value(s.serial);
        answers[SLOT_GET_CHANNEL_MASK] = FakeAnswer{S_OK, 1};
        // Values of the session selected before must not remain for a session that lacks them.
        properties.clear();
        const std::pair<long, const std::optional<int>*> ints[] = {{SMP_CLIENT_ID, &s.clientId},
                                                                   {SMP_SESSION_TYPE, &s.sessionType},
                                                                   {SMP_PHASE_COUNT, &s.phases},
                                                                   {SMP_OPEN_SESSION_GRAPH, &s.graph}};
        // The condition tests the optional behind the pointer, not its number, so a phase count of
        // 0 is stored.
        for (const auto& [id, value] : ints)
            if (*value)
                properties[{id, 0}] = Value(*value);
        if (s.initials)
            properties[{SMP_CLIENT_INITIALS, 0}] = Value(s.initials);
        if (s.script)
            properties[{SMP_SCRIPT_NAME, 0}] = Value(s.script);
    }
    return FakeSessionMgr::raw_SelectSession(nIndex);
}

void SessionWindowTest::SetUp() {
    ShellTest::SetUp();
    EnsureBuiltServerRegistered();
}

// The window goes before the language modules it was created with, and both go before the base
// class cleans up.
void SessionWindowTest::TearDown() {
    m_window.reset();
    m_languages.reset();
    ShellTest::TearDown();
}

// The module has to be installed before the language is chosen, and the window comes last so that
// it is created in that language.
void SessionWindowTest::OpenWindow(int nLanguage) {
    m_languages.emplace(std::initializer_list<int>{nLanguage});
    ChooseInterfaceLanguage();
    m_window.emplace();
}

void SessionWindowTest::OpenFile(const std::vector<SessionSpec>& specs, std::uint32_t capacityBlocks) {
    // The counter gives each file a new name, so a test that opens several in a loop does not
    // write over one the store may still hold open.
    static int s_files = 0;
    const std::wstring path = m_folder.Path(L"Flash" + std::to_wstring(++s_files) + L".msf");
    std::vector<msf::NewSession> sessions;
    for (std::size_t i = 0; i < specs.size(); ++i)
        sessions.push_back(Recorded(specs[i], i));
    WriteSessionFile(path, sessions, capacityBlocks);
    g_pSessionMgr->OpenSessionFile(Ansi(path).c_str());
    // With this flag false FillSessionList returns without reading the store.
    dlg().m_bFileOpen = true;
}

// Setting up the columns empties the list; FillSessionList by itself appends to the rows already
// there.
void SessionWindowTest::Refill() {
    dlg().SetupSessionListColumns();
    dlg().FillSessionList();
}

std::vector<std::string> SessionWindowTest::Row(int nRow) const {
    std::vector<std::string> cells;
    for (int c = 0; c < SESSION_LIST_COLUMNS; ++c)
        cells.push_back(m_window->dlg.m_lcSessions.GetItemText(nRow, c).str());
    return cells;
}

int SessionWindowTest::Rows() const { return m_window->dlg.m_lcSessions.GetItemCount(); }

int SessionWindowTest::MemoryBar() const {
    return static_cast<int>(::SendMessageA(m_window->Control(IDC_MEMORY_BAR), PBM_GETPOS, 0, 0));
}

// Visibility decides, not the text: a hidden title may still hold the text of an earlier session.
std::optional<std::string> SessionWindowTest::DetailsTitle() const {
    if (!m_window->Shown(IDC_SESSION_TITLE))
        return std::nullopt;
    return Text(IDC_SESSION_TITLE);
}
