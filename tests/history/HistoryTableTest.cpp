// The client history's table over real session files: the sessions of several files each
// once and newest first, a file that cannot be read named, the figures, the filter, the
// sort, and the sessions read again for the exports.
#include "history/HistoryTable.h"

#include "sessionstore/msf/Archive.h"
#include "tests/history/HistoryFixtures.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tools/msftool/Card.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace history;
using history_test::Session;
using history_test::WriteSessionFile;

namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// Marks the texts taken from the file, to show which cells go through the conversion.
std::string Marked(const std::string& utf8) { return "<" + utf8 + ">"; }

// Goes through the overload defaults for the opener, the fifth argument and the progress. Tests
// that need one of those call ReadHistory themselves.
HistoryTable Read(const std::vector<std::string>& files, details::TextConversion text = details::Utf8Text) {
    return ReadHistory(files, report_test::EnglishListTexts(), text);
}

// The first number is the file's place in the list handed to ReadHistory, the second the session's
// place in that file, both from 0. Together they show which of several equal sessions was kept,
// which the cells could not tell.
std::vector<std::pair<std::uint32_t, std::uint32_t>> FileAndSession(const HistoryTable& t) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const HistoryRow& r : t.rows)
        out.emplace_back(r.file, r.session);
    return out;
}

std::vector<std::string> Column(const HistoryTable& t, HistoryColumn column) {
    std::vector<std::string> out;
    for (const HistoryRow& r : t.rows)
        out.push_back(CellText(t, r, column));
    return out;
}

// The result is dereferenced unchecked, so the text must be a date that card::OleDateFromText can
// read.
double Day(const char* text) { return *card::OleDateFromText(text); }

TEST(HistoryTable, IsTheUnionOfTheFilesEachSessionOnceAsFirstFoundNewestFirst) {
    const ScratchFolder scratch;
    const std::string first = scratch.Path("first.msf"), second = scratch.Path("second.msf"), card = scratch.Path("card.msf");
    const std::string startless = R"({"device_type": 7, "serial": "OX-1", "duration_s": 5.0})";
    // The third session, of device type 5, has the latest start of all, yet {0, 2} is in none of
    // the expected pairs: it is left out of the table without the file being called unreadable.
    WriteSessionFile(first, {Session("2026-01-08 09:00:00", "AM", 12), Session("2026-01-15 09:00:00", "JD", 27),
                             R"({"device_type": 5, "serial": "PV-1", "start": "2026-03-01 09:00:00", "duration_s": 5.0})"});
    // The second file and the card hold sessions found before, the same in every value:
    // the first found is kept. Sessions that only share device, serial and start (a
    // clock reset) or lack a start are sessions of their own.
    WriteSessionFile(second, {Session("2026-01-15 09:00:00", "JD", 27), Session("2026-01-22 09:00:00", "AM", 12),
                              Session("2026-01-15 09:00:00", "XX", 99)});
    // The last session repeats the fourth within the same file, so {2, 5} is not expected: a
    // repeat is dropped inside one file as well as across files. The fifth differs from them in
    // its duration alone and stays, as {2, 4}.
    WriteSessionFile(card, {Session("2026-01-22 09:00:00", "AM", 12), Session("2026-02-01 10:00:00", "KL", 33),
                            // Another serial at the start of the first file's first: another session.
                            Session("2026-01-08 09:00:00", "AM", 12, R"("serial": "OX-2", "phase_count": 0)"),
                            startless, R"({"device_type": 7, "serial": "OX-1", "duration_s": 6.0})", startless});
    const HistoryTable t = Read({first, second, card});
    EXPECT_EQ(t.files, (std::vector<std::string>{first, second, card}));
    EXPECT_TRUE(t.unreadable.empty());
    // Equal starts keep the order found; sessions without a start go last.
    EXPECT_EQ(FileAndSession(t), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                                     {2, 1}, {1, 1}, {0, 1}, {1, 2}, {0, 0}, {2, 2}, {2, 3}, {2, 4}}));
    EXPECT_EQ(Column(t, HistoryColumn::Date),
              (std::vector<std::string>{"2026 Feb 01 10:00:00", "2026 Jan 22 09:00:00", "2026 Jan 15 09:00:00",
                                        "2026 Jan 15 09:00:00", "2026 Jan 08 09:00:00", "2026 Jan 08 09:00:00",
                                        kDatePlaceholder, kDatePlaceholder}));
    EXPECT_EQ(Column(t, HistoryColumn::Client),
              (std::vector<std::string>{"KL 33", "AM 12", "JD 27", "XX 99", "AM 12", "AM 12", "?? ??", "?? ??"}));
    // The sessions without a start were given a serial and a duration in their JSON, yet both
    // cells show placeholders. They are still told apart by value, as the two rows at the end
    // prove.
    EXPECT_EQ(Column(t, HistoryColumn::Serial),
              (std::vector<std::string>{"OX-1", "OX-1", "OX-1", "OX-1", "OX-1", "OX-2", kSerialPlaceholder,
                                        kSerialPlaceholder}));
    EXPECT_EQ(Column(t, HistoryColumn::Duration)[0], "00:00:05");
    EXPECT_EQ(Column(t, HistoryColumn::Duration)[7], kDurationPlaceholder);
    EXPECT_EQ(Column(t, HistoryColumn::Type)[0], "EMG Biofeedback");
    EXPECT_EQ(Column(t, HistoryColumn::Script)[0], "Line graph open session");
    EXPECT_EQ(Column(t, HistoryColumn::Type)[5], "EMG Biofeedback");
    EXPECT_EQ(Column(t, HistoryColumn::Script)[5], "Session type not supported");  // no graph read
    // Each client once, by initials then ID, the placeholders last; the rows point at them.
    ASSERT_EQ(t.clients.size(), 5u);
    EXPECT_EQ(t.clients[0].initials + " " + t.clients[0].id, "AM 12");
    EXPECT_EQ(t.clients[1].initials + " " + t.clients[1].id, "JD 27");
    EXPECT_EQ(t.clients[2].initials + " " + t.clients[2].id, "KL 33");
    EXPECT_EQ(t.clients[3].initials + " " + t.clients[3].id, "XX 99");
    EXPECT_EQ(t.clients[4].initials + " " + t.clients[4].id, "?? ??");
    // Rows 1, 4 and 5 are AM 12's sessions from three different files and under two serials. They
    // share one entry in the clients, so a name set there shows on all of that client's rows.
    EXPECT_EQ(t.rows[1].client, 0u);
    EXPECT_EQ(t.rows[4].client, t.rows[5].client);
}

TEST(HistoryTable, AnArchivedCopyIsTheSessionItCopies) {
    const ScratchFolder scratch;
    const std::string card = scratch.Path("card.msf"), archive = scratch.Path("archive");
    WriteSessionFile(card, {Session("2026-01-08 09:00:00", "AM", 12), Session("2026-01-15 09:00:00", "JD", 27)});
    // The archive file is read before the card, so its copies are the ones found first, and both
    // rows must name file 0. Were the extra property part of the comparison, the table would hold
    // four rows.
    const std::string copies = msf::ArchiveCard(card, archive, {2026, 12, 18, 9, 41, 7}).file;
    // The copies carry one property more, their data's checksum, and lie elsewhere.
    const HistoryTable t = Read({copies, card});
    EXPECT_EQ(FileAndSession(t), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}, {0, 0}}));
}

// One byte flipped in any session of an archive file, its record or its data: the file is
// named with the damage, and every other session of it listed.
TEST(HistoryTable, ADamagedArchiveFileIsNamedAndItsOtherSessionsListed) {
    const ScratchFolder scratch;
    const std::string card = scratch.Path("card.msf");
    WriteSessionFile(card, {Session("2026-01-08 09:00:00", "AM", 12), Session("2026-01-15 09:00:00", "JD", 27),
                            Session("2026-01-22 09:00:00", "KL", 33)});
    for (const SessionPart part : {SessionPart::Record, SessionPart::Data}) {
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::string(part == SessionPart::Record ? "record" : "data") + " of session " + std::to_string(k + 1));
            // Each run archives the undamaged card afresh into its own folder, so a byte flipped
            // in one run cannot carry over into the next.
            const ScratchFolder run;
            const std::string archive = msf::ArchiveCard(card, run.Path("archive"), {2026, 12, 18, 9, 41, 7}).file;
            FlipSessionByte(archive, k, part);
            const HistoryTable t = ReadHistory({archive}, report_test::EnglishListTexts(), details::Utf8Text,
                                               msf::OpenBlockFile, 1);
            ASSERT_EQ(t.unreadable.size(), 1u);
            // Finding the text at position 0 with a search that starts and ends there is a test
            // for a prefix. Sessions are counted from 1 in the message but from 0 in k, so damage
            // at k = 0 must read "session 1".
            EXPECT_EQ(t.unreadable[0].rfind(archive + ": session " + std::to_string(k + 1), 0), 0u) << t.unreadable[0];
            std::vector<std::string> clients;
            for (const HistoryRow& r : t.rows)
                clients.push_back(ClientCell(t.clients[r.client]));
            std::vector<std::string> expected = {"KL 33", "JD 27", "AM 12"};
            // The rows are newest first while k counts in the file's order, so session k stands at
            // 2 - k. For k = 0 that is index 2, AM 12, the oldest of the three.
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(2 - k));
            EXPECT_EQ(clients, expected);
            // The exports read them again as the table did.
            std::vector<std::uint32_t> listed(t.rows.size());
            std::iota(listed.begin(), listed.end(), 0u);
            std::size_t visited = 0;
            // Reading again must get past the damaged session too: the visit ends without an error
            // after the two sessions that the table lists.
            VisitSessions(t, listed, [&](std::uint32_t, const msf::Session&) { ++visited; });
            EXPECT_EQ(visited, 2u);
            // Windows refuses to delete a file marked read-only, so the mark is cleared before the
            // run's folder goes out of scope.
            msf::SetReadOnly(archive, false, nullptr);
        }
    }
}

TEST(HistoryTable, TakesTheFilesTextsThroughTheConversionAsTheSessionListDoes) {
    const ScratchFolder scratch;
    const std::string file = scratch.Path("card.msf");
    WriteSessionFile(file, {Session("2026-01-08 09:00:00", "AM", 5,
                                    R"("script_name": "Knee", "phases": [{"kind": 1}], "period_durations_ms": [1000],)"
                                    R"( "stat_records": [[1, 2, 1.5, 0.5]])")});
    HistoryTable t = Read({file}, Marked);
    ASSERT_EQ(t.rows.size(), 1u);
    const HistoryRow& r = t.rows[0];
    // Only the initials pass through the conversion. The ID is a number in the file, and 5 is
    // shown with two digits as 05.
    EXPECT_EQ(CellText(t, r, HistoryColumn::Client), "<AM> 05");
    EXPECT_EQ(CellText(t, r, HistoryColumn::Script), "<Knee>");
    EXPECT_EQ(CellText(t, r, HistoryColumn::Serial), "<OX-1>");
    EXPECT_EQ(CellText(t, r, HistoryColumn::Type), "EMG Biofeedback");
    // The name does not come from the file. It is set on the client after the reading, and
    // CellText puts the cell together at each call, so it appears at once and without the marks of
    // the conversion.
    t.clients[r.client].name = "Anna Berg";
    EXPECT_EQ(CellText(t, r, HistoryColumn::Client), "<AM> 05 (Anna Berg)");
}

TEST(HistoryTable, NamesEachFileThatCannotBeReadAndReadsTheOthers) {
    const ScratchFolder scratch;
    const std::string missing = scratch.Path("missing.msf"), damaged = scratch.Path("damaged.msf"),
                      good = scratch.Path("good.msf");
    // Bytes that are no session file at all, so this file exists and opens, unlike the missing
    // one, and has to fail for a different reason.
    std::ofstream(damaged, std::ios::binary) << std::string(4096, 'x');
    WriteSessionFile(good, {Session("2026-01-08 09:00:00", "AM", 12)});
    const HistoryTable t = Read({missing, damaged, good});
    ASSERT_EQ(t.unreadable.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& file = i == 0 ? missing : damaged;
        EXPECT_EQ(t.unreadable[i].rfind(file + ": ", 0), 0u) << t.unreadable[i];
        // The 2 is for the colon and the space after the path. Anything longer means that a reason
        // follows.
        EXPECT_GT(t.unreadable[i].size(), file.size() + 2) << "no reason given";
    }
    ASSERT_EQ(t.rows.size(), 1u);
    // An unreadable file keeps its place in the list of files, so the one good file is still
    // number 2 and a row's file index stays valid against the list the caller gave.
    EXPECT_EQ(t.rows[0].file, 2u);
}

// Three files of two sessions each, the files' days one apart; stopped as each case says.
struct StopCase {
    const char* name;
    int cancelAtProgress;  // set the cancel flag when told this many files are done; -1 never
    int cancelAtOpen;      // set it when this file is opened; -1 never
    std::vector<std::uint32_t> files;  // the files whose sessions are listed
    bool cancelled;
    std::size_t progressCalls;  // (0, 3), (1, 3), ...
};

TEST(HistoryTable, TellsItsProgressByFileAndStopsWhenCancelledKeepingWhatWasRead) {
    const ScratchFolder scratch;
    std::vector<std::string> files;
    for (int f = 0; f < 3; ++f) {
        // The day grows with the file's number, so the last file read holds the newest sessions. A
        // full reading therefore lists 2, 2, 1, 1, 0, 0, the reverse of the order in which the
        // files are read.
        files.push_back(scratch.Path("file" + std::to_string(f) + ".msf"));
        const std::string day = "2026-01-1" + std::to_string(f);
        WriteSessionFile(files.back(), {Session(day + " 09:00:00", "AM", 12), Session(day + " 10:00:00", "JD", 27)});
    }
    // Progress is told before each file and once more at the end, which makes four calls for three
    // files. A cancel at (1, 3) ends it after two calls with file 0 kept. A cancel while file 2
    // opens comes after (0, 3), (1, 3) and (2, 3), so three calls were made and files 0 and 1 are
    // kept. A cancel at (3, 3) comes when all is read, and the table does not count as cancelled.
    const StopCase cases[] = {
        {"never cancelled: every file, then the end told", -1, -1, {2, 2, 1, 1, 0, 0}, false, 4},
        {"cancelled before the first file: nothing", 0, -1, {}, true, 1},
        {"cancelled between two files: the first file's", 1, -1, {0, 0}, true, 2},
        {"cancelled as a file opens: not one of its sessions", -1, 2, {1, 1, 0, 0}, true, 3},
        {"cancelled once every file is read: nothing left to stop", 3, -1, {2, 2, 1, 1, 0, 0}, false, 4},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> cancel{false};
        std::vector<std::pair<std::size_t, std::size_t>> told;
        const ReadProgress progress{[&](std::size_t done, std::size_t total) {
                                        told.emplace_back(done, total);
                                        // The count is made signed so that it can be compared with
                                        // -1, which no count equals and which therefore means
                                        // never.
                                        if (static_cast<int>(done) == c.cancelAtProgress)
                                            cancel = true;
                                    },
                                    &cancel};
        // The flag is set before the file is really opened, and the opening itself then succeeds.
        // If the file's sessions are missing from the table, it is due to the cancel and not to a
        // failed read.
        const msf::FileOpener open = [&](const std::string& path, msf::Access access, std::string* pError) {
            if (c.cancelAtOpen >= 0 && path == files[static_cast<std::size_t>(c.cancelAtOpen)])
                cancel = true;
            return msf::OpenBlockFile(path, access, pError);
        };
        const HistoryTable t = ReadHistory(files, report_test::EnglishListTexts(), details::Utf8Text, open, 0, progress);
        std::vector<std::uint32_t> read;
        for (const HistoryRow& row : t.rows)
            read.push_back(row.file);
        EXPECT_EQ(read, c.files);  // newest first, as a whole reading orders them
        EXPECT_EQ(t.cancelled, c.cancelled);
        ASSERT_EQ(told.size(), c.progressCalls);
        for (std::size_t i = 0; i < told.size(); ++i)
            EXPECT_EQ(told[i], std::make_pair(i, files.size()));
        // Every file holds a session of each of the two clients, so one file read is enough for
        // both. With no file read there must be no clients either.
        EXPECT_EQ(t.clients.size(), read.empty() ? 0u : 2u);
    }
}

// The channels' figures, A then B: work mean, work max, rest mean.
struct FigureCase {
    const char* name;
    // In stat_records the second number is the maximum and the third the mean. With two channels
    // they run phase by phase: A's work, A's rest, B's work, B's rest. In the two-channel case A's
    // work means are 10 and 20, giving 15.0, its maxima 12 and 14, giving 14.0, and its rest means
    // 2 and 3, giving 2.5. B's work means 100 and 200 give 150, printed without a decimal, and its
    // rest means 4 and 6 give 5.0.
    std::string more;  // the session's fields
    std::vector<std::string> cells;
};

TEST(HistoryTable, FiguresFollowTheSummarysWorkAndRestRules) {
    // In the first case the work records have means 20, 30 and 10 and maxima 40, 50 and 30, which
    // gives 20.0 and 50.0. The mean is a plain one: weighted by the periods of 2000, 1000 and 3000
    // ms it would be 16.7. The baselines' 80 and 85 would raise both figures if they were let in.
    const FigureCase cases[] = {
        {"the work records of work/rest, fast flicks and endurance phases; the rest records of work/rest ones; "
         "none of the baselines",
         R"("script_name": "S", "phases": [{"kind": 1}, {"kind": 3, "sets": 2}, {"kind": 2, "sets": 2}, {"kind": 4},)"
         R"( {"kind": 5}], "period_durations_ms": [1000, 2000, 1000, 1000, 3000, 1000],)"
         R"( "stat_records": [[1, 90, 80, 1], [1, 40, 20, 1], [1, 5, 3, 1], [1, 50, 30, 1], [1, 30, 10, 1], [1, 95, 85, 1]])",
         {"20.0", "50.0", "3.0", "", "", ""}},
        {"both channels: the mean of the means, the largest maximum, statistics from 100 on without decimals",
         R"("channel_mask": 3, "script_name": "S", "phases": [{"kind": 3, "sets": 1}, {"kind": 3, "sets": 1}],)"
         R"( "period_durations_ms": [2000, 1000, 2000, 1000], "stat_records": [[1, 12, 10, 1], [1, 3, 2, 1],)"
         R"( [1, 150, 100, 1], [1, 5, 4, 1], [1, 14, 20, 1], [1, 4, 3, 1], [1, 120, 200, 1], [1, 7, 6, 1]])",
         {"15.0", "14.0", "2.5", "150", "150", "5.0"}},
        {"an open session: its own statistics, no rest",
         R"("channel_mask": 3, "phase_count": 0, "open_session_graph": 2,)"
         R"( "stat_records": [[1.5, 32.9, 7.5, 0], [1, 14.9, 3.7, 0]])",
         {"7.5", "32.9", "", "3.7", "14.9", ""}},
        {"an open session whose statistics cannot be read", R"("phase_count": 0, "open_session_graph": 1)",
         {"", "", "", "", "", ""}},
        {"a script of baselines only", R"("script_name": "S", "phases": [{"kind": 1}, {"kind": 5}],)"
         R"( "period_durations_ms": [1000, 1000], "stat_records": [[1, 2, 1.5, 0.5], [1, 2, 1.5, 0.5]])",
         {"", "", "", "", "", ""}},
        {"a stimulation session: no details",
         R"("session_type": 1, "script_name": "S", "phases": [{"kind": 3, "sets": 1}], "period_durations_ms": [1, 1],)"
         R"( "stat_records": [[1, 2, 1.5, 0.5], [1, 2, 1.5, 0.5]])",
         {"", "", "", "", "", ""}},
    };
    const ScratchFolder scratch;
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes over the same path, so the table has to be read anew after each write.
        const std::string file = scratch.Path("card.msf");
        WriteSessionFile(file, {Session("2026-01-08 09:00:00", "AM", 12, c.more)});
        const HistoryTable t = Read({file});
        ASSERT_EQ(t.rows.size(), 1u);
        std::vector<std::string> cells;
        // Relies on the six figures being the last columns, channel A's three and then B's. A
        // column added after them would join this comparison and break it.
        for (auto k = static_cast<std::size_t>(HistoryColumn::WorkMeanA); k < kHistoryColumns; ++k)
            cells.push_back(CellText(t, t.rows[0], static_cast<HistoryColumn>(k)));
        EXPECT_EQ(cells, c.cells);
    }
}

TEST(HistoryTable, FilterTakesOneClientAndWholeDaysBothBoundsIncluded) {
    const ScratchFolder scratch;
    const std::string file = scratch.Path("card.msf");
    // The starts lie on both sides of midnight at each bound: one second before January 10 and
    // exactly on it, one second before the end of January 12 and exactly on the 13th.
    WriteSessionFile(file, {Session("2026-01-09 23:59:59", "AM", 12), Session("2026-01-10 00:00:00", "AM", 12),
                            Session("2026-01-11 12:00:00", "JD", 27), Session("2026-01-12 23:59:59", "AM", 12),
                            Session("2026-01-13 00:00:00", "AM", 12),
                            R"({"device_type": 7, "serial": "OX-1", "duration_s": 5.0})"});
    const HistoryTable t = Read({file});
    ASSERT_EQ(t.rows.size(), 6u);  // newest first: Jan 13, 12, 11, 10, 9, none
    ASSERT_EQ(t.clients[0].initials, "AM");
    // A bound is given as the midnight that begins its day, yet the last day counts whole: up to
    // January 12 takes in row 1 at 23:59:59 and leaves out row 0 at the next midnight. Row 5 has
    // no start, so a bound on either side drops it, and only the unfiltered list and its own
    // client's list hold it.
    const struct {
        const char* name;
        HistoryFilter filter;
        std::vector<std::uint32_t> listed;
    } cases[] = {
        {"no filter", {}, {0, 1, 2, 3, 4, 5}},
        {"both days", {std::nullopt, Day("2026-01-10 00:00:00"), Day("2026-01-12 00:00:00")}, {1, 2, 3}},
        {"one day", {std::nullopt, Day("2026-01-12 00:00:00"), Day("2026-01-12 00:00:00")}, {1}},
        {"from a day", {std::nullopt, Day("2026-01-10 00:00:00"), std::nullopt}, {0, 1, 2, 3}},
        {"to a day", {std::nullopt, std::nullopt, Day("2026-01-12 00:00:00")}, {1, 2, 3, 4}},
        {"a client", {0u, std::nullopt, std::nullopt}, {0, 1, 3, 4}},
        {"a client and days", {0u, Day("2026-01-10 00:00:00"), Day("2026-01-12 00:00:00")}, {1, 3}},
        {"the client of no start", {2u, std::nullopt, std::nullopt}, {5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterRows(t, c.filter), c.listed) << c.name;
}

// Six rows of every kind of value, r1 missing every one.
HistoryTable SortTable() {
    HistoryTable t;
    // Each text once, as ReadHistory interns them: the type's and the serial's placeholder are one.
    t.texts = {"EMG Biofeedback", "Stimulation", kTypePlaceholder, "b script", "a script", kScriptPlaceholder,
               "OX-2", "OX-10"};
    // Row 1 uses index 2 for its type and its serial alike, which is right only while both
    // placeholders are the same text. Comparing through a string_view compares the characters, not
    // the pointers.
    static_assert(std::string_view(kTypePlaceholder) == kSerialPlaceholder);
    // IDs compare as numbers; a placeholder comes after every value.
    t.clients = {{"AM", "99", ""}, {"AM", "100", ""}, {"AM", "??", ""}, {"JD", "05", "Ann"}, {"??", "??", ""}};
    // Client is an index into t.clients; type, script and serial are indexes into t.texts. The
    // values are not checked, so a change to either list above means going through the rows below.
    auto row = [](double start, float duration, std::uint32_t client, std::uint32_t type, std::uint32_t script,
                  std::uint32_t serial, float workMeanA) {
        HistoryRow r{};
        r.start = start;
        r.duration = duration;
        r.client = client;
        r.type = type;
        r.script = script;
        r.serial = serial;
        // Work mean A is the only figure that any row has. Every other one is missing throughout,
        // which gives the sort a column with nothing to order by.
        r.channels[0] = {workMeanA, kNone, kNone};
        r.channels[1] = {kNone, kNone, kNone};
        return r;
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    t.rows = {row(46030, 60, 1, 0, 3, 6, 10), row(none, kNone, 4, 2, 5, 2, kNone), row(46031, 30, 0, 0, 4, 7, 5),
              row(46030, 60, 3, 1, 3, 6, kNone), row(46029, 90, 0, 0, 4, 7, 10), row(46028, 10, 2, 0, 4, 7, 1)};
    return t;
}

TEST(HistoryTable, SortKeepsTheOrderOfEqualRowsAndPutsMissingValuesLastBothWays) {
    const HistoryTable t = SortTable();
    // The rows go in as 4, 3, 2, 1, 0, 5, so equal ones must come out in that order, not by
    // number: rows 3 and 0 start at the same time and stand 3, 0 both ways. Descending is thus not
    // ascending reversed. Serials compare as text, OX-10 before OX-2. AM with an unknown ID
    // follows AM 100 and moves with the direction; only row 1, with neither initials nor ID, stays
    // last. RestMeanB leaves the list untouched.
    const struct {
        HistoryColumn column;
        std::vector<std::uint32_t> ascending, descending;
    } cases[] = {
        {HistoryColumn::Date, {5, 4, 3, 0, 2, 1}, {2, 3, 0, 4, 5, 1}},
        {HistoryColumn::Duration, {5, 2, 3, 0, 4, 1}, {4, 3, 0, 2, 5, 1}},
        {HistoryColumn::Client, {4, 2, 0, 5, 3, 1}, {3, 5, 0, 4, 2, 1}},
        {HistoryColumn::Type, {4, 2, 0, 5, 3, 1}, {3, 4, 2, 0, 5, 1}},
        {HistoryColumn::Script, {4, 2, 5, 3, 0, 1}, {3, 0, 4, 2, 5, 1}},
        {HistoryColumn::Serial, {4, 2, 5, 3, 0, 1}, {3, 0, 4, 2, 5, 1}},
        {HistoryColumn::WorkMeanA, {5, 2, 4, 0, 3, 1}, {4, 0, 2, 5, 3, 1}},
        {HistoryColumn::RestMeanB, {4, 3, 2, 1, 0, 5}, {4, 3, 2, 1, 0, 5}},
    };
    for (const auto& c : cases) {
        for (const bool ascending : {true, false}) {
            std::vector<std::uint32_t> listed = {4, 3, 2, 1, 0, 5};
            SortRows(t, listed, c.column, ascending);
            EXPECT_EQ(listed, ascending ? c.ascending : c.descending)
                << "column " << static_cast<std::size_t>(c.column) << (ascending ? " ascending" : " descending");
        }
    }
    // In the table's own order, the newest first as ReadHistory leaves it, rows listed in
    // that order sort by date the newest first as rows listed in any other order.
    HistoryTable own = t;
    // A missing start is NaN, for which every > is false, so NaN would seem equal to all dates and
    // the ordering would be inconsistent. Testing for it first gives those rows a fixed place at
    // the end.
    std::stable_sort(own.rows.begin(), own.rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
        return !std::isnan(a.start) && (std::isnan(b.start) || a.start > b.start);
    });
    std::vector<std::uint32_t> inOrder = {0, 1, 2, 3, 4, 5}, shuffled = {4, 3, 2, 1, 0, 5};
    SortRows(own, inOrder, HistoryColumn::Date, false);
    SortRows(own, shuffled, HistoryColumn::Date, false);
    EXPECT_EQ(inOrder, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
    // Dates are compared here because the row numbers differ: two rows share a start, and each
    // list keeps them in its own order. The shuffled list comes out as 0, 2, 1, 3, 4, 5, which
    // shows the same dates as 0 to 5.
    EXPECT_EQ(Column(own, HistoryColumn::Date), [&] {
        std::vector<std::string> dates;
        for (std::uint32_t r : shuffled)
            dates.push_back(CellText(own, own.rows[r], HistoryColumn::Date));
        return dates;
    }());
}

TEST(HistoryTable, SortsTheClientsByTheirNamesAfterInitialsAndId) {
    HistoryTable t = SortTable();
    // Initials and ID are the same in all three, so the name alone decides: row 2 is Al, row 4 has
    // no name, and the rest are Bo and keep their listed order.
    t.clients = {{"AM", "05", "Bo"}, {"AM", "05", "Al"}, {"AM", "05", ""}};
    for (HistoryRow& r : t.rows)
        r.client = 0;
    t.rows[2].client = 1;
    t.rows[4].client = 2;
    std::vector<std::uint32_t> listed = {0, 1, 2, 3, 4, 5};
    SortRows(t, listed, HistoryColumn::Client, true);
    EXPECT_EQ(listed, (std::vector<std::uint32_t>{2, 0, 1, 3, 5, 4}));  // a name remembered before none
}

// Sets up two real files and the table read from them, for tests that go back to the files
// afterwards. A test may rewrite a file while the table still describes the old one, which is how
// a stale table is brought about.
class HistorySessions : public ::testing::Test {
protected:
    void SetUp() override {
        WriteSessionFile(first, {Session("2026-01-08 09:00:00", "AM", 12), Session("2026-01-15 09:00:00", "JD", 27)});
        WriteSessionFile(second, {Session("2026-01-22 09:00:00", "AM", 12)});
        table = Read({first, second});
        // Client 0 is AM 12, who has a session in each file, so the name belongs to rows 0 and 2.
        // Row 1 is JD's and stays without one.
        table.clients[0].name = "Anna Berg";
    }

    // The rows visited, kept when the visit throws.
    std::vector<std::uint32_t> Visited(const std::vector<std::uint32_t>& listed) {
        visited.clear();
        VisitSessions(table, listed, [&](std::uint32_t row, const msf::Session& s) {
            // The start ties the session handed over to its row, so a visit that paired rows with
            // the wrong sessions would fail here even with the row numbers in the right order.
            EXPECT_EQ(details::SessionFileValues(s).StartDate(), table.rows[row].start);
            visited.push_back(row);
        });
        return visited;
    }

    ScratchFolder scratch;
    // Must stay below scratch: members are initialized in the order of their declaration, and both
    // paths are made from the folder.
    const std::string first = scratch.Path("first.msf"), second = scratch.Path("second.msf");
    HistoryTable table;
    std::vector<std::uint32_t> visited;
};

TEST_F(HistorySessions, AreVisitedFileByFileAndSummedUpInTheListedOrder) {
    // Rows: Jan 22 (second file), Jan 15, Jan 08 (first file).
    const std::vector<std::uint32_t> listed = {0, 2, 1};
    // The visit follows the files and the sessions' places in them, not the list: row 2 is the
    // first file's session 0, row 1 its session 1, and row 0 is in the second file.
    EXPECT_EQ(Visited(listed), (std::vector<std::uint32_t>{2, 1, 0}));
    // The summary sessions' date, script and client name, as written.
    std::string written;
    // The same list as above, but the text must come out in the listed order although the sessions
    // are not visited in it.
    WriteSummaryRows(
        table, listed, history_test::ReportTexts(), details::Utf8Text,
        [&](summary::SummarySession& s) {
            return s.cells[summary::DATE] + "|" + s.cells[summary::SCRIPT] + "|" + s.clientName + "\n";
        },
        [&](std::string_view text) { written += text; });
    const char* names[] = {"Anna Berg", "Anna Berg", ""};
    std::string meant;
    for (std::size_t i = 0; i < 3; ++i)
        meant += CellText(table, table.rows[listed[i]], HistoryColumn::Date) + "|Line graph open session|" + names[i] + "\n";
    EXPECT_EQ(written, meant);
}

TEST_F(HistorySessions, AreWrittenInTheListedOrderAChunkAtATimeEachFileOpenedOncePerChunk) {
    // A chunk opens each file it needs once. Rows 1, 0, 2 by two make the chunks {1, 0}, which
    // needs both files, and {2}, which needs the first again: 2 + 1 opens. By one they take three.
    // Rows 2 and 1 share a file, yet chunks of one open it twice, and an empty list opens nothing.
    const struct {
        std::vector<std::uint32_t> listed;
        std::size_t chunkRows;
        int opens;  // each chunk's files
    } cases[] = {
        {{1, 0, 2}, kChunkRows, 2}, {{1, 0, 2}, 2, 2 + 1}, {{1, 0, 2}, 1, 3},
        {{0, 1, 2}, 2, 2 + 1},      {{2, 1}, 1, 2},        {{}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.listed) + " by " + std::to_string(c.chunkRows));
        std::string written;
        int opened = 0;
        WriteInListedOrder(
            table, c.listed,
            [&](std::uint32_t row, const msf::Session& session) {
                EXPECT_EQ(details::SessionFileValues(session).StartDate(), table.rows[row].start);
                return std::to_string(row) + ";";
            },
            [&](std::string_view text) { written += text; },
            [&](const std::string& path, msf::Access access, std::string* pError) {
                ++opened;
                return msf::OpenBlockFile(path, access, pError);
            },
            c.chunkRows);
        std::string meant;
        for (std::uint32_t row : c.listed)
            meant += std::to_string(row) + ";";
        EXPECT_EQ(written, meant);
        EXPECT_EQ(opened, c.opens);
    }
}

TEST_F(HistorySessions, AFileThatCannotBeReadAgainStopsTheVisitBeforeAnySession) {
    // The table was read while the file was good, so row 0 still points into it. The damage can
    // only come to light when the file is opened again.
    std::ofstream(second, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    try {
        Visited({0, 1, 2});
        FAIL() << "no error";
    } catch (const msf::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind(second + ": ", 0), 0u) << e.what();
    }
    EXPECT_TRUE(visited.empty()) << "the first file's sessions visited before the second was checked";
    // Written in the listed order, the rows before the second file's are, then the error.
    std::string written;
    // With chunks of one row, rows 1 and 2 from the first file are written before row 0 needs the
    // damaged one, so the output already holds "12" when the error is thrown. A caller has to
    // expect partial output after an error.
    EXPECT_THROW(WriteInListedOrder(
                     table, {1, 2, 0}, [&](std::uint32_t row, const msf::Session&) { return std::to_string(row); },
                     [&](std::string_view text) { written += text; }, msf::OpenBlockFile, 1),
                 msf::Error);
    EXPECT_EQ(written, "12");
    // Rows of the first file alone are still read.
    EXPECT_EQ(Visited({1, 2}), (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(HistorySessions, AFileThatNoLongerHoldsARowsSessionStopsTheVisit) {
    WriteSessionFile(first, {Session("2026-01-08 09:00:00", "AM", 12)});  // the Jan 15 session gone
    EXPECT_THROW(Visited({0, 1}), msf::Error);
    // Row 2 is session 0 of the first file, still there with the same start, so it can be visited
    // although the file was rewritten and is shorter. What counts is the session asked for, not
    // the file as a whole.
    EXPECT_EQ(Visited({0, 2}), (std::vector<std::uint32_t>{2, 0}));
    // The file has two sessions again, but the first starts one second later than row 2 says.
    // Finding a session at the right place is not enough; it must also be the one the row was made
    // from.
    WriteSessionFile(first, {Session("2026-01-08 09:00:01", "AM", 12), Session("2026-01-15 09:00:00", "JD", 27)});
    EXPECT_THROW(Visited({2}), msf::Error);  // another session in its place
    EXPECT_THROW(WriteInListedOrder(
                     table, {2}, [](std::uint32_t, const msf::Session&) { return std::string(); }, [](std::string_view) {}),
                 msf::Error);
}

}  // namespace
