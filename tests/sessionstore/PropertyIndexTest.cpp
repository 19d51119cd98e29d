// The index of a session's properties finds what Session::Find finds, whatever the
// session's ids and indexes: runs from 0, gaps, ids sharing low bits, more ids than the
// index takes.
#include "sessionstore/msf/PropertyIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

using namespace msf;

namespace {

// Builds a session holding one integer property per key, its value computed from the key: {4135,
// 2} gets 4135002.
Session SessionOf(std::vector<std::pair<std::uint32_t, std::uint32_t>> keys) {
    // Pairs compare by id, then index, so a case may list its keys in any order, as the one with
    // 4101 before 197 does.
    std::sort(keys.begin(), keys.end());
    Session s;
    for (const auto& [id, index] : keys)
        s.properties.push_back(Property::Int(id, index, static_cast<std::int32_t>(id * 1000 + index)));
    return s;
}

TEST(PropertyIndex, FindsWhatTheSessionFinds) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> many;
    // Ids 7 to 280, all below 300, so the sweep below asks for each of them.
    for (std::uint32_t id = 1; id <= 40; ++id)
        many.push_back({id * 7, 0});
    // In the low bits case, 5, 69, 133, 197 and 4101 all leave 5 modulo 64.
    const struct {
        const char* what;
        Session session;
    } cases[] = {
        {"no properties", SessionOf({})},
        {"indexes from 0", SessionOf({{1, 0}, {4135, 0}, {4135, 1}, {4135, 2}, {4136, 0}, {4136, 1}})},
        {"gaps and an index not from 0", SessionOf({{2, 1}, {2, 2}, {2, 5}, {4137, 3}, {4137, 9}})},
        {"ids of the same low bits", SessionOf({{5, 0}, {69, 0}, {69, 1}, {133, 0}, {4101, 2}, {197, 0}})},
        {"more ids than are indexed", SessionOf(many)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Find gives a pointer, null for a missing key, so the comparisons below demand the very
        // same Property of c.session, not an equal copy.
        const PropertyIndex index(c.session);
        for (std::uint32_t id = 0; id < 300; ++id)
            for (std::uint32_t i = 0; i < 12; ++i)
                EXPECT_EQ(index.Find(id, i), c.session.Find(id, i)) << id << ", " << i;
        // Ids past the sweep, with every index the cases give them; 0xFFFFFFFF is in no case, so
        // both must miss.
        for (const std::uint32_t id : {4101u, 4135u, 4136u, 4137u, 0xFFFFFFFFu})
            for (const std::uint32_t i : {0u, 1u, 2u, 3u, 9u, 0xFFFFFFFFu})
                EXPECT_EQ(index.Find(id, i), c.session.Find(id, i)) << id << ", " << i;
    }
}

}  // namespace
