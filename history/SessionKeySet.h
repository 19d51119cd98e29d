// The sessions met so far, each key once: ReadHistory's test of a session found again.
// The keys lie side by side and are found through an open-addressed table of their
// places and hashes, so that 100,000 of them take no allocation each and a new key costs
// a look or two into the table. Portable: no Windows header.
#pragma once

#include "sessions/SummaryTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace history {

class SessionKeySet {
public:
    // Whether key was not in the set; it is from now on.
    bool Insert(summary::SessionKey key);

private:
    struct Slot {
        std::uint32_t hash = 0;  // the key's hash, its low bits
        std::uint32_t key = 0;   // the key's place in m_keys plus one; 0: a free slot
    };
    void Grow();

    std::vector<summary::SessionKey> m_keys;
    std::vector<Slot> m_slots;  // a power of two of them, at most three quarters taken
};

}  // namespace history
