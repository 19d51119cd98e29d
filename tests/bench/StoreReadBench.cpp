// Benchmark: opens a 10,000-session file through the registered session store and reads
// every session as the session list does, printing the time per session.
//   store_read_bench [SESSIONS]
#include "MemoryBlockFile.h"
#include "SessionFile.h"
#include "store/ISessionMgr.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

// Reads the clock when it is called, so a caller must call it straight after the work it times.
// The steady clock keeps a change of the system time out of the result.
double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Leaves a complete, closed file for the store to open and returns its path; main deletes it after
// a successful run. A failed write throws msf::Error with the path and the reason.
std::string BuildFile(int sessions) {
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "store_read_bench.msf";
    // Built in memory (sessions of one record block each) and written in one go.
    auto image = std::make_unique<msf::MemoryBlockFile>();
    // The image is moved into sf below, so this pointer is the way back to its bytes for the
    // write. It must not be used once sf is gone.
    msf::MemoryBlockFile* raw = image.get();
    // Create has to come before Open, which needs a laid-out image to work on. For 10,000 sessions
    // the second argument is 10,064.
    msf::SessionFile::Create(*image, static_cast<std::uint32_t>(sessions) + 64, 46000.0);
    msf::SessionFile sf = msf::SessionFile::Open(std::move(image));
    for (int i = 0; i < sessions; ++i) {
        msf::NewSession s;
        // The values vary by session, so the file is not one record repeated. Session 41, for
        // example, gets the start date 46010.25 and client 1, since the client numbers start again
        // after 40.
        s.properties = {msf::Property::Int(msf::PROP_DEVICE_TYPE, 0, 7),
                        msf::Property::Text(msf::PROP_DEVICE_SERIAL, 0, "OX-00123"),
                        msf::Property::Date(msf::PROP_START_DATE, 0, 46000.0 + i / 4.0),
                        msf::Property::Real(msf::PROP_DURATION, 0, 0.0f),
                        msf::Property::Int(msf::PROP_CHANNEL_MASK, 0, 3),
                        msf::Property::Int(SMP_CLIENT_ID, 0, i % 40),
                        msf::Property::Text(SMP_CLIENT_INITIALS, 0, "JD"),
                        msf::Property::Int(SMP_SESSION_TYPE, 0, 2),
                        msf::Property::Int(SMP_PHASE_COUNT, 0, 3),
                        msf::Property::Text(SMP_SCRIPT_NAME, 0, "Pelvic floor - strength")};
        sf.Append(s);
    }
    msf::RemoveFile(path);
    std::string error;
    // The handle closes when this function returns, before the store opens the same path.
    auto file = msf::OpenBlockFile(path, msf::Access::CreateNew, &error);
    if (!file || !file->Write(0, raw->bytes.data(), raw->bytes.size()))
        throw msf::Error("cannot write " + path + ": " + error);
    return path;
}
}  // namespace

int main(int argc, char** argv) {
    const int sessions = argc > 1 ? std::atoi(argv[1]) : 10000;
    const std::string path = BuildFile(sessions);
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ISessionMgrPtr store;
    IUnknown* pUnknown = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_SessionMgr, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&pUnknown))) ||
        FAILED(store.QueryFrom(pUnknown))) {
        std::fprintf(stderr, "the session store is not registered\n");
        return 1;
    }
    // The smart pointer holds its own reference after the query, so the one from CoCreateInstance
    // is given back here.
    pUnknown->Release();
    try {
        const auto opened = Clock::now();
        store->OpenSessionFile(path.c_str());
        // Taken before the second clock starts, so opening and reading are measured apart.
        const double openSeconds = Seconds(opened);
        const auto read = Clock::now();
        const long count = store->GetSessionCount();
        for (long i = 0; i < count; ++i) {
            // The getters below take no session number: they read whichever session was selected
            // last. Their results are dropped because the cost of the calls is what counts.
            store->SelectSession(i);
            store->GetSessionDate();
            store->GetSessionDuration();
            store->GetDeviceType();
            store->GetIntValue(SMP_CLIENT_ID, 0);
            store->GetTextValue(SMP_CLIENT_INITIALS, 0);
            store->GetIntValue(SMP_SESSION_TYPE, 0);
            store->GetIntValue(SMP_PHASE_COUNT, 0);
            store->GetTextValue(SMP_SCRIPT_NAME, 0);
            store->GetDeviceSerial();
        }
        const double readSeconds = Seconds(read);
        // Comes after both times are taken, so it counts in neither, and before the file is
        // deleted.
        store->OpenSessionFile("");
        std::printf("sessions                    %ld\n", count);
        // Seconds times 1e3 are milliseconds, and times 1e6 microseconds: 0.05 s for 10,000
        // sessions prints as 50.0 ms and 5.00 us per session.
        std::printf("open                        %.1f ms (%.2f us per session)\n", openSeconds * 1e3,
                    openSeconds * 1e6 / static_cast<double>(count));
        std::printf("read as the list does       %.1f ms (%.2f us per session)\n", readSeconds * 1e3,
                    readSeconds * 1e6 / static_cast<double>(count));
    } catch (const _com_error& e) {
        std::fprintf(stderr, "store error 0x%08lx: %s\n", static_cast<unsigned long>(e.Error()),
                     static_cast<const char*>(e.Description()));
        return 1;
    }
    ::DeleteFileA(path.c_str());
    return 0;
}
