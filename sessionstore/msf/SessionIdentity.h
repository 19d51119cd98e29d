// When two sessions are the same one: their properties (the data checksum a copy adds
// aside) and their recorded data byte for byte the same. Device type, serial and start
// alone say nothing: a device whose clock was reset records two sessions with the same
// ones, and a session may record no start at all.
#pragma once

#include "SessionFile.h"

#include <cstdint>
#include <optional>

namespace msf {

// Whether the two sessions' properties are the same, the data checksum aside.
bool SameProperties(const Session& a, const Session& b);

// Bytes of the session's recorded data (after its record blocks).
std::uint64_t DataBytes(const Session& s);

// The data checksum a copy records; nothing for a session without one.
std::optional<std::uint32_t> DataChecksum(const Session& s);

// A first look-up of a session's content: equal for two sessions of the same properties
// and data length. Not a proof: a match is confirmed with SameProperties and the data.
std::uint64_t ContentLookup(const Session& s);

}  // namespace msf
