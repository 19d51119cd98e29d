// The card description: a JSON text that says what a session file holds, session by
// session, in the device's own terms. ReadCard turns it into what msf appends; a field
// left out is not recorded at all.
//
//   { "capacity_blocks": 100000, "created": "2026-01-05 08:00:00",
//     "sessions": [ { "device_type": 7, "serial": "OX-00123", "start": "2007-04-06 14:05:09",
//                     "duration_s": 3725.9, "channel_mask": 3, "end_block": 25000,
//                     "client_id": 7, "initials": "JD", "session_type": 2, "phase_count": 3,
//                     "phases": [ {"kind": 1}, {"kind": 3, "sets": 3}, {"kind": 5} ],
//                     "period_durations_ms": [60000, 10000, 20000, 60000],
//                     "stat_records": [[1.2, 15.3, 6.1, 2.2]],
//                     "open_session_graph": 2, "script_name": "Pelvic floor A",
//                     "int_props": {"4131": [0]}, "real_props": {...}, "text_props": {...},
//                     "date_props": {...} } ] }
#pragma once

#include "sessionstore/msf/SessionFile.h"
#include "store/SessionProperties.h"
#include "tools/msftool/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace card {


constexpr std::uint32_t kDefaultCapacityBlocks = 100000;

struct CardSession {
    msf::NewSession session;
    json::Position at;  // of the session's object
};

struct Card {
    std::optional<std::uint32_t> capacityBlocks;
    std::optional<double> created;  // OLE automation date
    std::vector<CardSession> sessions;
};

// Both throw json::Error, with line:column, for bad JSON and for a description that
// names an unknown field or gives a value of the wrong type or range.
Card ReadCard(std::string_view text);
// One session object, as in a card's "sessions".
msf::NewSession ReadSession(std::string_view text);
msf::NewSession SessionFromJson(const json::Value& object);

// "YYYY-MM-DD HH:MM:SS" (years 100 to 9999) as an OLE automation date: days since
// 1899-12-30 plus the seconds of the day / 86400, the double nearest that value.
// Null for text of another form or out of range.
std::optional<double> OleDateFromText(std::string_view text);
// An OLE automation date as "YYYY-MM-DD HH:MM:SS", rounded to the second; a date
// outside years 100 to 9999 gives null.
std::optional<std::string> OleDateToText(double date);

}  // namespace card
