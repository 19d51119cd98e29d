// The client history's benchmark files: an archive of 100 files of 1,000 sessions each.
#pragma once

#include <string>
#include <vector>

namespace bench {

constexpr int kHistoryFiles = 100;
constexpr int kSessionsPerHistoryFile = 1000;

// The folder of the archive's files (build/tests/history_bench_files), made on the first
// run and kept for the next ones: ArchiveSessions, 1,000 to a file, the oldest first. A
// folder that an interrupted run left unfinished is made again.
std::string HistoryBenchFolder();
// Its files, the oldest first.
std::vector<std::string> HistoryBenchFiles();

}  // namespace bench
