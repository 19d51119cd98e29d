// The names in an archive folder: each archive file is named after the local date and
// time of its run and the computer that ran it, and written under a temporary name that no
// archive scan reads.
#pragma once

#include "sessionstore/msf/OleDate.h"

#include <string>
#include <vector>

namespace msf {

// Whether a file of this name is read as an archive file: one ending in .msf, in any case.
bool IsArchiveFileName(const std::string& name);
// Whether the name is one an archive run gives its file: the run's date and time first,
// "2026-12-18 09-41-07", and .msf last, as in "2026-12-18 09-41-07 FRONTDESK (2).msf" and
// in "2026-12-18 09-41-07.msf" that earlier versions wrote. A card's file is named
// otherwise ("Flash.msf").
bool IsRunFileName(const std::string& name);
// The text made fit for a part of a file name that every system takes: ASCII letters,
// digits, '-' and '_' stay, each other character (a dot, a space, a letter beyond ASCII)
// becomes one '_'.
std::string SafeNamePart(const std::string& text);
// The temporary that the file of this name is written under by writer (WriterName()),
// "2026-12-18 09-41-07 FRONTDESK.msf.FRONT-DESK-4242.partial": two runs into one folder,
// even from two computers, never write one file. Whether a name is a temporary, of any
// writer, or of none as "2026-12-18 09-41-07.msf.partial" that earlier versions wrote.
std::string TemporaryNameFor(const std::string& name, const std::string& writer);
bool IsTemporaryName(const std::string& name);
// The writer in a temporary's name, "FRONT-DESK-4242" of "X.msf.FRONT-DESK-4242.partial";
// empty for one of no writer and for a name that is no temporary.
std::string TemporaryWriter(const std::string& name);

// Whether the two are the name of one file: compared without case, as Windows compares
// names (ASCII letters).
bool SameFileName(const std::string& a, const std::string& b);
// Whether a file of taken has this name, or is a temporary of it (SameFileName).
bool IsNameTaken(const std::string& name, const std::vector<std::string>& taken);
// name for copy 1; for copy 2 and on "NAME (2).msf" of "NAME.msf", and so on.
std::string NumberedName(const std::string& name, int copy);
// The first NumberedName of name that IsNameTaken does not find among taken.
std::string FreeFileName(const std::string& name, const std::vector<std::string>& taken);

// The free name of an archive run at a valid run time on the computer of that name (as
// ComputerName() gives it), made safe: "2026-12-18 09-41-07 FRONTDESK.msf" or, when that is
// taken, "2026-12-18 09-41-07 FRONTDESK (2).msf", and so on; several computers archive into
// one folder, each run at its own second. Without a computer name, "2026-12-18 09-41-07.msf".
std::string FreeArchiveName(const LocalTime& run, const std::string& computer, const std::vector<std::string>& taken);

}  // namespace msf
