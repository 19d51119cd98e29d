// Writes the CSV documents that csv_read_back.py reads back with a real CSV reader: for
// each case the document the report layouts build for one session, and in cases.json
// the rows that document must read as.
//   csv_read_back_cases FOLDER
#include "tests/support/ReportFixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using report::Layout;
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// A one-phase script session on channel A; a case changes one value of it.
struct Session {
    std::string clientName = "JD", clientId = "05", script = "Pelvic Floor 1";
    std::string clinicInfo, sessionDescription, notes;
    std::string phase = "Endurance", sets = "1";
    std::string activity = "Endurance", min = "4.4", max = "55.0", mean = "25.5", sdev = "8.8";
};

// The part of the document a case changes.
enum class Part { Clinic, Client, Description, SessionDescription, Phase, Statistics, Notes };

struct Case {
    const char* name;
    Part part;
    Session session;
    Rows rows;  // what the part must read as
};

const Case kCases[] = {
    // Line breaks typed in an entry of several lines: CRLF ends a row, a lone CR or LF
    // stays in its cell.
    {"notes_lone_lf", Part::Notes, {.notes = "a,b\r\nc\nd"}, {{"a,b"}, {"c\nd"}}},
    {"notes_lone_cr_and_quotes", Part::Notes, {.notes = "x\ry\r\nsay \"hi\""}, {{"x\ry"}, {"say \"hi\""}}},
    {"clinic_lf_and_formula", Part::Clinic, {.clinicInfo = "=HYPERLINK(\"http://x\",\"y\")\r\nUnit 2\nFloor 1"},
     {{"'=HYPERLINK(\"http://x\",\"y\")"}, {"Unit 2\nFloor 1"}}},
    // Text cells a spreadsheet would run or take specially, and marks inside a cell.
    {"notes_formulas", Part::Notes, {.notes = "=1+2\r\n+1\r\n-1\r\n@SUM(A1)\r\n\tindented\r\n\rreturn"},
     {{"'=1+2"}, {"'+1"}, {"'-1"}, {"'@SUM(A1)"}, {"'\tindented"}, {"'\rreturn"}}},
    {"notes_marks_inside", Part::Notes, {.notes = "1+1=2 - ok @home"}, {{"1+1=2 - ok @home"}}},
    {"session_description_formulas", Part::SessionDescription, {.sessionDescription = "-week 3\r\n+review"},
     {{"'-week 3"}, {"'+review"}}},
    // Card values: the client line and the description line are one cell each.
    {"initials_crlf", Part::Client, {.clientName = "A\r\nB"}, {{"Client: A\r\nB (ID: 05)"}}},
    {"client_formula_inside", Part::Client, {.clientName = "=cmd|x"}, {{"Client: =cmd|x (ID: 05)"}}},
    {"client_id_lf_and_comma", Part::Client, {.clientId = "0\n5,6"}, {{"Client: JD (ID: 0\n5,6)"}}},
    {"script_crlf_and_quote", Part::Description, {.script = "Pelvic\r\nFloor \"1\", B"},
     {{"Description: EMG Biofeedback - Pelvic\r\nFloor \"1\", B"}}},
    {"script_cr", Part::Description, {.script = "A\rB"}, {{"Description: EMG Biofeedback - A\rB"}}},
    // The script's rows: names and sets are text, statistics stay numbers.
    {"phase_and_negative_sets", Part::Phase, {.phase = "@Hold, \"x\"", .sets = "-3"},
     {{"1. @Hold, \"x\"", "'-3 x 30s"}}},
    {"activity_formula", Part::Statistics, {.activity = "=Hold\nB"}, {{"'=Hold\nB", "4.4", "55.0", "25.5", "8.8"}}},
    {"negative_statistics", Part::Statistics, {.min = "-0.0", .max = "-1.5", .mean = "-120", .sdev = "1,5"},
     {{"Endurance", "-0.0", "-1.5", "-120", "1,5"}}},
};

report::ReportContent Content(const Session& s) {
    const report::ReportTexts t = report_test::EnglishTexts();
    report::ReportContent c;
    c.description = report::DescriptionLine(t, "EMG Biofeedback", s.script);
    c.dateTime = "12/03/2024 09:41";
    c.duration = "00:12:30";
    c.clientId = s.clientId;
    c.clientName = s.clientName;
    c.clinicInfo = s.clinicInfo;
    c.sessionDescription = s.sessionDescription;
    c.notes = s.notes;
    // The documents read whether there is a sequence from its text fragment.
    for (Layout layout : {Layout::Text, Layout::Csv}) {
        std::string& sequence = layout == Layout::Text ? c.sequenceText : c.sequenceCsv;
        sequence = report::SequenceHeading(layout, t) + report::PhaseLine(layout, 1, s.phase, s.sets, "30s");
    }
    c.channelACsv = report::ChannelHeader(Layout::Csv, t, t.channelA, true) +
                    report::StatisticsRow(Layout::Csv, s.activity, s.min, s.max, s.mean, s.sdev);
    return c;
}

// The rows of the whole document: the session's own, the case's part in its place.
Rows ExpectedRows(const Case& c) {
    Rows rows;
    auto add = [&rows](const Rows& more) { rows.insert(rows.end(), more.begin(), more.end()); };
    auto part = [&c](Part p, const Rows& unchanged) { return c.part == p ? c.rows : unchanged; };
    add({{"SESSION REPORT"}, {}});
    if (const Rows clinic = part(Part::Clinic, {}); !clinic.empty()) {
        add(clinic);
        add({{}});
    }
    add(part(Part::Client, {{"Client: JD (ID: 05)"}}));
    add({{"Date and Time: 12/03/2024 09:41"}, {"Duration: 00:12:30"}, {}});
    add(part(Part::Description, {{"Description: EMG Biofeedback - Pelvic Floor 1"}}));
    add(part(Part::SessionDescription, {}));
    add({{}, {"Sequence:"}});
    add(part(Part::Phase, {{"1. Endurance", "30s"}}));
    add({{}, {"Channel A:"}, {"Activity (uV)", "Min.", "Max.", "Mean", "S.Dev"}});
    add(part(Part::Statistics, {{"Endurance", "4.4", "55.0", "25.5", "8.8"}}));
    add({{}});
    if (const Rows notes = part(Part::Notes, {}); !notes.empty()) {
        add({{"Summary Notes:"}});
        add(notes);
        add({{}, {}});
    }
    return rows;
}

// A JSON string of the bytes, each byte outside printable ASCII as the character of its
// number (the script reads the documents as Latin-1).
std::string Json(std::string_view bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        const unsigned char uch = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (uch < 0x20 || uch >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", uch);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string Json(const Rows& rows) {
    std::string out = "[";
    for (const Row& row : rows) {
        out += out.size() > 1 ? ",\n  [" : "\n  [";
        for (size_t i = 0; i < row.size(); ++i)
            out += (i ? ", " : "") + Json(row[i]);
        out += "]";
    }
    return out + "]";
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: csv_read_back_cases FOLDER\n");
        return 2;
    }
    // A fresh folder: no document of an earlier run is read back as this one's.
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    std::string index = "[";
    for (const Case& c : kCases) {
        const std::string file = std::string(c.name) + ".csv";
        const std::string document = report::BuildDocument(report::RF_CSV, report_test::EnglishTexts(), Content(c.session));
        if (!WriteFile(folder / file, document)) {
            std::fprintf(stderr, "cannot write %s\n", (folder / file).string().c_str());
            return 1;
        }
        index += index.size() > 1 ? ",\n" : "\n";
        index += "{\"name\": " + Json(c.name) + ", \"file\": " + Json(file) + ", \"rows\": " + Json(ExpectedRows(c)) + "}";
    }
    if (!WriteFile(folder / "cases.json", index + "\n]\n")) {
        std::fprintf(stderr, "cannot write %s\n", (folder / "cases.json").string().c_str());
        return 1;
    }
    std::printf("%u CSV cases written to %s\n", static_cast<unsigned>(std::size(kCases)), folder.string().c_str());
    return 0;
}
