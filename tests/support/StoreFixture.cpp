/*
 * Gives the store's tests a COM server to call and session files to compare it with. Set-up
 * initialises COM, makes the registry name the built server and only then creates the session
 * manager; tear-down releases that object before COM shuts down. The file helpers use the session
 * file library or plain Win32 calls, not the COM object. The registration and the capacity setting
 * live in the registry, so other processes can see them too.
 */
#include "tests/support/StoreFixture.h"

#include "sessionstore/msf/Utf16.h"

#include <objbase.h>

#include <stdexcept>

namespace {

std::wstring RegisteredServerPath() {
    wchar_t clsid[40] = {};
    ::StringFromGUID2(CLSID_SessionMgr, clsid, 40);
    const std::wstring key = std::wstring(L"CLSID\\") + clsid + L"\\InprocServer32";
    wchar_t path[MAX_PATH * 4] = {};
    DWORD bytes = sizeof path;
    // A missing key, a value that is no string and a path too long for the buffer alike end as an
    // empty path, which the caller takes as not registered.
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, path, &bytes) != ERROR_SUCCESS)
        return {};
    return path;
}

}  // namespace

std::string Utf8(const std::wstring& wide) { return msf::Utf8FromWide(wide); }

std::string Ansi(const std::wstring& wide) {
    // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered first.
    if (wide.empty())
        return {};
    // This call only measures. As the length is passed instead of -1, n counts no terminator and
    // the result needs no trimming.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
    return text;
}

void EnsureBuiltServerRegistered() {
    const std::wstring built = BuiltServerPath();
    // Windows paths ignore case, so a registration that differs only in case is kept.
    if (::CompareStringOrdinal(RegisteredServerPath().c_str(), -1, built.c_str(), -1, TRUE) == CSTR_EQUAL)
        return;
    HMODULE module = ::LoadLibraryW(built.c_str());
    ASSERT_NE(module, nullptr) << "cannot load " << Ansi(built);
    auto registerServer = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(::GetProcAddress(module, "DllRegisterServer")));
    ASSERT_NE(registerServer, nullptr);
    // EXPECT does not return, so the module is still freed when registration fails.
    EXPECT_EQ(registerServer(), S_OK);
    ::FreeLibrary(module);
}

void WriteSessionFile(const std::wstring& path, const std::vector<msf::NewSession>& sessions,
                      std::uint32_t capacityBlocks) {
    msf::CreateSessionFile(Utf8(path), capacityBlocks, 45000.25);
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(Utf8(path), msf::Access::ReadWrite, &reason);
    if (!file)
        throw std::runtime_error("cannot open the new session file: " + reason);
    msf::SessionFile sessionFile = msf::SessionFile::Open(std::move(file));
    for (const msf::NewSession& session : sessions)
        sessionFile.Append(session);
}

msf::SessionFile ReadSessionFile(const std::wstring& path) {
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(Utf8(path), msf::Access::Read, &reason);
    if (!file)
        throw std::runtime_error("cannot open the session file: " + reason);
    return msf::SessionFile::Open(std::move(file));
}

std::vector<unsigned char> ReadBytes(const std::wstring& path) {
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot read " + Ansi(path));
    LARGE_INTEGER size{};
    ::GetFileSizeEx(h, &size);
    std::vector<unsigned char> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    // An empty file skips ReadFile and gives no bytes. One read takes less than 4 GB, so a larger
    // file fails the size test below instead of coming back cut short.
    const BOOL ok = bytes.empty() || ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    ::CloseHandle(h);
    if (!ok || read != bytes.size())
        throw std::runtime_error("cannot read " + Ansi(path));
    return bytes;
}

void WriteBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    // An existing file is emptied first, so nothing of its old content stays behind a shorter one.
    HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + Ansi(path));
    DWORD written = 0;
    const BOOL ok = bytes.empty() || ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
    if (!ok || written != bytes.size())
        throw std::runtime_error("cannot write " + Ansi(path));
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

CapacitySetting::CapacitySetting(std::optional<DWORD> blocks) {
    DWORD size = sizeof m_previous;
    // The old value must be read before the change below, as the destructor has no other source
    // for it.
    m_hadValue = ::RegGetValueW(HKEY_CURRENT_USER, SESSIONSTORE_SETTINGS_KEY, SESSIONSTORE_CAPACITY_VALUE,
                                RRF_RT_REG_DWORD, nullptr, &m_previous, &size) == ERROR_SUCCESS;
    if (!blocks) {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, SESSIONSTORE_SETTINGS_KEY, SESSIONSTORE_CAPACITY_VALUE);
        return;
    }
    EXPECT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, SESSIONSTORE_SETTINGS_KEY, SESSIONSTORE_CAPACITY_VALUE, REG_DWORD,
                                &*blocks, sizeof *blocks),
              ERROR_SUCCESS);
}

CapacitySetting::~CapacitySetting() {
    if (m_hadValue)
        ::RegSetKeyValueW(HKEY_CURRENT_USER, SESSIONSTORE_SETTINGS_KEY, SESSIONSTORE_CAPACITY_VALUE, REG_DWORD,
                          &m_previous, sizeof m_previous);
    else
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, SESSIONSTORE_SETTINGS_KEY, SESSIONSTORE_CAPACITY_VALUE);
}

void ComTest::SetUp() {
    // S_FALSE, COM already initialised on this thread, passes too and needs its own CoUninitialize
    // just as S_OK does.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EnsureBuiltServerRegistered();
}

void ComTest::TearDown() { ::CoUninitialize(); }

ISessionMgrPtr CreateStore() {
    ISessionMgr* p = nullptr;
    EXPECT_EQ(::CoCreateInstance(CLSID_SessionMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ISessionMgr,
                                 reinterpret_cast<void**>(&p)),
              S_OK);
    ISessionMgrPtr store;
    // Attach takes over the reference that CoCreateInstance returned, without adding another.
    // After a failure p is null and the result is empty.
    store.Attach(p);
    return store;
}

void StoreTest::SetUp() {
    ComTest::SetUp();
    // An ASSERT leaves only the function it stands in, so ComTest::SetUp returns here even after
    // one failed.
    if (HasFatalFailure())
        return;
    m_store = CreateStore();
    ASSERT_TRUE(m_store);
}

void StoreTest::TearDown() {
    // The object's code lives in the server DLL, which CoUninitialize unloads, so the reference
    // has to go first.
    m_store.Release();
    ComTest::TearDown();
}

const wchar_t kInitials[] = L"Caf\u00e9 \u00c5gren \u20ac \u00fc";
// The accented letters keep their code points as bytes, E9, C5 and FC, while the euro sign U+20AC
// becomes 80.
const char kInitialsCp1252[] = "Caf\xe9 \xc5gren \x80 \xfc";

std::vector<msf::NewSession> SampleSessions() {
    using msf::Property;
    msf::NewSession full;
    // The indexes of SMP_SCRIPT_NAME jump from 0 to 1000 and its first text is empty. The third
    // SMP_PHASE_KIND is the least 32-bit integer, written as a subtraction because 2147483648 does
    // not fit an int.
    full.properties = {
        Property::Int(msf::PROP_DEVICE_TYPE, 0, DEVICE_TYPE_ORVEXA),
        Property::Text(msf::PROP_DEVICE_SERIAL, 0, "ORX-20417"),
        Property::Date(msf::PROP_START_DATE, 0, 45123.6875),
        Property::Real(msf::PROP_DURATION, 0, 12.5f),
        Property::Int(msf::PROP_CHANNEL_MASK, 0, 3),
        Property::Int(SMP_CLIENT_ID, 0, 1234),
        Property::Text(SMP_CLIENT_INITIALS, 0, Utf8(kInitials)),
        Property::Text(SMP_SESSION_TYPE, 0, Utf8(L"\u0421\u0435\u0430\u043d\u0441 \u65e5\u672c")),
        Property::Int(SMP_PHASE_COUNT, 0, 3),
        Property::Int(SMP_PHASE_KIND, 0, 1),
        Property::Int(SMP_PHASE_KIND, 1, 2),
        Property::Int(SMP_PHASE_KIND, 2, -2147483647 - 1),
        Property::Real(SMP_STAT_MIN, 0, -1.5f),
        Property::Real(SMP_STAT_MIN, 1, 0.25f),
        Property::Real(SMP_STAT_MIN, 2, 3.75e-7f),
        Property::Int(SMP_PERIOD_DURATION, 0, -5),
        Property::Date(SMP_OPEN_SESSION_GRAPH, 0, 2.5),
        Property::Text(SMP_SCRIPT_NAME, 0, ""),
        Property::Text(SMP_SCRIPT_NAME, 1000, "second script"),
    };
    msf::NewSession builtinOnly;
    builtinOnly.properties = {
        Property::Int(msf::PROP_DEVICE_TYPE, 0, 9),
        Property::Text(msf::PROP_DEVICE_SERIAL, 0, "ORX-20418"),
        Property::Date(msf::PROP_START_DATE, 0, 45124.5),
        Property::Real(msf::PROP_DURATION, 0, 0.5f),
        Property::Int(msf::PROP_CHANNEL_MASK, 0, 1),
    };
    msf::NewSession mistyped;
    // Set against the first session, the device type is Text instead of Int, the duration Int
    // instead of Real and the start date Real instead of Date; the serial and the channel mask are
    // absent.
    mistyped.properties = {
        Property::Text(msf::PROP_DEVICE_TYPE, 0, "seven"),
        Property::Int(msf::PROP_DURATION, 0, 30),
        Property::Real(msf::PROP_START_DATE, 0, 1.0f),
        Property::Int(SMP_CLIENT_ID, 0, 5),
    };
    return {full, builtinOnly, mistyped};
}
