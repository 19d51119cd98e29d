// Writes the history's summary CSV of one client's sessions, as the window exports it,
// for summary_read_back.py to read back with a real CSV reader: the session files it is
// made from, summary.csv, and in listed.json the headings and cells of the listed rows
// as the table shows them (the figures with the CSV's one decimal).
//   history_summary_csv FOLDER
#include "HistoryFixtures.h"
#include "history/HistoryTable.h"
#include "sessions/DetailFormats.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace history;
using history_test::Session;

// A JSON string of ASCII text.
std::string Json(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + "\"";
}

std::string Json(const std::vector<std::string>& cells) {
    std::string out = "[";
    for (std::size_t i = 0; i < cells.size(); ++i)
        out += (i ? ", " : "") + Json(cells[i]);
    return out + "]";
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::string OneDecimal(float value) { return std::isnan(value) ? std::string() : FormatStatisticOneDecimal(value); }

const char kScript[] = R"("script_name": "Knee, \"left\"", "channel_mask": 3, "phases": [{"kind": 3, "sets": 2},)"
                       R"( {"kind": 4}], "period_durations_ms": [2000, 1000, 3000], "stat_records": [[1, 12, 10, 1],)"
                       R"( [1, 3, 2, 1], [1, 150, 100, 1], [1, 5, 4, 1], [1, 40, 30, 2], [1, 90, 80, 3]])";

int Run(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::string archive = (folder / "archive.msf").string(), card = (folder / "card.msf").string();
    history_test::WriteSessionFile(archive, {Session("2026-01-08 09:15:40", "AM", 12, kScript),
                                             Session("2026-01-09 10:00:00", "JD", 27),
                                             Session("2026-01-15 11:30:05", "AM", 12)});
    history_test::WriteSessionFile(card, {Session("2026-01-15 11:30:05", "AM", 12),
                                          Session("2026-02-01 08:00:00", "AM", 12,
                                                  R"("channel_mask": 1, "phase_count": 0, "open_session_graph": 2,)"
                                                  R"( "stat_records": [[1.5, 132.9, 7.5, 0]])")});
    HistoryTable table = ReadHistory({archive, card}, report_test::EnglishListTexts(), details::Utf8Text);
    table.clients.at(0).name = "Berg, Anna \"Annie\"";
    const std::vector<std::uint32_t> listed = FilterRows(table, {0u, std::nullopt, std::nullopt});
    const std::vector<summary::SummarySession> sessions =
        SummarySessions(table, listed, history_test::ReportTexts(), details::Utf8Text);
    const summary::SummaryTexts texts = history_test::SummaryTexts();
    WriteFile(folder / "summary.csv", summary::SummaryCsv(sessions, texts, summary::ClientNameColumn::With));

    std::vector<std::string> headings(texts.listHeadings.begin(), texts.listHeadings.end());
    headings.insert(headings.begin() + summary::CLIENT_ID + 1, texts.clientName);
    for (const char* channel : {"Channel A", "Channel B"})
        for (const char* figure : {"Work Mean", "Work Max.", "Rest Mean"})
            headings.push_back(std::string(channel) + " " + figure + " (uV)");
    std::string doc = "{\"headings\": " + Json(headings) + ",\n \"rows\": [";
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const HistoryRow& r = table.rows[listed[i]];
        const Client& c = table.clients[r.client];
        std::vector<std::string> cells = {CellText(table, r, HistoryColumn::Date), CellText(table, r, HistoryColumn::Duration),
                                          c.initials, c.id, c.name, CellText(table, r, HistoryColumn::Type),
                                          CellText(table, r, HistoryColumn::Script), CellText(table, r, HistoryColumn::Serial)};
        for (const ChannelFigures& f : r.channels)
            for (float v : {f.workMean, f.workMax, f.restMean})
                cells.push_back(OneDecimal(v));
        doc += (i ? ",\n  " : "\n  ") + Json(cells);
    }
    WriteFile(folder / "listed.json", doc + "]}\n");
    std::printf("%u listed sessions written to %s\n", static_cast<unsigned>(listed.size()), folder.string().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: history_summary_csv FOLDER\n");
        return 2;
    }
    try {
        return Run(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
