// The client history: every session of this device found in the archive's files and on
// the open card, each once, kept small enough that 100,000 of them stay in a window;
// its cells, the clients, the filter and the sort, and the sessions read again for the
// exports. Portable: no Windows header; the texts of the language are passed in.
#pragma once

#include "report/ReportLayout.h"
#include "sessions/DetailTables.h"
#include "sessions/ListFormats.h"
#include "sessions/SessionFileRecords.h"
#include "sessions/SummaryTable.h"
#include "sessionstore/msf/BlockFile.h"
#include "sessionstore/msf/SessionFile.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace history {

// A channel's figures the history shows: the summary's work mean, work maximum and rest
// mean (summary::ColumnKind::WorkMean, WorkMax, RestMean); NaN where the session has none.
struct ChannelFigures {
    float workMean;
    float workMax;
    float restMean;
};

// One session of the history.
struct HistoryRow {
    double start;            // OLE automation date; NaN where the session list shows a placeholder
    float duration;          // seconds; NaN where the session list shows a placeholder
    std::uint32_t client;    // index into HistoryTable::clients
    std::uint32_t type;      // index into HistoryTable::texts: the type cell as the session list shows it
    std::uint32_t script;    // index into HistoryTable::texts: the script cell as the session list shows it
    std::uint32_t serial;    // index into HistoryTable::texts: the serial cell as the session list shows it
    ChannelFigures channels[details::CHANNELS];
    std::uint32_t file;      // index into HistoryTable::files
    std::uint32_t session;   // index of the session in that file
};

// A client: the initials and ID cells as the session list shows them (placeholders
// included); the name the export dialog remembers for them, which the window fills in.
struct Client {
    std::string initials;
    std::string id;
    std::string name;  // empty: none remembered
};

struct HistoryTable {
    std::vector<std::string> files;       // the files read, as given
    std::size_t archiveFiles = 0;         // how many of them, the first, are archive files
    std::vector<std::string> unreadable;  // "file: reason" for each file that could not be read
    std::vector<std::string> texts;       // the rows' cell texts, each once
    std::vector<Client> clients;          // each client once, by initials, then ID (as SortRows orders them)
    std::vector<HistoryRow> rows;         // each session once, the newest first
    bool cancelled = false;               // the reading was stopped before the last file's end
};

// How a long reading tells its progress and is stopped. filesRead(done, total) is called
// before the first file (done 0) and after each file, on the reading's thread. A cancel
// flag that is set stops the reading between two files or two sessions of a file: the
// table then holds what was read so far, cancelled set.
struct ReadProgress {
    std::function<void(std::size_t done, std::size_t total)> filesRead;
    const std::atomic<bool>* cancel = nullptr;
};

// Reads the sessions of this device in files (the archive's, the first archiveFiles of
// them, then the open card's file). An archive file is read as what checks of it, its
// data too, never as an older state; its damaged sessions are left out and named with the
// file in unreadable. A session found again (the same properties and data as far as its record tells:
// msf::SameAsRecorded) is kept where it was first found. A file that cannot be read is
// named in unreadable and left out. Reads one file at a time (and one more to confirm a
// session found again) and keeps only the rows.
HistoryTable ReadHistory(const std::vector<std::string>& files, const SessionListTexts& texts,
                         details::TextConversion text, const msf::FileOpener& open = msf::OpenBlockFile,
                         std::size_t archiveFiles = 0, const ReadProgress& progress = {});

// The history's columns, left to right.
enum class HistoryColumn : std::size_t {
    Date, Duration, Client, Type, Script, Serial,
    WorkMeanA, WorkMaxA, RestMeanA,
    WorkMeanB, WorkMaxB, RestMeanB,
};
inline constexpr std::size_t kHistoryColumns = 12;

// A cell as the window and the progress report show it: date and duration as the session
// list shows them; the client as ClientCell; a figure as the details show a statistic,
// empty where there is none.
std::string CellText(const HistoryTable& table, const HistoryRow& row, HistoryColumn column);
// A client as its cell shows it: "AB 05", or "AB 05 (Anna Berg)" with a name remembered.
std::string ClientCell(const Client& client);

// Which rows are listed: one client's (an index into clients) or all; the first and
// the last day (OLE dates of whole days) taken in, or no bound.
struct HistoryFilter {
    std::optional<std::uint32_t> client;
    std::optional<double> firstDay;
    std::optional<double> lastDay;
};
// The rows the filter takes in, as indexes into rows, in the table's order.
std::vector<std::uint32_t> FilterRows(const HistoryTable& table, const HistoryFilter& filter);

// Sorts the listed rows by column, keeping the order of equal ones; rows without the
// value (NaN, a placeholder) go last either way. Dates, durations and figures compare as
// numbers, the type, script and serial as texts (byte by byte), the client by initials,
// then ID (numbers by value, before other texts), then name (none after a name); a
// client is without a value when both its initials and ID are placeholders.
void SortRows(const HistoryTable& table, std::vector<std::uint32_t>& listed, HistoryColumn column, bool ascending);

// Reads again, for each listed row, its session as its file holds it, file by file (in
// the files' order, not the listed order; each file's rows in the listed order). Every
// file is checked first, one at a time: one that cannot be read again, or no longer
// holds a row's session there, throws msf::Error ("file: reason") before anything is
// visited.
void VisitSessions(const HistoryTable& table, const std::vector<std::uint32_t>& listed,
                   const std::function<void(std::uint32_t row, const msf::Session& session)>& visit,
                   const msf::FileOpener& open = msf::OpenBlockFile);

// Writes, in the listed order, the text made of each listed row's session read again
// (its rows of a document), each row checked as it is read (msf::Error as VisitSessions
// throws it, whatever was written before: the writer of a document written so keeps it
// only when whole, WriteFileStreamed). The listed rows are taken chunkRows at a
// time, each chunk's read file by file, one file open at a time, and its texts held until
// the chunk is written: what is held does not grow with the rows listed beyond a chunk's
// texts and one file, in whatever order the rows are listed, and a file is opened once
// per chunk it holds rows of (rows listed newest first lie in few files each). text is
// called file by file, as the rows are read; write in the listed order.
inline constexpr std::size_t kChunkRows = 16384;
void WriteInListedOrder(const HistoryTable& table, const std::vector<std::uint32_t>& listed,
                        const std::function<std::string(std::uint32_t row, const msf::Session& session)>& text,
                        const std::function<void(std::string_view text)>& write,
                        const msf::FileOpener& open = msf::OpenBlockFile, std::size_t chunkRows = kChunkRows);

// WriteInListedOrder of the rows made of each listed row's summary session, with its
// client's name: for the summary and the phase table (summary::ClientNameColumn::With,
// SummaryTexts::clientName).
void WriteSummaryRows(const HistoryTable& table, const std::vector<std::uint32_t>& listed,
                      const details::SessionReportTexts& texts, details::TextConversion text,
                      const std::function<std::string(summary::SummarySession& session)>& rows,
                      const std::function<void(std::string_view text)>& write,
                      const msf::FileOpener& open = msf::OpenBlockFile);

}  // namespace history
