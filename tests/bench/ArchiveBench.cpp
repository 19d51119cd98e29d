// Benchmark: archiving a full card of some 200 MB of recorded data with the session file
// library (ArchiveCard: copy, flush, read back and compare, rename), against CopyFile of
// the same card file into the same folder, as it is and flushed to the disk; and the same
// into a folder reached as a network share (a UNC path), run by run with the flushed copy
// into that folder.
#include "sessionstore/msf/Archive.h"
#include "sessionstore/msf/Folder.h"
#include "sessionstore/msf/SessionFile.h"
#include "tests/bench/BenchSupport.h"
#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kRuns = 3;
constexpr std::uint32_t kSessions = 100;
constexpr std::uint32_t kSessionBlocks = 4096;  // 2 MiB a session: 204.8 seconds of data
constexpr std::uint32_t kCapacityBlocks = msf::kFirstSessionBlock + kSessions * kSessionBlocks;

// A full card, every block of it written as a device leaves it.
void MakeCard(const std::string& path) {
    msf::CreateSessionFile(path, kCapacityBlocks, 46000.0);
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, msf::Access::ReadWrite, &reason);
    if (!file)
        throw std::runtime_error("cannot open " + path + ": " + reason);
    msf::SessionFile card = msf::SessionFile::Open(std::move(file));
    std::vector<std::uint32_t> data((4u << 20) / 4);
    for (std::uint32_t i = 0; i < kSessions; ++i) {
        msf::NewSession s;
        s.properties = {msf::Property::Int(msf::PROP_DEVICE_TYPE, 0, 7), msf::Property::Text(msf::PROP_DEVICE_SERIAL, 0, "OX-1"),
                        msf::Property::Date(msf::PROP_START_DATE, 0, 46080.5 + i),
                        msf::Property::Real(msf::PROP_DURATION, 0, kSessionBlocks / 20.0f)};
        s.endBlock = card.header().endBlock + kSessionBlocks;
        card.Append(s);
        const msf::Session& added = card.session(i);
        const std::uint64_t from = std::uint64_t{added.startBlock + added.recordBlocks} * msf::kBlockSize;
        const std::uint64_t to = std::uint64_t{added.endBlock} * msf::kBlockSize;
        for (std::uint64_t at = from; at < to; at += data.size() * 4) {
            for (std::size_t w = 0; w < data.size(); ++w)
                data[w] = static_cast<std::uint32_t>((at / 4 + w) * 2654435761u);
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(data.size() * 4, to - at));
            if (!card.file().Write(at, data.data(), n))
                throw std::runtime_error("cannot write " + path);
        }
    }
}

// Removes an archive file, read-only as the run leaves it, for the next run.
void TakeAway(const std::string& path) {
    msf::SetReadOnly(path, false, nullptr);
    if (!::DeleteFileA(path.c_str()))
        throw std::runtime_error("cannot remove " + path);
}

// Seconds that a copy of the file at from to the path to takes, flushed to the disk when
// asked (CopyFile leaves the copy in the cache; ArchiveCard's file is on the disk when it
// returns); the copy goes afterwards.
double CopySeconds(const std::string& from, const std::string& to, bool flush) {
    const double seconds = bench::SecondsOf([&] {
        if (!::CopyFileA(from.c_str(), to.c_str(), TRUE))
            throw std::runtime_error("cannot copy " + from + " to " + to);
        if (flush) {
            HANDLE h = ::CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            const bool flushed = h != INVALID_HANDLE_VALUE && ::FlushFileBuffers(h);
            if (h == INVALID_HANDLE_VALUE || !::CloseHandle(h) || !flushed)
                throw std::runtime_error("cannot flush " + to);
        }
    });
    TakeAway(to);
    return seconds;
}

// Seconds that ArchiveCard of the whole card into folder takes; the archive file goes
// afterwards.
double ArchiveSeconds(const std::string& card, const std::string& folder, const msf::ArchiveProgress& progress) {
    msf::ArchiveResult result;
    const double seconds =
        bench::SecondsOf([&] { result = msf::ArchiveCard(card, folder, {2026, 12, 18, 9, 41, 7}, progress); });
    if (result.archived != kSessions)
        throw std::runtime_error(std::to_string(result.archived) + " sessions archived, not " + std::to_string(kSessions));
    TakeAway(result.file);
    return seconds;
}

int Run() {
    const bench::WorkFile card("archive_bench_card.msf");
    const bench::WorkFile copy("archive_bench_copy.msf");
    const ScratchFolder folder(bench::ProgramFolder() + "bench_files");  // the runs' archive folder
    MakeCard(card.path());
    const std::uint64_t dataBytes = std::uint64_t{kSessions} * kSessionBlocks * msf::kBlockSize;
    // The longest wait for a progress report in any run, from the start to the end.
    double longestGapSeconds = 0;
    const double archiveSeconds = bench::MedianOf(kRuns, [&] {
        auto last = std::chrono::steady_clock::now();
        return ArchiveSeconds(card.path(), folder.path(), [&](std::uint64_t, std::uint64_t) {
            const auto now = std::chrono::steady_clock::now();
            longestGapSeconds = std::max(longestGapSeconds, std::chrono::duration<double>(now - last).count());
            last = now;
            return true;
        });
    });
    const auto copySeconds = [&](bool flush) {
        return bench::MedianOf(kRuns, [&] { return CopySeconds(card.path(), copy.path(), flush); });
    };
    const std::string measure = "archive a full card, " + std::to_string(dataBytes / 1000000) + " MB of sessions (ArchiveCard)";
    bench::PrintRow(measure, {archiveSeconds * 1e3, "ms"}, kRuns, "CopyFile of the card file", {copySeconds(false) * 1e3, "ms"});
    bench::PrintRow(measure, {archiveSeconds * 1e3, "ms"}, kRuns, "CopyFile, then FlushFileBuffers of the copy",
                    {copySeconds(true) * 1e3, "ms"});
    // What the progress window's bar moves with: it must move four times a second.
    bench::PrintRow("archive a full card, longest wait for a progress report", {longestGapSeconds * 1e3, "ms"}, kRuns,
                    "a quarter of a second", {250, "ms"});

    // The two take turns, run by run, so that a change in the machine's load falls on both.
    const ScratchFolder shared(bench::ThroughShare(bench::ProgramFolder() + "bench_files"));
    std::vector<double> sharedArchive, sharedCopy;
    for (int run = 0; run < kRuns; ++run) {
        sharedCopy.push_back(CopySeconds(card.path(), shared.Path("copy.msf"), true));
        sharedArchive.push_back(ArchiveSeconds(card.path(), shared.path(), nullptr));
    }
    bench::PrintRow(measure + " into a folder of \\\\BENCH-SRV\\tests (UNC)", {bench::Median(sharedArchive) * 1e3, "ms"}, kRuns,
                    "CopyFile into that folder, then FlushFileBuffers", {bench::Median(sharedCopy) * 1e3, "ms"});
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
