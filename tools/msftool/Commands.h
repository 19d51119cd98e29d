// msftool's commands. Each takes the arguments after "msftool", its own name first,
// writes what it made or found to stdout and returns the exit code; it throws UsageError
// for a command line it cannot take and Failure for what it could not do.
#pragma once

#include "tools/msftool/CommandLine.h"

namespace msftool {

int Help(const Arguments& args);
// Writing: a new empty file, a file built from a card description, one session more.
int Create(const Arguments& args);
int Build(const Arguments& args);
int Add(const Arguments& args);
// Reading: the list of sessions, one session's properties, the check of the whole file.
int List(const Arguments& args);
int Show(const Arguments& args);
int Verify(const Arguments& args);
int Archive(const Arguments& args);
// The sessions of a damaged file that still check, into a new archive file.
int Salvage(const Arguments& args);
// Reports: one session's report as the utility exports it, the summary and the phase
// statistics of many sessions.
int Report(const Arguments& args);
int Summary(const Arguments& args);
int Phases(const Arguments& args);

}  // namespace msftool
