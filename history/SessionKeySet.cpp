/*
 * Keeps session keys unique: Insert probes linearly from a key's hash and stores the key only when
 * it meets a free slot first. Slots hold places in m_keys, so Grow moves slots and leaves the keys
 * alone.
 */
#include "history/SessionKeySet.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace history {
namespace {

std::size_t HashOf(const summary::SessionKey& k) {
    std::size_t h = k.deviceType ? std::hash<std::int32_t>()(*k.deviceType) : 1;
    h = h * 31 + (k.serial ? std::hash<std::string>()(*k.serial) : 2);
    // 0.0 and -0.0 are one start.
    return h * 31 + (k.start ? std::hash<double>()(*k.start == 0 ? 0.0 : *k.start) : 3);
}

}  // namespace

bool SessionKeySet::Insert(summary::SessionKey key) {
    // Keeps a free slot to end the probe below: with 1024 slots, the 769th key doubles the table.
    if (4 * (m_keys.size() + 1) > 3 * m_slots.size())
        Grow();
    // The slot keeps this same cut value, so Grow finds the start without the key.
    const auto hash = static_cast<std::uint32_t>(HashOf(key));
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        Slot& slot = m_slots[s];
        if (slot.key == 0) {
            m_keys.push_back(std::move(key));
            slot = {hash, static_cast<std::uint32_t>(m_keys.size())};
            return true;
        }
        if (slot.hash == hash && m_keys[slot.key - 1] == key)
            return false;
    }
}

void SessionKeySet::Grow() {
    std::vector<Slot> slots(std::max<std::size_t>(1024, 2 * m_slots.size()));
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.key == 0)
            continue;
        std::size_t s = slot.hash & mask;
        while (slots[s].key != 0)
            s = (s + 1) & mask;
        slots[s] = slot;
    }
    m_slots = std::move(slots);
}

}  // namespace history
