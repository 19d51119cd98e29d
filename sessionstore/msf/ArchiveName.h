// The names in an archive folder: each archive file is named after the local date and
// time of its run, and written under a temporary name that no archive scan reads.
#pragma once

#include "OleDate.h"

#include <string>
#include <vector>

namespace msf {

// Whether a file of this name is read as an archive file: one ending in .msf, in any case.
bool IsArchiveFileName(const std::string& name);
// Whether the name is one an archive run gives its file: the run's date and time first,
// "2026-12-18 09-41-07", and .msf last. A card's file is named otherwise ("Flash.msf").
bool IsRunFileName(const std::string& name);
// The temporary that the file of this name is written under by writer (WriterName()),
// "2026-12-18 09-41-07.msf.FRONT-DESK-4242.partial": two runs into one folder, even from
// two computers, never write one file. Whether a name is a temporary, of any writer, or
// of none as "2026-12-18 09-41-07.msf.partial" that earlier versions wrote.
std::string TemporaryNameFor(const std::string& name, const std::string& writer);
bool IsTemporaryName(const std::string& name);

// "2026-12-18 09-41-07.msf" for a valid run time or, when that name or a temporary of it
// is among taken (compared without case, as Windows compares names), "2026-12-18 09-41-07
// (2).msf", and so on.
std::string FreeArchiveName(const LocalTime& run, const std::vector<std::string>& taken);

}  // namespace msf
