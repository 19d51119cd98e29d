// Writes the history's summary CSV and phase table of one client's sessions, as the
// window exports them, for summary_read_back.py to read back with a real CSV reader: the
// session files they are made from, summary.csv and summary_phases.csv in an English
// user's style (summary_fr.csv, summary_phases_fr.csv in a French user's), and in
// summary.json the headings and cells of the listed rows as the table holds them (the
// date ISO, the duration h:mm:ss, the figures with the CSV's one decimal); then the same
// of a client whose texts on the card are ill-formed UTF-8, odd*.csv and odd.json.
//   history_summary_csv FOLDER
#include "history/HistoryTable.h"
#include "sessions/DetailFormats.h"
#include "sessions/ListFormats.h"
#include "sessions/PhaseTable.h"
#include "tests/history/HistoryFixtures.h"
#include "tests/support/SessionFiles.h"
#include "tools/msftool/Card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace history;
using history_test::Session;

// A JSON string of UTF-8 text without control characters.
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

// A session of the client whose initials (\xC3\x28) and ID (-5) the card holds oddly, its
// script name and serial ill-formed too.
msf::NewSession OddSession(const std::string& start, const std::string& script, const std::string& serial) {
    const std::string json = Session(start, "xx", -5,
                                     R"("script_name": "x", "serial": "x", "phases": [{"kind": 4}], )"
                                     R"("period_durations_ms": [1000], "stat_records": [[1, 3, 2, 0.5]])");
    return test_files::WithTextBytes(
        json, {{SMP_CLIENT_INITIALS, "\xC3\x28"}, {SMP_SCRIPT_NAME, script}, {msf::PROP_DEVICE_SERIAL, serial}});
}

// The user styles the documents are written in, by the suffix of their names.
const std::pair<const char*, csv::Style> kStyles[] = {{"", {",", "."}}, {"_fr", {";", ","}}};

// Writes the summary and the phase table of the listed rows in each style, as the window
// exports them, and the listed rows.
void WriteListed(const std::filesystem::path& folder, const std::string& name, const HistoryTable& table,
                 const std::vector<std::uint32_t>& listed) {
    const summary::SummaryTexts texts = report_test::EnglishSummaryTexts();
    for (const auto& [suffix, style] : kStyles) {
        std::string summaryCsv = summary::SummaryCsvStart(texts, style, summary::ClientNameColumn::With);
        std::string phaseCsv = phases::PhaseCsvStart(texts, style, summary::ClientNameColumn::With);
        WriteSummaryRows(
            table, listed, history_test::ReportTexts(), details::Utf8Text,
            [&](summary::SummarySession& s) { return summary::SummaryCsvRow(s, style, summary::ClientNameColumn::With); },
            [&](std::string_view row) { summaryCsv += row; });
        WriteSummaryRows(
            table, listed, history_test::ReportTexts(), details::Utf8Text,
            [&](summary::SummarySession& s) { return phases::PhaseCsvRows(s, texts, style, summary::ClientNameColumn::With); },
            [&](std::string_view rows) { phaseCsv += rows; });
        WriteFile(folder / (name + suffix + ".csv"), summaryCsv);
        WriteFile(folder / (name + "_phases" + suffix + ".csv"), phaseCsv);
    }

    std::vector<std::string> headings(texts.listHeadings.begin(), texts.listHeadings.end());
    headings.insert(headings.begin() + summary::CLIENT_ID + 1, texts.clientName);
    for (const char* channel : {"Channel A", "Channel B"})
        for (const char* figure : {"Work Mean", "Work Max.", "Rest Mean"})
            headings.push_back(std::string(channel) + " " + figure + " (uV)");
    std::string doc = "{\"headings\": " + Json(headings) + ",\n \"rows\": [";
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const HistoryRow& r = table.rows[listed[i]];
        const Client& c = table.clients[r.client];
        std::vector<std::string> cells = {FormatIsoDateTime(r.start), FormatHoursMinutesSeconds(r.duration),
                                          c.initials, c.id, c.name, CellText(table, r, HistoryColumn::Type),
                                          CellText(table, r, HistoryColumn::Script), CellText(table, r, HistoryColumn::Serial)};
        for (const ChannelFigures& f : r.channels)
            for (float v : {f.workMean, f.workMax, f.restMean})
                cells.push_back(OneDecimal(v));
        doc += (i ? ",\n  " : "\n  ") + Json(cells);
    }
    WriteFile(folder / (name + ".json"), doc + "]}\n");
    std::printf("%u listed sessions written to %s\n", static_cast<unsigned>(listed.size()),
                (folder / (name + ".csv")).string().c_str());
}

int Run(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::string archive = (folder / "archive.msf").string(), card = (folder / "card.msf").string();
    history_test::WriteSessionFile(archive, {Session("2026-01-08 09:15:40", "AM", 12, kScript),
                                             Session("2026-01-09 10:00:00", "JD", 27),
                                             Session("2026-01-15 11:30:05", "AM", 12)});
    test_files::WriteSessionFile(card, {
        card::ReadSession(Session("2026-01-15 11:30:05", "AM", 12)),
        card::ReadSession(Session("2026-02-01 08:00:00", "AM", 12,
                                  R"("channel_mask": 1, "phase_count": 0, "open_session_graph": 2,)"
                                  R"( "stat_records": [[1.5, 132.9, 7.5, 0]])")),
        OddSession("2026-03-01 09:00:00", "Knee \xED\xA0\x80", "OX-\x80"),
        OddSession("2026-03-02 09:00:00", "\xF4\x90\x80\x80 hip", "OX-\xE2\x82")});
    HistoryTable table = ReadHistory({archive, card}, report_test::EnglishListTexts(), details::Utf8Text);
    table.clients.at(0).name = "Berg, Anna \"Annie\"";
    WriteListed(folder, "summary", table, FilterRows(table, {0u, std::nullopt, std::nullopt}));

    const auto odd = std::find_if(table.clients.begin(), table.clients.end(), [](const Client& c) { return c.id == "-5"; });
    if (odd == table.clients.end())
        throw std::runtime_error("the client of ID -5 is not in the table");
    const auto oddClient = static_cast<std::uint32_t>(odd - table.clients.begin());
    WriteListed(folder, "odd", table, FilterRows(table, {oddClient, std::nullopt, std::nullopt}));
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
