// What every benchmark program shares: timing and medians, the result lines that
// scripts/bench gathers into its table, the registered session store, and a folder of
// real files under build/.
#pragma once

#include "store/ISessionMgr.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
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

// The median over runs of what one run gives (the seconds per unit of one run, say);
// run is called once per run.
template <class Run>
double MedianOf(int runs, Run&& run) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i)
        values.push_back(run());
    return Median(std::move(values));
}

// A median and its unit, as a row shows it.
struct Figure {
    double value;
    const char* unit;
};

// One row on stdout: BENCH, measure, median, unit, runs, then the comparison or "-" three times.
void PrintRow(const std::string& measure, Figure figure, int runs, const std::string& comparedWith, Figure compared);
void PrintRow(const std::string& measure, Figure figure, int runs);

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
