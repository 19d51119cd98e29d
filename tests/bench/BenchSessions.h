// The sessions the benchmarks read, and the session file that holds them.
#pragma once

#include "SessionFile.h"

#include <string>
#include <vector>

namespace bench {

// The first count sessions of a busy card: mostly this device's, with scripts and open
// sessions, now and then another device's.
std::vector<msf::NewSession> CardSessions(int count);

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
