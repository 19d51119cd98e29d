// The sessions met so far, each once: ReadHistory's test of a session found again. Each
// is known by its content's look-up (msf::ContentLookup) and an id of the caller's; a
// look-up met again is the same session only when the caller confirms it against the
// session it names, so that two sessions that merely share a look-up stay two. The
// entries lie in an open-addressed table, so that 100,000 of them take no allocation each
// and a new one costs a look or two. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace history {

class SeenSessions {
public:
    // Whether a session of this look-up was not met yet: none that same(id of one met)
    // confirms. It is from now on, as id.
    template <class Same>
    bool Insert(std::uint64_t lookup, std::uint32_t id, Same&& same) {
        if (4 * (m_count + 1) > 3 * m_slots.size())
            Grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t s = static_cast<std::size_t>(lookup) & mask;; s = (s + 1) & mask) {
            Slot& slot = m_slots[s];
            if (!slot.taken) {
                slot = {lookup, id, true};
                ++m_count;
                return true;
            }
            if (slot.lookup == lookup && same(slot.id))
                return false;
        }
    }

private:
    struct Slot {
        std::uint64_t lookup = 0;
        std::uint32_t id = 0;
        bool taken = false;
    };
    void Grow();

    std::vector<Slot> m_slots;  // a power of two of them, at most three quarters taken
    std::size_t m_count = 0;
};

}  // namespace history
