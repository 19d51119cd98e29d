// When two sessions are the same one: their properties (the data checksum a copy adds
// aside) and their recorded data byte for byte the same. Device type, serial and start
// alone say nothing: a device whose clock was reset records two sessions with the same
// ones, and a session may record no start at all.
#pragma once

#include "sessionstore/msf/SessionFile.h"

#include <cstdint>
#include <optional>

namespace msf {

// Whether the two sessions' properties are the same, the data checksum aside.
bool SameProperties(const Session& a, const Session& b);

// Bytes of the session's recorded data (after its record blocks).
std::uint64_t DataBytes(const Session& s);

// The data checksum a copy records; nothing for a session without one.
std::optional<std::uint32_t> DataChecksum(const Session& s);

// Whether the two sessions are the same one as far as their records tell, without reading
// their data: the same properties and data length, and the same data checksum where both
// record one. What shows a session (the history, a summary) takes two sessions that pass
// for one: they show alike, and telling them apart would read every byte of a card's data
// each time. What decides whether a session may be deleted reads the data too.
bool SameAsRecorded(const Session& a, const Session& b);

// A first look-up of a session's content: equal for two sessions of the same properties
// and data length. Not a proof: a match is confirmed with SameProperties and the data.
std::uint64_t ContentLookup(const Session& s);

}  // namespace msf
