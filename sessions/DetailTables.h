// The details view's tables and report fragments from the reads of a session: the plain
// records the view fills from the store, and the rows of the script and channel lists
// and the report fragments of every layout that the view builds from them.
// Portable: no Windows header; the texts of the language are passed in.
#pragma once

#include "report/ReportLayout.h"
#include "store/SessionProperties.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace details {

enum Channel : std::size_t { CHANNEL_A = 0, CHANNEL_B = 1, CHANNELS = 2 };
// Which channels the session recorded (its channel mask's bits 0 and 1).
using ChannelsShown = std::array<bool, CHANNELS>;

// Whether a phase kind is one the view knows (a PhaseKind): only such a phase has its
// period and statistics read.
constexpr bool IsKnownPhaseKind(std::int32_t nKind) { return nKind >= PHASE_PRE_BASELINE && nKind <= PHASE_POST_BASELINE; }

// One statistics record as read: minimum, maximum, mean and standard deviation. A value
// is missing when its read failed or was not made.
using StatisticsReads = std::array<std::optional<float>, 4>;

// The reads of one phase of a script, made in this order: its kind, its period duration
// (a work/rest phase's work and rest periods), its sets (a work/rest or fast flicks
// phase's), then each recorded channel's statistics record (a work/rest phase's work and
// rest records). A failed read leaves its value and every later one missing.
struct PhaseReads {
    std::optional<std::int32_t> kind;        // a PhaseKind, or a kind not known here
    std::optional<std::int32_t> period;      // milliseconds
    std::optional<std::int32_t> restPeriod;  // milliseconds, a work/rest phase's only
    std::optional<std::int32_t> sets;
    StatisticsReads records[CHANNELS][2];    // a work/rest phase's work and rest records, else the first only
};

// The reads of an open session: each recorded channel's minimum, maximum and mean.
struct OpenSessionReads {
    StatisticsReads records[CHANNELS];
};

// The texts of the language that the tables show.
struct DetailTexts {
    std::string error;  // IDS_ERROR: a phase's name, sets or duration that could not be read
    std::string preBaseline, fastFlicks, workRest, endurance, postBaseline;  // the phase kinds' names
    std::string openSession;  // IDS_OPEN_SESSION: the activity of an open session's row
    report::ReportTexts report;
};

// A list's row: the item text, then the text of each further column.
using Row = std::vector<std::string>;

// Everything the view shows of a session below its title, and the fragments the report
// takes, by report::Layout (Text, Csv, Html).
struct DetailTables {
    std::vector<Row> script;               // number; activity, sets, duration
    std::vector<Row> channels[CHANNELS];   // number (empty for an open session); activity, min, max, mean[, S.Dev]
    std::array<std::string, 3> sequence;   // empty for an open session
    std::array<std::string, 3> channelFragments[CHANNELS];  // empty for a channel not recorded
};

// The layout's index in the fragments' arrays.
constexpr std::size_t LayoutIndex(report::Layout layout) { return static_cast<std::size_t>(layout); }

// A script session's tables from the reads of its phases, in order. A phase's name, sets
// and duration that could not be read show texts.error; a statistic that could not be
// read shows 0.0. A baseline phase has a row of "--" in the channel lists and none in
// the channel fragments; a work/rest phase has a work and a rest row.
DetailTables ScriptSessionTables(const std::vector<PhaseReads>& phases, const ChannelsShown& channels,
                                 const DetailTexts& texts);

// An open session's tables: one row per recorded channel, its statistics with the
// decimals of FormatStatistic but channel A's minimum with one decimal whatever its size;
// a statistic that could not be read is empty.
DetailTables OpenSessionTables(const OpenSessionReads& reads, const ChannelsShown& channels,
                               const DetailTexts& texts);

}  // namespace details
