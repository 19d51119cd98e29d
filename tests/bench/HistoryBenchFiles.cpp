#include "HistoryBenchFiles.h"

#include "BenchSessions.h"
#include "BenchSupport.h"
#include "BlockFile.h"
#include "SessionFile.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

// Written last: the files before it are whole. Its text names what they hold, so that
// files of other sessions are made again.
constexpr char kMadeMark[] = "made.txt";
constexpr char kMadeText[] = "100 files of 1,000 ArchiveSessions, version 2";

std::string FileName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "archive-%03d.msf", n);
    return name;
}

bool IsMade(const std::string& folder) {
    std::ifstream mark(folder + "\\" + kMadeMark);
    std::string text;
    std::getline(mark, text);
    return text == kMadeText;
}

}  // namespace

std::string HistoryBenchFolder() {
    const std::string folder = ProgramFolder() + "history_bench_files";
    if (IsMade(folder))
        return folder;
    ::CreateDirectoryA(folder.c_str(), nullptr);
    RemoveWorkFile(folder + "\\" + kMadeMark);
    for (int n = 0; n < kHistoryFiles; ++n)
        WriteSessionFile(folder + "\\" + FileName(n), ArchiveSessions(n * kSessionsPerHistoryFile, kSessionsPerHistoryFile));
    std::ofstream mark(folder + "\\" + kMadeMark);
    mark << kMadeText << "\n";
    if (!mark.flush())
        throw std::runtime_error("cannot write " + folder + "\\" + kMadeMark);
    return folder;
}

std::vector<std::string> HistoryBenchFiles() {
    const std::string folder = HistoryBenchFolder();
    std::vector<std::string> files;
    for (int n = 0; n < kHistoryFiles; ++n)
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

}  // namespace bench
