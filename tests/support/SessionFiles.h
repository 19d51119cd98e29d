// Session files that the tests write with the session file library, and sessions whose
// texts hold bytes that no card description can: the ill-formed UTF-8 a damaged or odd
// card may hold.
#pragma once

#include "sessionstore/msf/SessionFile.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_files {

// The session object of a card description (as in a card's "sessions"), each of these
// texts (property id, index 0, which the object gives) then set to its bytes.
msf::NewSession WithTextBytes(const std::string& session, const std::vector<std::pair<std::uint32_t, std::string>>& texts);

// Writes a session file of 4000 blocks at path holding these sessions, in this order.
void WriteSessionFile(const std::string& path, const std::vector<msf::NewSession>& sessions);

}  // namespace test_files
