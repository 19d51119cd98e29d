#include "sessionstore/msf/ReadAhead.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

namespace msf::detail {
namespace {

// The window of the scan that ended last, for the next: a history reads a hundred files
// one after the other, and under Wine each new window of a megabyte is memory mapped
// afresh, its pages faulted in, and unmapped again. Scans at once each take their own.
class SpareWindow {
public:
    // The spare when it holds at least capacity bytes, which it then no longer holds.
    std::unique_ptr<unsigned char[]> Take(std::size_t& capacity) {
        const std::lock_guard lock(m_mutex);
        if (m_capacity < capacity)
            return nullptr;
        capacity = std::exchange(m_capacity, 0);
        return std::move(m_bytes);
    }
    // Keeps the larger of the spare and this window.
    void Give(std::unique_ptr<unsigned char[]> bytes, std::size_t capacity) {
        const std::lock_guard lock(m_mutex);
        if (capacity > m_capacity) {
            m_bytes = std::move(bytes);
            m_capacity = capacity;
        }
    }

private:
    std::mutex m_mutex;
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_capacity = 0;
};

SpareWindow& Spare() {
    static SpareWindow spare;
    return spare;
}

}  // namespace

ReadAhead::ReadAhead(BlockFile& file, std::uint64_t end, OnFailure onFailure, ReadAheadWindow window)
    : m_file(file), m_end(end), m_onFailure(onFailure), m_window(window),
      m_size(std::clamp(window.first, window.smallest, window.largest)) {}

ReadAhead::~ReadAhead() {
    if (m_bytes)
        Spare().Give(std::move(m_bytes), m_capacity);
}

void ReadAhead::Limit(std::uint64_t end) { m_end = end; }

bool ReadAhead::Read(std::uint64_t offset, void* data, std::size_t size) {
    if (m_filled > 0 && offset >= m_start && offset - m_start <= m_filled && size <= m_filled - (offset - m_start)) {
        const auto at = static_cast<std::size_t>(offset - m_start);
        std::memcpy(data, m_bytes.get() + at, size);
        m_taken = std::max(m_taken, at + size);
        return true;
    }
    // A read as large as a window, or one reaching past the end, is read as it is.
    if (size >= m_size || offset >= m_end || size > m_end - offset)
        return m_file.Read(offset, data, size);
    Adapt();
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(m_size, size), m_end - offset));
    // Room for the largest window at once, that the pages of a smaller one are not faulted
    // in again for each larger one.
    if (n > m_capacity) {
        m_capacity = std::max(n, m_window.largest);
        m_bytes = Spare().Take(m_capacity);
        if (!m_bytes)
            m_bytes = std::make_unique_for_overwrite<unsigned char[]>(m_capacity);
    }
    if (!m_file.Read(offset, m_bytes.get(), n)) {
        m_filled = 0;
        return m_onFailure == OnFailure::ReadAlone && m_file.Read(offset, data, size);
    }
    m_start = offset;
    m_filled = n;
    m_taken = size;
    std::memcpy(data, m_bytes.get(), size);
    return true;
}

void ReadAhead::Adapt() {
    if (m_filled == 0)
        return;
    if (m_taken <= m_filled / 4)
        m_size = std::max(m_window.smallest, m_size / 4);
    else if (m_taken > m_filled / 2)
        m_size = std::min(m_window.largest, m_size * 2);
}

}  // namespace msf::detail
