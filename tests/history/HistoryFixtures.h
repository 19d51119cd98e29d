// What the history's tests share: the English texts the history takes beside the session
// list's (report_test::EnglishListTexts), and session files written with the session file
// library from card descriptions' session objects (SessionFiles.h writes sessions whose
// texts no description can hold).
#pragma once

#include "sessions/SessionFileRecords.h"
#include "tests/support/ReportFixtures.h"

#include <string>
#include <vector>

namespace history_test {

details::SessionReportTexts ReportTexts();

// A session object of device 7 started at start ("YYYY-MM-DD HH:MM:SS"), five seconds
// long, of the client's initials and ID, with the fields more gives (JSON members):
// unless more gives them, serial OX-1, an EMG biofeedback session, on channel A; no
// more gives a line graph open session of no statistics.
std::string Session(const std::string& start, const std::string& initials, int clientId, const std::string& more = {});

// Writes a session file at path holding these session objects, in this order.
void WriteSessionFile(const std::string& path, const std::vector<std::string>& sessions);

}  // namespace history_test
