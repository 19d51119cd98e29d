/*
 * Builds the id table in one pass over the session's sorted properties, and searches within one
 * id's run when a property is not at the place its index names. Sessions too large for the table
 * are left to Session::Find.
 */
#include "sessionstore/msf/PropertyIndex.h"

#include <algorithm>

namespace msf {

PropertyIndex::PropertyIndex(const Session& session) : m_session(session) {
    const std::vector<Property>& p = session.properties;
    if (p.size() > UINT32_MAX) {
        m_indexed = false;
        return;
    }
    std::size_t ids = 0;
    // Sorted by id: each id's properties lie together.
    for (std::size_t first = 0; first < p.size();) {
        std::size_t end = first + 1;
        while (end < p.size() && p[end].id == p[first].id)
            ++end;
        // The 33rd id gives up; runs already entered stay, unused, since Find checks m_indexed
        // first.
        if (++ids > kMaxIds) {
            m_indexed = false;
            return;
        }
        std::size_t slot = p[first].id % kSlots;
        // Ids 6 and 70 both start at slot 6, so the later takes 7.
        while (m_runs[slot].count != 0)
            slot = (slot + 1) % kSlots;
        m_runs[slot] = {p[first].id, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end - first)};
        first = end;
    }
}

const Property* PropertyIndex::SearchRun(const IdRun& run, std::uint32_t index) const {
    const Property* first = m_session.properties.data() + run.first;
    const Property* end = first + run.count;
    // The indexes rise through the run.
    const Property* at =
        std::lower_bound(first, end, index, [](const Property& p, std::uint32_t i) { return p.index < i; });
    return at != end && at->index == index ? at : nullptr;
}

}  // namespace msf
