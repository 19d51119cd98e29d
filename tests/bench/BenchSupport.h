// What every benchmark program shares: timing and medians, runs taken in turn with their
// floor's, the result lines that scripts/bench gathers into its table, the registered
// session store, a plain sequential read of files, and a folder of real files under build/.
#pragma once

#include "store/ISessionMgr.h"

#include <windows.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Seconds that body takes.
template <class Body>
double SecondsOf(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values);

// One line on stderr: the round's number and the last figure of each run, in order.
template <std::size_t N>
void LogRound(int round, const std::array<std::vector<double>, N>& values) {
    std::fprintf(stderr, "in turn, round %d:", round + 1);
    for (const std::vector<double>& v : values)
        std::fprintf(stderr, " %.4g", v.back());
    std::fprintf(stderr, "\n");
}

// The median over runs of what one run gives (the seconds per unit of one run, say);
// run is called once per run.
template <class Run>
double MedianOf(int runs, Run&& run) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i)
        values.push_back(run());
    return Median(std::move(values));
}

// The medians of runs taken in turn: each round calls every run once, in the order given
// (the floor first, then what is set against it: floor, body, floor, body, ...), so that
// a drift of the machine's load falls on all of them alike. Each run returns its figure
// (the seconds it took, say); the medians come in the same order. Each round's figures go
// to the log.
template <class... Run>
std::array<double, sizeof...(Run)> MediansInTurn(int runs, Run&&... run) {
    std::array<std::vector<double>, sizeof...(Run)> values;
    for (int i = 0; i < runs; ++i) {
        std::size_t n = 0;
        (values[n++].push_back(run()), ...);  // a comma fold: called left to right
        LogRound(i, values);
    }
    std::array<double, sizeof...(Run)> medians{};
    for (std::size_t n = 0; n < values.size(); ++n)
        medians[n] = Median(std::move(values[n]));
    return medians;
}

// A median and its unit, as a row shows it.
struct Figure {
    double value;
    const char* unit;
};

// One row on stdout: BENCH, measure, median, unit, runs, then the comparison or "-" three
// times, then the goal, the most the figure may be as a multiple of the compared one
// ("1.5" for within 1.5x), or "-".
void PrintRow(const std::string& measure, Figure figure, int runs, const std::string& comparedWith, Figure compared,
              std::optional<double> goal = std::nullopt);
void PrintRow(const std::string& measure, Figure figure, int runs);

// The pieces in which the floors read and write files: large enough that the calls cost
// nothing beside the bytes.
constexpr DWORD kPieceBytes = 1u << 20;
// Seconds of the physical floor of reading files: each read whole from its start, one
// after another, with ReadFile into one buffer of kPieceBytes, placed by the file pointer,
// no library between. Throws when not every byte of them was read.
double ReadWholeSeconds(const std::vector<std::string>& paths);
// The text that names that floor in a row.
extern const char kReadWholeName[];

// A new session store object from the registered server; throws when there is none.
ISessionMgrPtr CreateStore();

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();

// The path, under the program's folder, as a PC on the network reaches it: through the
// share \\BENCH-SRV\tests, which scripts/bench makes that folder. Throws when the share
// does not lead there.
std::string ThroughShare(const std::string& path);

// A file of the benchmarks' folder beside the programs (build/tests/bench_files): the
// folder is made when missing, and the file starts absent (one an interrupted run left
// goes); the file, and the folder once empty, go with the object.
class WorkFile {
public:
    explicit WorkFile(const char* pszName);
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
};

// The size of the file at path; throws when it cannot be read.
std::uint64_t FileSize(const std::string& path);
// Removes the file at path, if there is one; throws when it stays.
void RemoveWorkFile(const std::string& path);

// Runs body, the program's work, in a single-threaded COM apartment as the utility's
// main thread is; a failure becomes a message on stderr and exit code 1.
int RunBench(int (*body)());

}  // namespace bench
