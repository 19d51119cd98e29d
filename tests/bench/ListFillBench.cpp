// Benchmark: fills the main window's session list from a 10,000-session file opened
// through the registered session store, and prints the time per session beside the
// time a bare report-style list view takes to take the same rows with the same texts.
//   list_fill_bench [SESSIONS]
#include "MemoryBlockFile.h"
#include "SessionFile.h"
#include "shell/CFUtilityApp.h"
#include "shell/CFUtilityDlg.h"
#include "shell/Language.h"
#include "shell/SessionListColumns.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 3;  // the best of these is reported

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string ProgramFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

constexpr std::uint32_t kBlocksPerSession = 4;  // the record and a little data

// Sessions as a card holds them: mostly this device's, with scripts and open sessions,
// now and then another device's.
msf::NewSession Session(int i) {
    using msf::Property;
    msf::NewSession s;
    const bool bOwn = i % 10 != 9;
    s.properties = {Property::Int(msf::PROP_DEVICE_TYPE, 0, bOwn ? 7 : 6),
                    Property::Text(msf::PROP_DEVICE_SERIAL, 0, bOwn ? "OX-00123" : "CB0456"),
                    Property::Date(msf::PROP_START_DATE, 0, 46000.0 + i / 4.0),
                    Property::Real(msf::PROP_DURATION, 0, static_cast<float>(600 + i % 3000)),
                    Property::Int(msf::PROP_CHANNEL_MASK, 0, 3),
                    Property::Int(SMP_CLIENT_ID, 0, i % 40),
                    Property::Text(SMP_CLIENT_INITIALS, 0, "JD"),
                    Property::Int(SMP_SESSION_TYPE, 0, 2),
                    Property::Int(SMP_PHASE_COUNT, 0, i % 4 == 0 ? 0 : 3),
                    Property::Int(SMP_OPEN_SESSION_GRAPH, 0, i % 5),
                    Property::Text(SMP_SCRIPT_NAME, 0, "Pelvic floor - strength")};
    s.endBlock = msf::kFirstSessionBlock + kBlocksPerSession * static_cast<std::uint32_t>(i + 1);
    return s;
}

std::string BuildFile(int sessions) {
    char temp[MAX_PATH] = "";
    ::GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "list_fill_bench.msf";
    // Built in memory and written in one go.
    auto image = std::make_unique<msf::MemoryBlockFile>();
    msf::MemoryBlockFile* raw = image.get();
    msf::SessionFile::Create(*image, kBlocksPerSession * static_cast<std::uint32_t>(sessions) + 64, 46000.0);
    msf::SessionFile sf = msf::SessionFile::Open(std::move(image));
    for (int i = 0; i < sessions; ++i)
        sf.Append(Session(i));
    msf::RemoveFile(path);
    std::string error;
    auto file = msf::OpenBlockFile(path, msf::Access::CreateNew, &error);
    if (!file || !file->Write(0, raw->bytes.data(), raw->bytes.size()))
        throw msf::Error("cannot write " + path + ": " + error);
    return path;
}

// The English module, as the program runs with it: chosen through the profile, so that
// the modules beside it raise no language question.
void UseEnglishModule() {
    char previous[MAX_PATH] = "";
    ::GetCurrentDirectoryA(sizeof previous, previous);
    ::SetCurrentDirectoryA((ProgramFolder() + "..\\lang").c_str());
    AfxGetApp()->WriteProfileInt(PROFILE_LANGUAGE_SECTION, PROFILE_LANGUAGE_ENTRY, 0);
    ChooseInterfaceLanguage();
    ::SetCurrentDirectoryA(previous);
}

bool StoreRegistered() {
    IUnknown* pUnknown = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_SessionMgr, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  reinterpret_cast<void**>(&pUnknown))))
        return false;
    pUnknown->Release();
    return true;
}

using Rows = std::vector<std::vector<CString>>;

Rows ListTexts(const CListCtrl& list) {
    Rows rows(static_cast<size_t>(list.GetItemCount()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < SESSION_LIST_COLUMNS; ++c)
            rows[r].push_back(list.GetItemText(static_cast<int>(r), c));
    return rows;
}

// Seconds a bare report-style list view in a hidden window takes to take the rows,
// drawing turned off around the whole as the session list does.
double BareListSeconds(const Rows& rows) {
    HWND hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 400, nullptr, nullptr, nullptr, nullptr);
    HWND hList = ::CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0, 780,
                                   380, hParent, nullptr, nullptr, nullptr);
    CListCtrl list;
    list.m_hWnd = hList;
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int c = 0; c < SESSION_LIST_COLUMNS; ++c)
        list.InsertColumn(c, "", LVCFMT_LEFT, 90);
    const auto start = Clock::now();
    list.SetRedraw(FALSE);
    for (const auto& row : rows) {
        const int nRow = list.InsertItem(list.GetItemCount(), row[0]);
        for (int c = 1; c < SESSION_LIST_COLUMNS; ++c)
            list.SetItemText(nRow, c, row[static_cast<size_t>(c)]);
    }
    list.SetRedraw(TRUE);
    ::InvalidateRect(hList, nullptr, TRUE);
    const double seconds = Seconds(start);
    ::DestroyWindow(hParent);
    return seconds;
}
}  // namespace

int main(int argc, char** argv) {
    const int sessions = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (sessions <= 0) {
        std::fprintf(stderr, "usage: list_fill_bench [SESSIONS]\n");
        return 2;
    }
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    theApp.SetRegistryKey("Quillmark Ltd");
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (!StoreRegistered()) {
        std::fprintf(stderr, "the session store is not registered\n");
        return 1;
    }
    const std::string path = BuildFile(sessions);
    UseEnglishModule();

    CCFUtilityDlg dlg;
    if (!dlg.Create()) {
        std::fprintf(stderr, "cannot create the main window\n");
        return 1;
    }
    double fillSeconds = 1e30;
    try {
        g_pSessionMgr->OpenSessionFile(path.c_str());
        dlg.m_bFileOpen = true;
        // The list shows in the file-open state, inside the hidden window.
        dlg.m_lcSessions.ShowWindow(SW_SHOW);
        for (int run = 0; run < kRuns; ++run) {
            dlg.SetupSessionListColumns();
            const auto start = Clock::now();
            dlg.FillSessionList();
            fillSeconds = std::min(fillSeconds, Seconds(start));
        }
    } catch (const _com_error& e) {
        std::fprintf(stderr, "store error 0x%08lx: %s\n", static_cast<unsigned long>(e.Error()),
                     static_cast<const char*>(e.Description()));
        return 1;
    }
    const Rows rows = ListTexts(dlg.m_lcSessions);
    double bareSeconds = 1e30;
    for (int run = 0; run < kRuns; ++run)
        bareSeconds = std::min(bareSeconds, BareListSeconds(rows));
    g_pSessionMgr->OpenSessionFile("");
    ::DeleteFileA(path.c_str());

    const double n = static_cast<double>(rows.size());
    std::printf("sessions                      %zu (%s counted)\n", rows.size(),
                static_cast<const char*>(dlg.m_stSessionCount.GetWindowText()));
    std::printf("FillSessionList               %.1f ms (%.2f us per session)\n", fillSeconds * 1e3, fillSeconds * 1e6 / n);
    std::printf("bare list view, same rows     %.1f ms (%.2f us per session)\n", bareSeconds * 1e3, bareSeconds * 1e6 / n);
    std::printf("difference: reads, formatting %.1f ms (%.2f us per session)\n", (fillSeconds - bareSeconds) * 1e3,
                (fillSeconds - bareSeconds) * 1e6 / n);
    return 0;
}
