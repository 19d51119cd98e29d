// Benchmark: archiving a full card of some 200 MB of recorded data with the session file
// library (ArchiveCard: copy, flush, read back and compare, rename), against CopyFile of
// the same card file into the same folder, as it is and flushed to the disk, and against
// the physical floor, a flushed copy of the same bytes into the archive folder (ReadFile,
// WriteFile, FlushFileBuffers), with the card in the cache (warm) and out of it (cold);
// then the same into a folder reached as a network share (a UNC path). Each runs in turn
// with its floors.
#include "sessionstore/msf/Archive.h"
#include "sessionstore/msf/Folder.h"
#include "sessionstore/msf/SessionFile.h"
#include "tests/bench/BenchSupport.h"
#include "tests/bench/ColdFile.h"
#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kRuns = 5;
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

// Seconds that a copy of the file at from to the path to takes with the file system alone,
// as the archive's copy could be at best: read and written in large pieces, then flushed
// to the disk; the copy goes afterwards.
double FlushedCopySeconds(const std::string& from, const std::string& to) {
    const double seconds = bench::SecondsOf([&] {
        HANDLE in = ::CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        HANDLE out = ::CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        std::vector<char> piece(bench::kPieceBytes);
        DWORD read = 0, written = 0;
        bool ok = in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE;
        while (ok && (ok = ::ReadFile(in, piece.data(), bench::kPieceBytes, &read, nullptr)) && read > 0)
            ok = ::WriteFile(out, piece.data(), read, &written, nullptr) && written == read;
        ok = ok && ::FlushFileBuffers(out);
        if (in != INVALID_HANDLE_VALUE)
            ::CloseHandle(in);
        if (out != INVALID_HANDLE_VALUE)
            ok = ::CloseHandle(out) && ok;
        if (!ok)
            throw std::runtime_error("cannot copy " + from + " to " + to + " and flush it");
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

// The longest wait for a progress report in any run it was given to, from the start to the end.
class LongestGap {
public:
    msf::ArchiveProgress Watch() {
        return [this, last = std::chrono::steady_clock::now()](std::uint64_t, std::uint64_t) mutable {
            const auto now = std::chrono::steady_clock::now();
            m_seconds = std::max(m_seconds, std::chrono::duration<double>(now - last).count());
            last = now;
            return true;
        };
    }
    double seconds() const { return m_seconds; }

private:
    double m_seconds = 0;
};

std::string Measure() {
    const std::uint64_t dataBytes = std::uint64_t{kSessions} * kSessionBlocks * msf::kBlockSize;
    return "archive a full card, " + std::to_string(dataBytes / 1000000) + " MB of sessions (ArchiveCard)";
}

// The archive into a local folder against its floors, the card warm and then cold.
void LocalRows(const std::string& card, const std::string& copy, const std::string& folder) {
    LongestGap gap;
    const auto archive = [&] { return ArchiveSeconds(card, folder, gap.Watch()); };
    const auto flushedCopy = [&] { return FlushedCopySeconds(card, folder + "\\copy.msf"); };
    const auto [copySeconds, copyFlushSeconds, floorSeconds, archiveSeconds] = bench::MediansInTurn(
        kRuns, [&] { return CopySeconds(card, copy, false); }, [&] { return CopySeconds(card, copy, true); }, flushedCopy,
        archive);
    const bench::Figure archived{archiveSeconds * 1e3, "ms"};
    bench::PrintRow(Measure(), archived, kRuns, "CopyFile of the card file", {copySeconds * 1e3, "ms"});
    bench::PrintRow(Measure(), archived, kRuns, "CopyFile, then FlushFileBuffers of the copy",
                    {copyFlushSeconds * 1e3, "ms"});
    const char kFloor[] = "ReadFile + WriteFile (1 MiB pieces) + FlushFileBuffers into the archive folder";
    bench::PrintRow(Measure() + ", warm card", archived, kRuns, kFloor, {floorSeconds * 1e3, "ms"}, 1.2);

    // Out of the cache before each run, as a card is when it is put in.
    const auto [coldFloorSeconds, coldArchiveSeconds] = bench::MediansInTurn(
        kRuns,
        [&] {
            bench::DropFromCache(card);
            return flushedCopy();
        },
        [&] {
            bench::DropFromCache(card);
            return archive();
        });
    bench::PrintRow(Measure() + ", cold card", {coldArchiveSeconds * 1e3, "ms"}, kRuns, std::string(kFloor) + ", cold card",
                    {coldFloorSeconds * 1e3, "ms"}, 1.2);
    // What the progress window's bar moves with: it must move four times a second.
    bench::PrintRow("archive a full card, longest wait for a progress report, warm or cold", {gap.seconds() * 1e3, "ms"},
                    2 * kRuns, "a quarter of a second", {250, "ms"}, 1.0);
}

int Run() {
    const bench::WorkFile card("archive_bench_card.msf");
    const bench::WorkFile copy("archive_bench_copy.msf");
    const ScratchFolder folder(bench::ProgramFolder() + "bench_files");  // the runs' archive folder
    MakeCard(card.path());
    LocalRows(card.path(), copy.path(), folder.path());

    const ScratchFolder shared(bench::ThroughShare(bench::ProgramFolder() + "bench_files"));
    const auto [sharedCopySeconds, sharedArchiveSeconds] = bench::MediansInTurn(
        kRuns, [&] { return CopySeconds(card.path(), shared.Path("copy.msf"), true); },
        [&] { return ArchiveSeconds(card.path(), shared.path(), nullptr); });
    bench::PrintRow(Measure() + " into a folder of \\\\BENCH-SRV\\tests (UNC)", {sharedArchiveSeconds * 1e3, "ms"}, kRuns,
                    "CopyFile into that folder, then FlushFileBuffers", {sharedCopySeconds * 1e3, "ms"});
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
