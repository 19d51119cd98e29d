// The client history's benchmark files: an archive of 100 files of 1,000 sessions each,
// and the bare reading of their records that the history's figures are set against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

constexpr int kHistoryFiles = 100;
constexpr int kSessionsPerHistoryFile = 1000;
// The files of the largest archive: a million sessions, ten years of a busy clinic's.
constexpr int kMillionHistoryFiles = 1000;

// The folder of the archive's files (build/tests/history_bench_files), made on the first
// run and kept for the next ones: ArchiveSessions, 1,000 to a file, the oldest first;
// the files a run needs beyond those made before are added. A folder that an interrupted
// run left unfinished is made again.
std::string HistoryBenchFolder(int files = kHistoryFiles);
// The first files of it, the oldest first.
std::vector<std::string> HistoryBenchFiles(int files = kHistoryFiles);

// Every file opened with the session file library, one at a time, and every property of
// every session touched; the sum keeps the reads from being left out. Throws when a file
// does not open.
std::uint64_t BareReading(const std::vector<std::string>& files);
// Seconds that BareReading of the files takes; throws when it read nothing.
double BareReadingSeconds(const std::vector<std::string>& files);

}  // namespace bench
