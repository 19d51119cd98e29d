/*
 * Keeps an archive of generated session files on disk between benchmark runs and times a plain
 * reading of them. The mark file decides how many of the files can be used again, and the folder
 * is brought up to the count asked for before any path is handed out. The reading then takes those
 * paths in order, one open file at a time.
 */
#include "tests/bench/HistoryBenchFiles.h"

#include "sessionstore/msf/BlockFile.h"
#include "sessionstore/msf/SessionFile.h"
#include "tests/bench/BenchSessions.h"
#include "tests/bench/BenchSupport.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

// Written last: the files before it are whole. Its text names how many there are and
// what they hold, so that files of other sessions are made again.
constexpr char kMadeMark[] = "made.txt";
std::string MadeText(int files) { return std::to_string(files) + " files of 1,000 ArchiveSessions, version 2"; }

// The number has at least three digits: 7 gives archive-007.msf, 1000 gives archive-1000.msf.
std::string FileName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "archive-%03d.msf", n);
    return name;
}

// How many files the folder's mark says were made; 0 without a mark of these sessions.
int MadeFiles(const std::string& folder) {
    std::ifstream mark(folder + "\\" + kMadeMark);
    std::string text;
    std::getline(mark, text);
    int files = 0;
    // A missing mark leaves the text empty, so sscanf converts nothing and the count is 0.
    if (std::sscanf(text.c_str(), "%d", &files) != 1 || files <= 0)
        return 0;
    // The whole line has to match, not the number alone: a mark of 100 files with another version
    // counts as 0, and every file is written again.
    return text == MadeText(files) ? files : 0;
}

}  // namespace

std::string HistoryBenchFolder(int files) {
    const std::string folder = ProgramFolder() + "history_bench_files";
    const int made = MadeFiles(folder);
    if (made >= files)
        return folder;
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // The old mark goes before the first write, so that a run stopped halfway leaves no count
    // behind.
    RemoveWorkFile(folder + "\\" + kMadeMark);
    // With 100 files made and 1,000 asked for, n runs from 100 to 999, and file 100 begins at
    // session 100,000.
    for (int n = made; n < files; ++n)
        WriteSessionFile(folder + "\\" + FileName(n), ArchiveSessions(n * kSessionsPerHistoryFile, kSessionsPerHistoryFile));
    std::ofstream mark(folder + "\\" + kMadeMark);
    mark << MadeText(files) << "\n";
    // The flush brings out a failed open or write, which the stream does not report by itself.
    if (!mark.flush())
        throw std::runtime_error("cannot write " + folder + "\\" + kMadeMark);
    return folder;
}

std::vector<std::string> HistoryBenchFiles(int count) {
    const std::string folder = HistoryBenchFolder(count);
    std::vector<std::string> files;
    for (int n = 0; n < count; ++n)
        files.push_back(folder + "\\" + FileName(n));
    return files;
}

std::uint64_t BareReading(const std::vector<std::string>& files) {
    std::uint64_t sum = 0;
    for (const std::string& path : files) {
        std::string reason;
        std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, msf::Access::Read, &reason);
        if (!file)
            throw std::runtime_error(path + ": " + reason);
        const msf::SessionFile sf = msf::SessionFile::Open(std::move(file));
        for (std::size_t i = 0; i < sf.SessionCount(); ++i)
            for (const msf::Property& p : sf.session(i).properties)
                sum += p.id + static_cast<std::uint32_t>(p.intValue) + p.text.size();
    }
    return sum;
}

double BareReadingSeconds(const std::vector<std::string>& files) {
    std::uint64_t sum = 0;
    const double seconds = SecondsOf([&] { sum = BareReading(files); });
    // Using the sum here keeps the timed reading from being optimized away, and an empty list of
    // files ends here too.
    if (sum == 0)
        throw std::runtime_error("the bare reading read nothing");
    return seconds;
}

}  // namespace bench
