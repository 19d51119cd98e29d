// What an archiving run came to, as its progress window tells it to the command.
#pragma once

#include "framework/CString.h"
#include "sessionstore/msf/Archive.h"

struct ArchiveOutcome {
    enum Kind { Done, Cancelled, Failed };
    Kind kind = Failed;
    msf::ArchiveResult result;  // when Done, and when Cancelled the file it left whole, if any
    CString strError;           // when Failed: what happened, as the archive says it
};
