// The fields that the server reports in the reserved bytes of FileInfoRecord and
// SessionInfoRecord: the same records, with every byte named. The fields that
// store/ISessionMgr.h names sit at the same offsets.
#pragma once

#include "store/ISessionMgr.h"

#include <cstddef>

#pragma pack(push, 4)
struct FileInfoLayout {
    DATE CreatedDate;         // when the file was created (OLE automation date, local time)
    ULONG SessionCount;
    ULONG EndBlock;           // first free block
    ULONG FirstSessionBlock;  // first block of the session area
    ULONG BlockSize;          // bytes per block
    BYTE Reserved[160];
    ULONG CapacityBlocks;
    BYTE Reserved2[4];
};

struct SessionInfoLayout {
    LONG Index;            // the selected session, -1 when none is
    ULONG StartBlock;      // first block of its property record
    ULONG RecordBlocks;    // blocks of its property record
    ULONG PropertyCount;
    BYTE Reserved[8];
    ULONG EndBlock;
    BYTE Reserved2[12];
};
#pragma pack(pop)

static_assert(sizeof(FileInfoLayout) == sizeof(FileInfoRecord) &&
              offsetof(FileInfoLayout, CapacityBlocks) == offsetof(FileInfoRecord, CapacityBlocks));
static_assert(sizeof(SessionInfoLayout) == sizeof(SessionInfoRecord) &&
              offsetof(SessionInfoLayout, EndBlock) == offsetof(SessionInfoRecord, EndBlock));
