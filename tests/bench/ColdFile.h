// A file made cold for a benchmark's run: its pages out of the system's file cache, so that
// the next read of it comes from the disk, as a card's first read does.
#pragma once

#include <string>

namespace bench {

// Wine gives Windows programs no way to do this (a file opened with FILE_FLAG_NO_BUFFERING
// is opened without O_DIRECT and its reads fill the cache), and no root is needed for the
// host's: the file's writes are flushed, then coreutils' dd drops its pages (iflag=nocache
// count=0, posix_fadvise DONTNEED of the whole file), run through /bin/sh as a Unix program,
// which Wine's CreateProcess starts (without a handle to wait on: sh writes dd's exit code
// to a file beside, which is waited for). Throws when the pages could not be dropped.
void DropFromCache(const std::string& path);

}  // namespace bench
