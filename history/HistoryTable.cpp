#include "history/HistoryTable.h"

#include "history/SeenSessions.h"
#include "sessions/DetailFormats.h"
#include "sessionstore/msf/SessionIdentity.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace history {

// 100,000 rows stay a few megabytes.
static_assert(sizeof(HistoryRow) <= 64, "a history row grew past 64 bytes");

namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
constexpr double kNoDate = std::numeric_limits<double>::quiet_NaN();

// File f of the history opened for reading, or msf::Error with "path: reason". An
// archive file is read as msf::SessionFile::OpenArchive reads it, never as an older state,
// its damage added to *pDamage; the card is opened as the store opens it. Every reading
// of a file gives the same sessions at the same indexes.
msf::SessionFile OpenForReading(const std::vector<std::string>& files, std::size_t archiveFiles, std::size_t f,
                                const msf::FileOpener& open, std::vector<std::string>* pDamage = nullptr) {
    const std::string& path = files[f];
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = open(path, msf::Access::Read, &reason);
    if (!file)
        throw msf::Error(path + ": " + reason);
    try {
        if (f >= archiveFiles)
            return msf::SessionFile::Open(std::move(file));
        std::vector<std::string> damage;
        msf::SessionFile archive = msf::SessionFile::OpenArchive(
            std::move(file), [&] { return open(path, msf::Access::Read, nullptr); }, damage);
        if (pDamage)
            pDamage->insert(pDamage->end(), damage.begin(), damage.end());
        return archive;
    } catch (const msf::Error& e) {
        throw msf::Error(path + ": " + e.what());
    }
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
using TextMap = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;

// The cells' texts, each once, by their index in texts. A text of the file is converted
// once, the first time its bytes are met: few distinct texts fill many rows.
class CellTexts {
public:
    CellTexts(std::vector<std::string>& texts, details::TextConversion text) : m_texts(texts), m_text(text) {}

    std::uint32_t Of(const details::TextCell& cell) {
        if (!cell.fromFile)
            return OfShown(cell.text);
        if (const auto at = m_fileTexts.find(cell.text); at != m_fileTexts.end())
            return at->second;
        const std::uint32_t index = OfShown(details::CellText(cell, m_text));
        m_fileTexts.emplace(cell.text, index);
        return index;
    }

private:
    std::uint32_t OfShown(std::string_view shown) {
        if (const auto at = m_shown.find(shown); at != m_shown.end())
            return at->second;
        const auto index = static_cast<std::uint32_t>(m_texts.size());
        m_texts.emplace_back(shown);
        m_shown.emplace(shown, index);
        return index;
    }

    std::vector<std::string>& m_texts;
    details::TextConversion m_text;
    TextMap m_shown;      // the texts shown
    TextMap m_fileTexts;  // the file's texts, by their bytes
};

// A client by its initials' index among the initials shown and its ID: an ID cell shows
// each ID as a different text, and never the placeholder.
std::uint64_t ClientKey(std::uint32_t initials, const std::optional<std::int32_t>& id) {
    return std::uint64_t{initials} << 33 | (id ? std::uint64_t{1} << 32 | static_cast<std::uint32_t>(*id) : 0);
}

float OrNone(const std::optional<float>& v) { return v ? *v : kNone; }

// The channels' figures of the session from the details' reads; none for a session
// whose details are not shown.
void FillFigures(HistoryRow& row, const details::SessionFileValues& values) {
    const std::variant<details::DetailReads, details::NoDetails> reads = details::DetailReadsOf(values);
    const details::DetailReads* r = std::get_if<details::DetailReads>(&reads);
    for (std::size_t ch = 0; ch < details::CHANNELS; ++ch) {
        const summary::WorkFigures f =
            r ? summary::WorkFiguresOf(r->channels, r->phases ? &*r->phases : nullptr, r->phases ? nullptr : &r->open, ch)
              : summary::WorkFigures{};
        row.channels[ch] = {OrNone(f.workMean), OrNone(f.workMax), OrNone(f.restMean)};
    }
}

bool IsNumber(const std::string& text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

// The clients' order: by initials, then by ID (numbers by value, before other texts),
// then by name (none last); a placeholder after every value.
bool ClientBefore(const Client& a, const Client& b) {
    if (a.initials != b.initials) {
        const bool aNone = a.initials == kInitialsPlaceholder, bNone = b.initials == kInitialsPlaceholder;
        return aNone != bNone ? bNone : a.initials < b.initials;
    }
    if (a.id != b.id) {
        std::int64_t x = 0, y = 0;
        const bool aNumber = IsNumber(a.id, x), bNumber = IsNumber(b.id, y);
        if (aNumber != bNumber)
            return aNumber;
        if (aNumber && x != y)
            return x < y;
        const bool aNone = a.id == kClientIdPlaceholder, bNone = b.id == kClientIdPlaceholder;
        if (aNone != bNone)
            return bNone;
        return a.id < b.id;
    }
    if (a.name.empty() != b.name.empty())
        return b.name.empty();
    return a.name < b.name;
}

// Each item's place among count items sorted by before, equal ones sharing one.
template <class Before>
std::vector<std::uint32_t> Ranks(std::size_t count, Before before) {
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), before);
    std::vector<std::uint32_t> rank(count);
    for (std::uint32_t i = 0; i < order.size(); ++i)
        rank[order[i]] = i != 0 && !before(order[i - 1], order[i]) ? rank[order[i - 1]] : i;
    return rank;
}

// Sorts the clients into their order and renumbers the rows' clients to match (no two
// clients are equal: each is once by initials and ID).
void OrderClients(HistoryTable& table) {
    const std::vector<std::uint32_t> rank = Ranks(table.clients.size(), [&](std::uint32_t a, std::uint32_t b) {
        return ClientBefore(table.clients[a], table.clients[b]);
    });
    std::vector<Client> clients(table.clients.size());
    for (std::size_t i = 0; i < clients.size(); ++i)
        clients[rank[i]] = std::move(table.clients[i]);
    table.clients = std::move(clients);
    for (HistoryRow& row : table.rows)
        row.client = rank[row.client];
}

std::optional<double> StartOf(const HistoryRow& row) {
    return std::isnan(row.start) ? std::nullopt : std::optional(row.start);
}

std::string Figure(float value) { return std::isnan(value) ? std::string() : FormatStatistic(value); }

bool IsClientMissing(const Client& c) { return c.initials == kInitialsPlaceholder && c.id == kClientIdPlaceholder; }

// The index of text in texts, or none: a placeholder no row shows.
std::optional<std::uint32_t> IndexOf(const std::vector<std::string>& texts, const char* text) {
    const auto at = std::find(texts.begin(), texts.end(), text);
    return at == texts.end() ? std::nullopt : std::optional(static_cast<std::uint32_t>(at - texts.begin()));
}

// What SortRows compares for column, beside each listed row in the listed order: a
// number, NaN where the row has no value.
using SortKeys = std::vector<std::pair<double, std::uint32_t>>;
SortKeys SortKeysOf(const HistoryTable& table, const std::vector<std::uint32_t>& listed, HistoryColumn column) {
    SortKeys keys(listed.size());
    auto fill = [&](auto key) {
        for (std::size_t i = 0; i < listed.size(); ++i)
            keys[i] = {key(table.rows.at(listed[i])), listed[i]};
    };
    auto textKey = [&](std::uint32_t HistoryRow::*cell, const char* placeholder) {
        const std::vector<std::uint32_t> rank =
            Ranks(table.texts.size(), [&](std::uint32_t a, std::uint32_t b) { return table.texts[a] < table.texts[b]; });
        const std::optional<std::uint32_t> none = IndexOf(table.texts, placeholder);
        fill([&](const HistoryRow& r) { return r.*cell == none ? kNoDate : static_cast<double>(rank[r.*cell]); });
    };
    switch (column) {
    case HistoryColumn::Date: fill([](const HistoryRow& r) { return r.start; }); break;
    case HistoryColumn::Duration: fill([](const HistoryRow& r) { return static_cast<double>(r.duration); }); break;
    case HistoryColumn::Client: {
        const std::vector<std::uint32_t> rank = Ranks(table.clients.size(), [&](std::uint32_t a, std::uint32_t b) {
            return ClientBefore(table.clients[a], table.clients[b]);
        });
        fill([&](const HistoryRow& r) {
            return IsClientMissing(table.clients[r.client]) ? kNoDate : static_cast<double>(rank[r.client]);
        });
        break;
    }
    case HistoryColumn::Type: textKey(&HistoryRow::type, kTypePlaceholder); break;
    case HistoryColumn::Script: textKey(&HistoryRow::script, kScriptPlaceholder); break;
    case HistoryColumn::Serial: textKey(&HistoryRow::serial, kSerialPlaceholder); break;
    default: {
        const auto k = static_cast<std::size_t>(column) - static_cast<std::size_t>(HistoryColumn::WorkMeanA);
        float ChannelFigures::*figures[] = {&ChannelFigures::workMean, &ChannelFigures::workMax, &ChannelFigures::restMean};
        fill([&](const HistoryRow& r) { return static_cast<double>(r.channels[k / 3].*figures[k % 3]); });
    }
    }
    return keys;
}

// The listed rows by file, each file's in the listed order.
std::vector<std::vector<std::uint32_t>> RowsByFile(const HistoryTable& table, const std::vector<std::uint32_t>& listed) {
    std::vector<std::vector<std::uint32_t>> byFile(table.files.size());
    for (std::uint32_t r : listed)
        byFile.at(table.rows.at(r).file).push_back(r);
    return byFile;
}

// Whether the file's session is still the row's: this device's, of the same start (or
// one the list does not show either).
bool IsRowsSession(const msf::Session& session, const HistoryRow& row) {
    const details::SessionFileValues values(session);
    if (values.DeviceType() != DEVICE_TYPE_ORVEXA)
        return false;
    const double start = values.StartDate().value_or(kNoDate);
    return std::isnan(row.start) ? !IsShownSessionDate(start) : start == row.start;
}

// Throws msf::Error unless the file still holds the row's session where the history read it.
void CheckRow(const HistoryTable& table, const msf::SessionFile& sf, const HistoryRow& row) {
    if (row.session >= sf.SessionCount() || !IsRowsSession(sf.session(row.session), row))
        throw msf::Error(table.files[row.file] + ": session " + std::to_string(row.session + 1) +
                         " is no longer the one the history read");
}

// Opens in turn, one at a time, each file that holds some of byFile's entries (rows, or
// positions of them), and gives it to take with its entries.
template <typename Entry, typename Take>
void EachFileOf(const HistoryTable& table, const std::vector<std::vector<Entry>>& byFile, const msf::FileOpener& open,
                Take take) {
    for (std::size_t f = 0; f < byFile.size(); ++f)
        if (!byFile[f].empty())
            take(OpenForReading(table.files, table.archiveFiles, f, open), byFile[f]);
}

// Reads the files into a table, one at a time, each session found again left out.
class HistoryReader {
public:
    HistoryReader(HistoryTable& table, const SessionListTexts& texts, details::TextConversion text,
                  const msf::FileOpener& open, const std::atomic<bool>* cancel)
        : m_table(table), m_texts(texts), m_open(open), m_cancel(cancel), m_cellTexts(table.texts, text),
          m_initialsTexts(m_initials, text) {}

    // Reads file f's sessions into the table; false when the cancel flag stopped it.
    bool ReadFile(std::uint32_t f) {
        if (IsCancelled())
            return false;
        std::vector<std::string> damage;
        try {
            m_file.emplace(OpenForReading(m_table.files, m_table.archiveFiles, f, m_open, &damage));
        } catch (const msf::Error& e) {
            m_table.unreadable.push_back(e.what());
            return !IsCancelled();
        }
        // An archive file read whole had its records checked, not its data: they are, once,
        // here (what Recover read, its data too, left out what did not check).
        const bool checkData = f < m_table.archiveFiles && damage.empty();
        msf::DataCheck check(*m_file);
        bool whole = true;
        for (std::uint32_t i = 0; i < m_file->SessionCount(); ++i) {
            if (IsCancelled()) {
                whole = false;
                break;
            }
            if (checkData) {
                if (std::optional<std::string> spoilt = check.DataDamage(i)) {
                    damage.push_back(std::move(*spoilt));
                    continue;
                }
            }
            AddSession(f, i);
        }
        if (!damage.empty())
            m_table.unreadable.push_back(msf::DamageText(m_table.files[f], damage));
        m_file.reset();
        return whole;
    }

private:
    bool IsCancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    // Session i of file f, the file being read, as a row unless it is not this device's
    // or was found before.
    void AddSession(std::uint32_t f, std::uint32_t i) {
        const msf::Session& session = m_file->session(i);
        const details::SessionFileValues values(session);
        // The list's cells as read, none written: the row keeps numbers and indexes.
        const std::optional<details::ListCells> cells = details::OwnSessionCells(values, m_texts);
        if (!cells || !m_found.Insert(msf::ContentLookup(session), static_cast<std::uint32_t>(m_table.rows.size()),
                                      [&](std::uint32_t r) { return IsRowsSession(f, session, r); }))
            return;
        HistoryRow row{};
        // A date or duration the list does not show is not the row's either.
        row.start = cells->date && IsShownSessionDate(*cells->date) ? *cells->date : kNoDate;
        row.duration = cells->duration && IsShownSessionDuration(*cells->duration) ? *cells->duration : kNone;
        const std::uint32_t clientInitials = m_initialsTexts.Of(cells->initials);
        const auto client = m_clients.try_emplace(ClientKey(clientInitials, cells->clientId),
                                                  static_cast<std::uint32_t>(m_table.clients.size()));
        if (client.second)
            m_table.clients.push_back({m_initials[clientInitials],
                                       cells->clientId ? FormatClientId(*cells->clientId) : kClientIdPlaceholder, {}});
        row.client = client.first->second;
        row.type = m_cellTexts.Of(cells->type);
        row.script = m_cellTexts.Of(cells->script);
        row.serial = m_cellTexts.Of(cells->serial);
        FillFigures(row, values);
        row.file = f;
        row.session = i;
        m_table.rows.push_back(row);
    }

    // Whether the session of file f, the file being read, is the one row r shows.
    bool IsRowsSession(std::uint32_t f, const msf::Session& session, std::uint32_t r) {
        const HistoryRow& row = m_table.rows[r];
        if (row.file == f)
            return msf::SameAsRecorded(m_file->session(row.session), session);
        if (!m_earlier || m_earlier->first != row.file) {
            m_earlier.reset();
            try {
                m_earlier.emplace(row.file, OpenForReading(m_table.files, m_table.archiveFiles, row.file, m_open));
            } catch (const msf::Error&) {
                return false;  // gone since: the session stays a row of its own
            }
        }
        return row.session < m_earlier->second.SessionCount() &&
               msf::SameAsRecorded(m_earlier->second.session(row.session), session);
    }

    HistoryTable& m_table;
    const SessionListTexts& m_texts;
    const msf::FileOpener& m_open;
    const std::atomic<bool>* m_cancel;
    CellTexts m_cellTexts;
    std::vector<std::string> m_initials;
    CellTexts m_initialsTexts;
    std::unordered_map<std::uint64_t, std::uint32_t> m_clients;
    SeenSessions m_found;
    std::optional<msf::SessionFile> m_file;  // the file being read
    // An earlier file, opened again to confirm that a session is one of its rows: the
    // last one, since the sessions found again mostly lie in one file (a card's archive).
    std::optional<std::pair<std::uint32_t, msf::SessionFile>> m_earlier;
};

}  // namespace

HistoryTable ReadHistory(const std::vector<std::string>& files, const SessionListTexts& texts,
                         details::TextConversion text, const msf::FileOpener& open, std::size_t archiveFiles,
                         const ReadProgress& progress) {
    HistoryTable table;
    table.files = files;
    table.archiveFiles = archiveFiles;
    {
        HistoryReader reader(table, texts, text, open, progress.cancel);
        for (std::uint32_t f = 0; f < files.size() && !table.cancelled; ++f) {
            if (progress.filesRead)
                progress.filesRead(f, files.size());
            table.cancelled = !reader.ReadFile(f);
        }
        if (progress.filesRead && !table.cancelled)
            progress.filesRead(files.size(), files.size());
    }
    std::stable_sort(table.rows.begin(), table.rows.end(), [](const HistoryRow& a, const HistoryRow& b) {
        return summary::NewerStart(StartOf(a), StartOf(b));
    });
    table.rows.shrink_to_fit();
    OrderClients(table);
    return table;
}

std::string CellText(const HistoryTable& table, const HistoryRow& row, HistoryColumn column) {
    switch (column) {
    case HistoryColumn::Date: return FormatSessionDate(row.start);
    case HistoryColumn::Duration: return FormatSessionDuration(row.duration);
    case HistoryColumn::Client: return ClientCell(table.clients[row.client]);
    case HistoryColumn::Type: return table.texts[row.type];
    case HistoryColumn::Script: return table.texts[row.script];
    case HistoryColumn::Serial: return table.texts[row.serial];
    default: break;
    }
    const auto k = static_cast<std::size_t>(column) - static_cast<std::size_t>(HistoryColumn::WorkMeanA);
    const ChannelFigures& f = row.channels[k / 3];
    const float values[] = {f.workMean, f.workMax, f.restMean};
    return Figure(values[k % 3]);
}

std::string ClientCell(const Client& c) {
    return c.initials + " " + c.id + (c.name.empty() ? std::string() : " (" + c.name + ")");
}

std::vector<std::uint32_t> FilterRows(const HistoryTable& table, const HistoryFilter& filter) {
    std::vector<std::uint32_t> listed;
    for (std::uint32_t i = 0; i < table.rows.size(); ++i) {
        const HistoryRow& row = table.rows[i];
        if (filter.client && row.client != *filter.client)
            continue;
        // The day of an OLE date is its integer part, whatever its sign.
        const double day = std::trunc(row.start);
        if ((filter.firstDay && !(day >= *filter.firstDay)) || (filter.lastDay && !(day <= *filter.lastDay)))
            continue;
        listed.push_back(i);
    }
    return listed;
}

void SortRows(const HistoryTable& table, std::vector<std::uint32_t>& listed, HistoryColumn column, bool ascending) {
    // The table's own order is the newest first, those without a start last: rows listed
    // in it are in that order already.
    if (column == HistoryColumn::Date && !ascending && std::is_sorted(listed.begin(), listed.end()))
        return;
    // The keys sorted beside the rows: no lookup into the table while sorting.
    SortKeys keys = SortKeysOf(table, listed, column);
    const auto missing = std::stable_partition(keys.begin(), keys.end(), [](const auto& k) { return !std::isnan(k.first); });
    if (ascending)
        std::stable_sort(keys.begin(), missing, [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::stable_sort(keys.begin(), missing, [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < keys.size(); ++i)
        listed[i] = keys[i].second;
}

void VisitSessions(const HistoryTable& table, const std::vector<std::uint32_t>& listed,
                   const std::function<void(std::uint32_t row, const msf::Session& session)>& visit,
                   const msf::FileOpener& open) {
    const auto byFile = RowsByFile(table, listed);
    auto check = [&](const msf::SessionFile& sf, const std::vector<std::uint32_t>& rows) {
        for (std::uint32_t r : rows)
            CheckRow(table, sf, table.rows[r]);
    };
    // Every file is checked before anything is visited.
    EachFileOf(table, byFile, open, check);
    EachFileOf(table, byFile, open, [&](const msf::SessionFile& sf, const std::vector<std::uint32_t>& rows) {
        // Checked again: the file may have changed since.
        check(sf, rows);
        for (std::uint32_t r : rows)
            visit(r, sf.session(table.rows[r].session));
    });
}

void WriteInListedOrder(const HistoryTable& table, const std::vector<std::uint32_t>& listed,
                        const std::function<std::string(std::uint32_t row, const msf::Session& session)>& text,
                        const std::function<void(std::string_view text)>& write, const msf::FileOpener& open,
                        std::size_t chunkRows) {
    std::vector<std::string> texts;
    for (std::size_t first = 0; first < listed.size(); first += chunkRows) {
        const std::vector<std::uint32_t> chunk(listed.begin() + static_cast<std::ptrdiff_t>(first),
                                               listed.begin() + static_cast<std::ptrdiff_t>(std::min(first + chunkRows, listed.size())));
        // The chunk's positions by file, one file open at a time.
        std::vector<std::vector<std::size_t>> byFile(table.files.size());
        for (std::size_t i = 0; i < chunk.size(); ++i)
            byFile[table.rows[chunk[i]].file].push_back(i);
        texts.assign(chunk.size(), std::string());
        EachFileOf(table, byFile, open, [&](const msf::SessionFile& sf, const std::vector<std::size_t>& positions) {
            for (std::size_t i : positions) {
                const HistoryRow& row = table.rows[chunk[i]];
                // Checked again as it is read: the file may have changed since.
                CheckRow(table, sf, row);
                texts[i] = text(chunk[i], sf.session(row.session));
            }
        });
        for (const std::string& t : texts)
            write(t);
    }
}

void WriteSummaryRows(const HistoryTable& table, const std::vector<std::uint32_t>& listed,
                      const details::SessionReportTexts& texts, details::TextConversion text,
                      const std::function<std::string(summary::SummarySession& session)>& rows,
                      const std::function<void(std::string_view text)>& write, const msf::FileOpener& open) {
    WriteInListedOrder(
        table, listed,
        [&](std::uint32_t row, const msf::Session& session) {
            // The session was checked to be this device's: it has its summary.
            summary::SummarySession s = *details::SummarySessionOf(session, texts, text);
            s.clientName = table.clients[table.rows[row].client].name;
            return rows(s);
        },
        write, open);
}

}  // namespace history
