// How msftool shows a session file: the list's line per session, the show command's
// property table, and the counts its commands report.
#pragma once

#include "sessionstore/msf/SessionFile.h"

#include <cstddef>
#include <string>

namespace msftool {

// "N of M blocks used".
std::string Usage(const msf::FileHeader& h);
// "1 session", "2 sessions".
std::string Plural(std::size_t n, const char* one, const char* many);

// One line of the list: the session's number, right-aligned to width, then its start,
// duration, device, client, type, script or graph and blocks; "?" for a value missing or
// of another type.
std::string ListLine(const msf::Session& s, std::size_t number, std::size_t width);

// The show command's table: its heading, then one line per property (id, index, type,
// the known property's name, the value and what it means), each ending in a line break.
std::string PropertyTableHeading();
std::string PropertyLine(const msf::Property& p);

}  // namespace msftool
