// The names in an archive folder: each archive file is named after the local date and
// time of its run, and written under a temporary name that no archive scan reads.
#pragma once

#include "OleDate.h"

#include <string>
#include <vector>

namespace msf {

// Whether a file of this name is read as an archive file: one ending in .msf, in any case.
bool IsArchiveFileName(const std::string& name);
// The temporary that the file of this name is written under, and whether a name is one.
std::string TemporaryNameFor(const std::string& name);
bool IsTemporaryName(const std::string& name);

// "2026-12-18 09-41-07.msf" for a valid run time or, when that name or its temporary is
// among taken (compared without case, as Windows compares names), "2026-12-18 09-41-07
// (2).msf", and so on.
std::string FreeArchiveName(const LocalTime& run, const std::vector<std::string>& taken);

}  // namespace msf
