// A session's properties found by id and index at once, for readers that look up many
// values of one session (the details' reads of a script: dozens): each id's
// properties are found by a small table of the ids, and a property at its place among
// them when the id's indexes run from 0 without gaps, as the device writes them;
// anything else is searched for as Session::Find does.
#pragma once

#include "sessionstore/msf/SessionFile.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace msf {

class PropertyIndex {
public:
    // The session must outlive the index, its properties left as they are.
    explicit PropertyIndex(const Session& session);

    // What session.Find(id, index) gives. Inline: a script's reads make dozens of calls.
    const Property* Find(std::uint32_t id, std::uint32_t index) const {
        if (!m_indexed)
            return m_session.Find(id, index);
        for (std::size_t slot = id % kSlots;; slot = (slot + 1) % kSlots) {
            const IdRun& run = m_runs[slot];
            if (run.count == 0)
                return nullptr;
            if (run.id == id) {
                const Property* first = m_session.properties.data() + run.first;
                return index < run.count && first[index].index == index ? first + index : SearchRun(run, index);
            }
        }
    }

private:
    // The properties of one id: the first's place and how many (none: a free slot).
    struct IdRun {
        std::uint32_t id = 0;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    // Open addressing by the id's low bits, at most half full so that a search for an id
    // the session lacks ends soon; a session of more ids is not indexed.
    static constexpr std::size_t kSlots = 64;
    static constexpr std::size_t kMaxIds = kSlots / 2;

    // The property of that index among the run's, whose indexes have gaps; or null.
    const Property* SearchRun(const IdRun& run, std::uint32_t index) const;

    const Session& m_session;
    std::array<IdRun, kSlots> m_runs{};
    bool m_indexed = true;
};

}  // namespace msf
