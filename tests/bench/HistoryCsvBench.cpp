// Benchmark: the history's summary and phase statistics CSVs of an archive of 100 files of
// 1,000 sessions each, written as streams (history::WriteSummaryRows, as the window's
// exports write them): their time against the session file library's bare reading of the
// same records, and the memory they take above the table's while written against the
// document's size, which a document made whole before it is written would hold at least.
#include "history/HistoryTable.h"
#include "history/HistoryView.h"
#include "report/ReportTextIds.h"
#include "sessions/PhaseTable.h"
#include "sessions/SessionTextIds.h"
#include "shell/Language.h"
#include "tests/bench/BenchSupport.h"
#include "tests/bench/HistoryBenchFiles.h"
#include "tests/support/ReportFixtures.h"

#include <psapi.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int kRuns = 3;

// The process's private bytes: PagefileUsage, the one of the counters Wine fills in (its
// resident private memory), which Windows gives as PrivateUsage too.
std::size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters))
        throw std::runtime_error("no memory counters for this process");
    return counters.PagefileUsage;
}

// What a run of one document gives: its seconds, its bytes, and the most private bytes
// above those before it, sampled as it is written.
struct Written {
    double seconds = 0;
    std::size_t bytes = 0, peakAbove = 0;
};

template <class Rows>
Written WriteDocument(const history::HistoryTable& table, const std::vector<std::uint32_t>& listed, Rows rows) {
    details::SessionReportTexts texts;
    texts.list = core_texts::ListTextsOf(LangText);
    texts.details = core_texts::DetailTextsOf(LangText, core_texts::ReportTextsOf(LangText));
    Written w;
    const std::size_t before = PrivateBytes();
    std::size_t writes = 0;
    w.seconds = bench::SecondsOf([&] {
        history::WriteSummaryRows(table, listed, texts, details::Utf8Text, rows, [&](std::string_view text) {
            w.bytes += text.size();
            if (++writes % 1024 == 0)
                w.peakAbove = std::max(w.peakAbove, PrivateBytes() - std::min(before, PrivateBytes()));
        });
    });
    return w;
}

int Run() {
    const std::vector<std::string> files = bench::HistoryBenchFiles();
    const history::HistoryTable table =
        history::ReadHistory(files, report_test::EnglishListTexts(), AnsiFileText, msf::OpenBlockFile, files.size());
    if (!table.unreadable.empty())
        throw std::runtime_error(table.unreadable.front());
    const std::vector<std::uint32_t> listed = history::FilterRows(table, {});
    const summary::SummaryTexts texts = core_texts::SummaryTextsOf(LangText);
    const csv::Style style;
    const struct {
        const char* name;
        std::function<std::string(summary::SummarySession&)> rows;
    } documents[] = {
        {"summary CSV", [&](summary::SummarySession& s) { return summary::SummaryCsvRow(s, style); }},
        {"phase statistics CSV", [&](summary::SummarySession& s) { return phases::PhaseCsvRows(s, texts, style); }},
    };
    for (const auto& d : documents) {
        // A first run for the memory, before the timed ones: it is over what the table's
        // reading left, not over a heap that the bare reading grew.
        const Written first = WriteDocument(table, listed, d.rows);
        const auto [bareSeconds, writtenSeconds] = bench::MediansInTurn(
            kRuns, [&] { return bench::BareReadingSeconds(files); },
            [&] { return WriteDocument(table, listed, d.rows).seconds; });
        const std::string of = std::string(d.name) + " of " + std::to_string(listed.size()) + " sessions";
        bench::PrintRow(of + " written as a stream", {writtenSeconds * 1e3, "ms"}, kRuns,
                        "bare reading of the records (msf, every property)", {bareSeconds * 1e3, "ms"});
        bench::PrintRow(of + ": private memory above that before it while written",
                        {static_cast<double>(first.peakAbove) / 1e6, "MB"}, 1, "the document's size",
                        {static_cast<double>(first.bytes) / 1e6, "MB"});
    }
    return 0;
}
}  // namespace

int main() { return bench::RunBench(Run); }
