// Benchmark: the utility as the user starts it, a process of its own in an application
// folder, measured from this process:
// - start-up to the main window shown, against a program that shows an empty dialog, and
//   that of a program that shows the main window's template alone (its controls and
//   nothing of the utility's start-up) against the same;
// - peak memory with no file open, against that empty dialog program;
// - peak memory with a 10,000-session file open, against no file open.
// Each runs in turn with what it is set against, run by run. The file goes on the card in
// E:, which the open command's scan finds by itself; the card must hold no other session
// file, so any there are removed.
#include "res/resource.h"
#include "tests/bench/BenchSessions.h"
#include "tests/bench/BenchSupport.h"
#include "tests/driver/RemoteWindows.h"
#include "tests/driver/UtilityProcess.h"

#include <psapi.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kStartRuns = 7;
constexpr int kMemoryRuns = 3;
constexpr int kSessions = 10000;
constexpr DWORD kTimeoutMs = 120000;
const char kUtilityCaption[] = "Tenvora Orvexa Compact Flash Utility (ALPHA version)";
const char kEmptyDialogCaption[] = "Empty dialog";
const char kTemplateCaption[] = "Main window template";

// The utility's language set to English for the runs, so that no question comes first;
// what was stored before is put back.
class EnglishForTheRuns {
public:
    EnglishForTheRuns() : m_nPrevious(UtilityLanguageIndex()) { SetUtilityLanguageIndex(0); }
    ~EnglishForTheRuns() { SetUtilityLanguageIndex(m_nPrevious); }
    EnglishForTheRuns(const EnglishForTheRuns&) = delete;
    EnglishForTheRuns& operator=(const EnglishForTheRuns&) = delete;

private:
    std::optional<DWORD> m_nPrevious;
};

HWND WaitForWindowOf(const UtilityProcess& process, const char* caption) {
    // Looked for every millisecond: the wait is what is measured.
    if (HWND hWnd = windriver::WaitForShownWindow(caption, process.pid(), kTimeoutMs, 1))
        return hWnd;
    throw std::runtime_error(std::string("no window \"") + caption + "\" came");
}

void Close(const UtilityProcess& process, HWND hWnd) {
    windriver::AskToClose(hWnd);
    if (!process.WaitForExit(kTimeoutMs))
        throw std::runtime_error("the program did not end when its window was closed");
}

// Seconds from starting the program to its window shown.
double StartSeconds(const AppFolder& folder, const char* program, const char* caption) {
    HWND hWnd = nullptr;
    std::unique_ptr<UtilityProcess> process;
    const double seconds = bench::SecondsOf([&] {
        process = std::make_unique<UtilityProcess>(folder, program);
        hWnd = WaitForWindowOf(*process, caption);
    });
    Close(*process, hWnd);
    return seconds;
}

double PeakMiB(const UtilityProcess& process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(process.process(), &counters, sizeof counters))
        throw std::runtime_error("no memory counters for the program");
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

// Peak working set of a program whose window is shown, after then() has run in it.
template <class Then>
double PeakAfter(const AppFolder& folder, const char* program, const char* caption, Then then) {
    UtilityProcess process(folder, program);
    HWND hWnd = WaitForWindowOf(process, caption);
    then(hWnd);
    const double mib = PeakMiB(process);
    Close(process, hWnd);
    return mib;
}

int Body() {
    if (::GetDriveTypeA("E:\\") != DRIVE_REMOVABLE)
        throw std::runtime_error("E: is not a removable drive in this prefix (scripts/bench sets it up)");
    AppFolder folder;
    for (const char* program : {"empty_dialog.exe", "main_window_template.exe"}) {
        if (!::CopyFileA((bench::ProgramFolder() + program).c_str(), (folder.path() + "\\" + program).c_str(), FALSE))
            throw std::runtime_error(std::string(program) + " is not beside the benchmark");
    }
    EnglishForTheRuns english;

    // Each program in turn with the empty dialog program, its floor, run by run.
    const auto startUp = [&](const char* program, const char* caption) {
        return [&folder, program, caption] { return StartSeconds(folder, program, caption); };
    };
    const auto [startEmpty, startUtility, startTemplate] =
        bench::MediansInTurn(kStartRuns, startUp("empty_dialog.exe", kEmptyDialogCaption),
                             startUp("CFUtility.exe", kUtilityCaption),
                             startUp("main_window_template.exe", kTemplateCaption));
    bench::PrintRow("start-up to the main window shown", {startUtility * 1e3, "ms"}, kStartRuns,
                    "empty dialog program", {startEmpty * 1e3, "ms"});
    bench::PrintRow("start-up, the main window's template alone", {startTemplate * 1e3, "ms"}, kStartRuns,
                    "empty dialog program", {startEmpty * 1e3, "ms"});

    // The card holds the 10,000-session file only while the utility that opens it runs.
    if (!RemoveSessionFiles("E:\\"))
        throw std::runtime_error("a session file on E: cannot be removed");
    const std::string card = "E:\\Bench.msf";
    const std::vector<msf::NewSession> sessions = bench::CardSessions(kSessions);
    const auto openCard = [](HWND hMain) {
        windriver::PressButton(hMain, IDC_OPEN_BUTTON);
        windriver::RemoteListView listed(::GetDlgItem(hMain, IDC_SESSION_LIST));
        if (!windriver::WaitUntil([&] { return listed.RowCount() == kSessions; }, kTimeoutMs))
            throw std::runtime_error("the 10,000 sessions were not listed");
    };
    const auto nothing = [](HWND) {};
    const auto [peakEmpty, peakNoFile, peakOpen] = bench::MediansInTurn(
        kMemoryRuns, [&] { return PeakAfter(folder, "empty_dialog.exe", kEmptyDialogCaption, nothing); },
        [&] { return PeakAfter(folder, "CFUtility.exe", kUtilityCaption, nothing); },
        [&] {
            bench::WriteSessionFile(card, sessions);
            const double mib = PeakAfter(folder, "CFUtility.exe", kUtilityCaption, openCard);
            bench::RemoveWorkFile(card);
            return mib;
        });
    bench::PrintRow("peak memory, no file open", {peakNoFile, "MiB"}, kMemoryRuns, "empty dialog program",
                    {peakEmpty, "MiB"});
    bench::PrintRow("peak memory, 10,000-session file open", {peakOpen, "MiB"}, kMemoryRuns, "no file open",
                    {peakNoFile, "MiB"});
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Body); }
