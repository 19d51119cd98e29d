// Benchmark: creating a 2,000,000,000-byte session file through the registered store as
// the create command does (InitSessionFile(path, 1), the size from the store's capacity
// setting), against the file system extending a new file to that size in the same folder,
// in turn.
#include "sessionstore/com/SessionStoreErrors.h"
#include "tests/bench/BenchSupport.h"

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kRuns = 3;
constexpr DWORD kCapacityBlocks = 3906250;
constexpr std::uint64_t kFileBytes = std::uint64_t{kCapacityBlocks} * 512;  // 2,000,000,000

// The store's capacity setting for the run. Whatever stood there before comes back, or
// goes again when there was nothing, key and all.
class CapacitySetting {
public:
    explicit CapacitySetting(DWORD nBlocks) {
        DWORD disposition = 0;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, SESSIONSTORE_SETTINGS_KEY, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                              nullptr, &m_hKey, &disposition) != ERROR_SUCCESS)
            throw std::runtime_error("cannot open the session store's settings");
        m_bCreatedKey = disposition == REG_CREATED_NEW_KEY;
        DWORD size = 0;
        if (::RegQueryValueExW(m_hKey, SESSIONSTORE_CAPACITY_VALUE, nullptr, &m_type, nullptr, &size) == ERROR_SUCCESS) {
            m_previous.resize(size);
            m_bHadValue = ::RegQueryValueExW(m_hKey, SESSIONSTORE_CAPACITY_VALUE, nullptr, &m_type, m_previous.data(),
                                             &size) == ERROR_SUCCESS;
        }
        if (::RegSetValueExW(m_hKey, SESSIONSTORE_CAPACITY_VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nBlocks),
                             sizeof nBlocks) != ERROR_SUCCESS) {
            Restore();
            throw std::runtime_error("cannot set the session store's capacity");
        }
    }
    ~CapacitySetting() { Restore(); }
    CapacitySetting(const CapacitySetting&) = delete;
    CapacitySetting& operator=(const CapacitySetting&) = delete;

private:
    void Restore() {
        if (m_bHadValue)
            ::RegSetValueExW(m_hKey, SESSIONSTORE_CAPACITY_VALUE, 0, m_type, m_previous.data(),
                             static_cast<DWORD>(m_previous.size()));
        else
            ::RegDeleteValueW(m_hKey, SESSIONSTORE_CAPACITY_VALUE);
        ::RegCloseKey(m_hKey);
        if (m_bCreatedKey)
            ::RegDeleteKeyW(HKEY_CURRENT_USER, SESSIONSTORE_SETTINGS_KEY);
    }

    HKEY m_hKey = nullptr;
    bool m_bCreatedKey = false;
    bool m_bHadValue = false;
    DWORD m_type = 0;
    std::vector<BYTE> m_previous;
};

// Seconds the file system takes to make a new file of kFileBytes without writing them.
double ExtendSeconds(const std::string& path) {
    return bench::SecondsOf([&] {
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(kFileBytes);
        const bool bExtended = h != INVALID_HANDLE_VALUE && ::SetFilePointerEx(h, to, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
        if (h == INVALID_HANDLE_VALUE || !::CloseHandle(h) || !bExtended)
            throw std::runtime_error("cannot extend " + path);
    });
}

// Checks the size of the file a run made, then deletes it for the next run.
void TakeAway(const std::string& path) {
    const std::uint64_t nBytes = bench::FileSize(path);
    bench::RemoveWorkFile(path);
    if (nBytes != kFileBytes)
        throw std::runtime_error("a file of " + std::to_string(nBytes) + " bytes was made, not 2,000,000,000");
}

int Run() {
    const bench::WorkFile storeFile("create_bench.msf");
    const bench::WorkFile plainFile("create_bench_plain.bin");
    ISessionMgrPtr store = bench::CreateStore();
    const CapacitySetting setting(kCapacityBlocks);
    const auto [extendSeconds, createSeconds] = bench::MediansInTurn(
        kRuns,
        [&] {
            const double seconds = ExtendSeconds(plainFile.path());
            TakeAway(plainFile.path());
            return seconds;
        },
        [&] {
            const double seconds =
                bench::SecondsOf([&] { store->InitSessionFile(storeFile.path().c_str(), SMF_CREATE_FILE); });
            TakeAway(storeFile.path());
            return seconds;
        });
    bench::PrintRow("create a 2,000,000,000-byte session file (InitSessionFile)", {createSeconds * 1e3, "ms"}, kRuns,
                    "CreateFile + SetFilePointerEx + SetEndOfFile", {extendSeconds * 1e3, "ms"});
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
