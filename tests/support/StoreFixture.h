// What the session store's tests share: the built server, registered when the registry
// does not name it, a session manager created through COM, a scratch folder, session
// files written with the session file library, and a way to catch a refused call.
#pragma once

#include "sessionstore/com/SessionStoreErrors.h"
#include "sessionstore/msf/SessionFile.h"
#include "store/ISessionMgr.h"
#include "tests/support/BuiltFiles.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A wide path in UTF-8, as the session file library takes it, and in the ANSI code page.
std::string Utf8(const std::wstring& wide);
std::string Ansi(const std::wstring& wide);

// Registers the built server unless the registry already names it for CLSID_SessionMgr.
// Never unregisters: other test programs may be using the registration.
void EnsureBuiltServerRegistered();

// Three sessions. The first holds every builtin value and values of every type, texts
// beyond ASCII among them; the second holds only the builtin values; the third holds
// some builtin values as other types than theirs, and lacks the rest.
std::vector<msf::NewSession> SampleSessions();
// The text of the first session's SMP_CLIENT_INITIALS, every character in code page 1252.
extern const wchar_t kInitials[];
extern const char kInitialsCp1252[];

// A session file of capacityBlocks holding the sessions, written by the library.
void WriteSessionFile(const std::wstring& path, const std::vector<msf::NewSession>& sessions,
                      std::uint32_t capacityBlocks = 1024);
// The file as the library reads it.
msf::SessionFile ReadSessionFile(const std::wstring& path);

std::vector<unsigned char> ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::vector<unsigned char>& bytes);
bool Exists(const std::wstring& path);

// The value CreateCapacityBlocks set (nothing: removed) for the object's life, then put
// back as it was.
class CapacitySetting {
public:
    explicit CapacitySetting(std::optional<DWORD> blocks);
    ~CapacitySetting();
    CapacitySetting(const CapacitySetting&) = delete;
    CapacitySetting& operator=(const CapacitySetting&) = delete;

private:
    bool m_hadValue = false;
    DWORD m_previous = 0;
};

// A call that the store refused: its result and its error description.
struct Refused {
    HRESULT hr = S_OK;
    std::string description;
};

// Runs a call that must raise a _com_error.
template <class Call>
Refused RefusalOf(Call&& call) {
    try {
        call();
    } catch (const _com_error& e) {
        return {e.Error(), e.Description()};
    }
    ADD_FAILURE() << "the call succeeded";
    return {};
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Calls the vtable entry at slot directly, as the utility's compiled calls reach it.
template <class... Args>
HRESULT CallSlot(ISessionMgr* p, int slot, Args... args) {
    using Fn = HRESULT(STDMETHODCALLTYPE*)(ISessionMgr*, Args...);
    void** vtable = *reinterpret_cast<void***>(p);
    return reinterpret_cast<Fn>(vtable[slot])(p, args...);
}

// COM initialised for the test in a single-threaded apartment, and the built server registered.
class ComTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A session manager from CoCreateInstance.
ISessionMgrPtr CreateStore();

// A session manager from CoCreateInstance and a scratch folder.
class StoreTest : public ComTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ISessionMgr& store() { return *m_store.GetInterfacePtr(); }
    std::wstring Path(const std::wstring& name) const { return m_folder.Path(name); }

    ISessionMgrPtr m_store;
    ScratchFolder m_folder;
};
