/*
 * Rehashes the taken slots of Insert's table into one twice as large, 1024 at first.
 */
#include "history/SeenSessions.h"

#include <algorithm>
#include <utility>

namespace history {

void SeenSessions::Grow() {
    std::vector<Slot> slots(std::max<std::size_t>(1024, 2 * m_slots.size()));
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : m_slots) {
        if (!slot.taken)
            continue;
        std::size_t s = static_cast<std::size_t>(slot.lookup) & mask;
        // Entries moved are already distinct, so only a free slot is sought.
        while (slots[s].taken)
            s = (s + 1) & mask;
        slots[s] = slot;
    }
    m_slots = std::move(slots);
}

}  // namespace history
