// The details' reads of a session, made over any source of its values: the phases of a
// script and the statistics of an open session, in the order, with the bounds and with
// the stops at a failed read that the details view keeps with the session store.
// Portable: no Windows header.
#pragma once

#include "sessions/DetailTables.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace details {

// A session's device properties by id and index; nothing where the value is missing or
// of another type, as the store then refuses the read.
class SessionValues {
public:
    virtual ~SessionValues() = default;
    virtual std::optional<std::int32_t> Int(std::int32_t id, std::int32_t index) const = 0;
    virtual std::optional<float> Real(std::int32_t id, std::int32_t index) const = 0;
    // How many properties the session holds; 0 when that is not known.
    virtual std::size_t PropertyCount() const = 0;
};

// More phases than any script has: the bound when the property count is not known, and
// the most phases read whatever count the session gives.
constexpr std::int32_t kMaxPhases = 1000;

// The phases of a script session of nPhases phases. A count beyond what the session can
// hold (each phase has at least its kind: no more than its properties, never more than
// kMaxPhases) is damage: one unreadable phase stands for the script.
std::vector<PhaseReads> ReadPhases(const SessionValues& values, std::int32_t nPhases, const ChannelsShown& channels);
// An open session's statistics: channel A's record, then channel B's.
OpenSessionReads ReadOpenSession(const SessionValues& values, const ChannelsShown& channels);

}  // namespace details
