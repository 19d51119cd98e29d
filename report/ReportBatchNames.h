// The file names of a batch of reports saved into one folder together (the session
// history's "All session reports"): each the name its report would take alone, made
// unique in the batch as the file system compares names, and short enough for a path.
// Portable: no Windows header; how Windows reads and compares names is passed in.
#pragma once

#include "report/ReportFileName.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How the file system orders two names read in UTF-16: negative, zero or positive, zero
// when they name the same file (on Windows CompareStringOrdinal with case ignored).
using FileNameOrder = int (*)(std::u16string_view a, std::u16string_view b);

struct BatchNameRules {
    std::string_view extension;  // the format's, ".html"; "" for none
    std::size_t room;            // the UTF-16 units a name may take in the folder's paths
    AnsiToUtf16 readAnsi;        // how the file functions read a name's bytes
    FileNameOrder order;
};

// The UTF-16 units a file name may take in a folder whose path, with the separator after
// it, takes folderUnits: a path holds MAX_PATH (260) units with its terminating null.
std::size_t FileNameRoom(std::size_t folderUnits);

// For each typed name (ANSI bytes) in turn, its file name as SafeReportFileName makes it
// with the extension; when the file system takes that for a name given before in the
// batch, the typed name with "_2", "_3"... after it, the first whose name is free. A name
// longer than room (in UTF-16 units as readAnsi reads it) loses the end of its typed part,
// whole characters, before the number and the extension.
std::vector<std::string> BatchReportNames(const std::vector<std::string>& typed, const BatchNameRules& rules);
