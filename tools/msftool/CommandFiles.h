// The files and clock msftool's commands work with: descriptions read whole, session
// files opened, a part-written file removed, the local time now. Each failure is a
// Failure that names the file.
#pragma once

#include "sessionstore/msf/OleDate.h"
#include "sessionstore/msf/SessionFile.h"

#include <string>

namespace msftool {

msf::LocalTime NowLocalTime();
double NowOleDate();

// A description file's text; a file too large for any description is refused unread.
std::string ReadDescription(const std::string& path);
msf::SessionFile OpenSessionFile(const std::string& path, msf::Access access,
                                 msf::Rollback rollback = msf::Rollback::Allowed);
// Removes a file left part-written, and says how that went.
std::string RemovePartialFile(const std::string& path);

}  // namespace msftool
