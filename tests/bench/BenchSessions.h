// The sessions the benchmarks read, and the session file that holds them.
#pragma once

#include "sessionstore/msf/SessionFile.h"

#include <string>
#include <vector>

namespace bench {

// The first count sessions of a busy card: mostly this device's, with scripts and open
// sessions, now and then another device's.
std::vector<msf::NewSession> CardSessions(int count);

// Sessions first .. first + count - 1 of a clinic's archive, laid out one after another
// from the first session block: like the demo card's, scripts of three to five phases on
// one or both channels with every statistic, one in five an open session, some 300
// clients, one in twenty another device's; each a day's sixth after the one before.
std::vector<msf::NewSession> ArchiveSessions(int first, int count);

// An EMG biofeedback script of ten phases of every kind, recorded on both channels,
// with every statistic and period duration the details view reads; the first session
// of its file.
msf::NewSession TenPhaseSession();
// The ten-phase session with its phase count damaged to a million, second in its file
// after TenPhaseSession.
msf::NewSession DamagedPhaseCountSession();

// Writes a session file of the sessions at path, replacing one there: built in memory
// and written in one go, as a full card would be copied.
void WriteSessionFile(const std::string& path, const std::vector<msf::NewSession>& sessions);

}  // namespace bench
