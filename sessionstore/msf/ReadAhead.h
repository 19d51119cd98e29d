// The reads of a scan that moves forward through a file (opening it, recovering what
// checks of it), served from one large read of the bytes ahead: a file read record by
// record would cost a read, under Wine also a seek, for every small session. Its bytes
// serve only this scan, so that nothing read later is ever taken from them; its memory
// goes on to the next scan, since under Wine a fresh megabyte costs its page faults on
// every file. Internal to msf.
#pragma once

#include "sessionstore/msf/BlockFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace msf::detail {

// How much one read takes ahead: the first one first; then four times less while what
// the scan took of a read lay in its first quarter (large sessions, whose data the
// scan passes over), twice as much while it reached past its half, between smallest
// and largest.
struct ReadAheadWindow {
    std::size_t first = 64u << 10;
    std::size_t smallest = 4u << 10;
    std::size_t largest = 1u << 20;
};

class ReadAhead {
public:
    // What a read ahead that fails does: fail the read it was made for (the seam's calls
    // all or nothing: a failure is never passed over), or read that alone, so that only
    // the bytes that cannot be read are lost (recovery).
    enum class OnFailure { Fail, ReadAlone };

    // Reads nothing ahead at or past end; a read asked for there is made as it is.
    ReadAhead(BlockFile& file, std::uint64_t end, OnFailure onFailure, ReadAheadWindow window = ReadAheadWindow{});
    // Leaves its window's memory to the next scan, of whichever thread.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    // Where the scan ends now, once the file's header tells it.
    void Limit(std::uint64_t end);
    // BlockFile::Read: all or nothing.
    bool Read(std::uint64_t offset, void* data, std::size_t size);

private:
    // The next window's size, after what the scan took of the current one.
    void Adapt();

    BlockFile& m_file;
    std::uint64_t m_end;
    const OnFailure m_onFailure;
    const ReadAheadWindow m_window;
    std::unique_ptr<unsigned char[]> m_bytes;  // the window, allocated at its first read
    std::size_t m_capacity = 0;
    std::uint64_t m_start = 0;   // offset of m_bytes
    std::size_t m_filled = 0;    // bytes of it read
    std::size_t m_taken = 0;     // bytes of it up to the end of the last one served
    std::size_t m_size;          // of the next read ahead
};

}  // namespace msf::detail
