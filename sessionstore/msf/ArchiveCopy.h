// Copying an archive folder into another one, to move the archive: every archive file
// byte for byte, each through the crash-safe path an archive run writes its file by, so
// that the copies are whole, verified archive files and the old folder stays the archive
// until the copy is done.
#pragma once

#include "sessionstore/msf/Archive.h"

#include <string>
#include <vector>

namespace msf {

struct ArchiveCopyResult {
    std::vector<std::string> copied;        // paths of the files this run made in the target
    std::vector<std::string> alreadyThere;  // source files whose exact copy the target held already (their source paths)
    bool cancelled = false;
};

// Copies every archive file of folder `from` (IsArchiveFileName, never a temporary) into `to`
// (made when missing), each byte for byte: written under this writer's own temporary
// (TemporaryNameFor(name, WriterName())) in `to`, flushed, read back and compared byte for
// byte with the source, made read-only, renamed durably without replacing anything. A file
// is skipped when `to` holds a file of its name, or of a name a copy of it takes ("NAME
// (2).msf"), with the same bytes; when the name is taken by another file, the copy gets the
// next free name ("NAME (2).msf", compared without case, also against temporaries). After
// the listed files, `from` is listed again and any archive file that appeared meanwhile
// (another computer archiving) is copied too, until a listing brings nothing new. A damaged
// archive file is copied as it is: bytes are bytes.
// progress: bytes done of bytes in all (each copy and its read-back, each comparison with a
// file of `to`), the total growing as work is found; false cancels: the temporary goes,
// result.cancelled, the files already copied stay (whole, verified archive files).
// Throws Error naming the file or folder and the reason (`from` unreadable, `to` not made,
// too little free space in `to` for what remains, a read or write failure, a read-back that
// differs); the temporary never stays (or the message names it); files already copied stay.
ArchiveCopyResult CopyArchiveFiles(const std::string& from, const std::string& to,
                                   const ArchiveProgress& progress = nullptr, ArchiveFiles& files = SystemFiles());

}  // namespace msf
