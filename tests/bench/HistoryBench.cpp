// Benchmark: the client history's table over an archive of 100 files of 1,000 sessions
// each: ReadHistory against the session file library's bare reading of the same records
// and against a plain sequential ReadFile of the files' bytes, in turn, in a local folder
// and in one reached as a network share (a UNC path); SortRows of every row against the
// 200 ms a click on a heading may take, and the table's memory against 30 MB.
#include "history/HistoryTable.h"
#include "history/HistoryView.h"
#include "tests/bench/BenchSupport.h"
#include "tests/bench/HistoryBenchFiles.h"
#include "tests/support/ReportFixtures.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kRuns = 5;

std::size_t TextBytes(const std::string& text) {
    // A text longer than the string's own buffer takes its characters from the heap.
    return sizeof text + (text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0);
}

// What the table holds: its rows, texts and clients (the file names are few).
std::size_t TableBytes(const history::HistoryTable& t) {
    std::size_t bytes = t.rows.capacity() * sizeof(history::HistoryRow);
    bytes += t.texts.capacity() * sizeof(std::string);
    for (const std::string& text : t.texts)
        bytes += TextBytes(text) - sizeof text;
    bytes += t.clients.capacity() * sizeof(history::Client);
    for (const history::Client& c : t.clients)
        bytes += TextBytes(c.initials) + TextBytes(c.id) + TextBytes(c.name) - 3 * sizeof(std::string);
    return bytes;
}

const char* const kColumnNames[] = {"Date", "Duration", "Client", "Type", "Script", "Serial",
                                    "Channel A work mean", "Channel A work max", "Channel A rest mean",
                                    "Channel B work mean", "Channel B work max", "Channel B rest mean"};

// ReadHistory of the files in turn with its floors, the library's bare reading of their
// records and a plain read of their bytes, run by run, so that a drift of the machine's
// load falls on all; a row for each floor, and the table read last.
history::HistoryTable ReadAndCompare(const std::vector<std::string>& files, const std::string& where) {
    const SessionListTexts texts = report_test::EnglishListTexts();
    history::HistoryTable table;
    const auto [bareSeconds, wholeSeconds, readSeconds] = bench::MediansInTurn(
        kRuns, [&] { return bench::BareReadingSeconds(files); }, [&] { return bench::ReadWholeSeconds(files); },
        [&] {
            table = {};
            return bench::SecondsOf(
                [&] { table = history::ReadHistory(files, texts, AnsiFileText, msf::OpenBlockFile, files.size()); });
        });
    std::uint64_t bytes = 0;
    for (const std::string& file : files)
        bytes += bench::FileSize(file);
    if (!table.unreadable.empty())
        throw std::runtime_error(table.unreadable.front());
    const std::string measure =
        "ReadHistory of 100,000 sessions in 100 files" + where + " (" + std::to_string(table.rows.size()) + " rows)";
    bench::PrintRow(measure, {readSeconds * 1e3, "ms"}, kRuns, "bare reading of the records (msf, every property)",
                    {bareSeconds * 1e3, "ms"});
    bench::PrintRow(measure + ", " + std::to_string(bytes / 1000000) + " MB", {readSeconds * 1e3, "ms"}, kRuns,
                    bench::kReadWholeName, {wholeSeconds * 1e3, "ms"}, 1.5);
    return table;
}

int Run() {
    std::vector<std::string> files = bench::HistoryBenchFiles();
    const history::HistoryTable table = ReadAndCompare(files, "");
    for (std::string& file : files)
        file = bench::ThroughShare(file);
    ReadAndCompare(files, " of \\\\BENCH-SRV\\tests (UNC)");
    const std::size_t sessions = std::size_t{bench::kHistoryFiles} * bench::kSessionsPerHistoryFile;

    // Each column both ways from the same shuffled order, the order a click meets being
    // anything; the slowest column's median is the row.
    std::vector<std::uint32_t> shuffled = history::FilterRows(table, {});
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(2026));
    double slowest = 0;
    std::string slowestName;
    for (std::size_t c = 0; c < history::kHistoryColumns; ++c) {
        for (const bool ascending : {true, false}) {
            const double seconds = bench::MedianOf(kRuns, [&] {
                std::vector<std::uint32_t> listed = shuffled;
                return bench::SecondsOf(
                    [&] { history::SortRows(table, listed, static_cast<history::HistoryColumn>(c), ascending); });
            });
            const std::string name = std::string(kColumnNames[c]) + (ascending ? ", ascending" : ", descending");
            std::fprintf(stderr, "SortRows, %s: %.1f ms\n", name.c_str(), seconds * 1e3);
            if (seconds > slowest) {
                slowest = seconds;
                slowestName = name;
            }
        }
    }
    bench::PrintRow("SortRows of " + std::to_string(shuffled.size()) + " rows, the slowest column (" + slowestName + ")",
                    {slowest * 1e3, "ms"}, kRuns, "a click on a heading may take", {200, "ms"}, 1.0);
    bench::PrintRow("the table's memory (rows, texts, clients) for 100,000 sessions",
                    {static_cast<double>(TableBytes(table)) / 1e6, "MB"}, 1, "the table's budget", {30, "MB"}, 1.0);
    std::fprintf(stderr, "%zu sessions read: %zu rows, %zu texts, %zu clients, %zu bytes a row\n", sessions,
                 table.rows.size(), table.texts.size(), table.clients.size(), sizeof(history::HistoryRow));
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
