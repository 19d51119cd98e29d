#include "sessionstore/msf/SessionIdentity.h"

#include <algorithm>
#include <cstring>

namespace msf {
namespace {

bool IsDataChecksum(const Property& p) { return p.id == PROP_DATA_CHECKSUM && p.index == 0; }

bool SameValue(const Property& a, const Property& b) {
    if (a.id != b.id || a.index != b.index || a.type != b.type)
        return false;
    switch (a.type) {
    case ValueType::Int: return a.intValue == b.intValue;
    // Bit for bit: a NaN statistic is the same as itself, 0 and -0 are not.
    case ValueType::Real: return std::memcmp(&a.realValue, &b.realValue, sizeof a.realValue) == 0;
    case ValueType::Date: return std::memcmp(&a.dateValue, &b.dateValue, sizeof a.dateValue) == 0;
    case ValueType::Text: return a.text == b.text;
    }
    return false;
}

// FNV-1a, 64 bits: a look-up, never the last word.
class Fnv {
public:
    void Add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            m_hash = (m_hash ^ p[i]) * 0x100000001b3ull;
    }
    template <class T>
    void Add(const T& value) {
        Add(&value, sizeof value);
    }
    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

}  // namespace

bool SameProperties(const Session& a, const Session& b) {
    auto x = a.properties.begin(), y = b.properties.begin();
    for (;; ++x, ++y) {
        x = std::find_if_not(x, a.properties.end(), IsDataChecksum);
        y = std::find_if_not(y, b.properties.end(), IsDataChecksum);
        if (x == a.properties.end() || y == b.properties.end())
            return x == a.properties.end() && y == b.properties.end();
        if (!SameValue(*x, *y))
            return false;
    }
}

bool SameAsRecorded(const Session& a, const Session& b) {
    const std::optional<std::uint32_t> x = DataChecksum(a), y = DataChecksum(b);
    return DataBytes(a) == DataBytes(b) && (!x || !y || *x == *y) && SameProperties(a, b);
}

std::uint64_t DataBytes(const Session& s) {
    return std::uint64_t{s.endBlock - s.startBlock - s.recordBlocks} * kBlockSize;
}

std::optional<std::uint32_t> DataChecksum(const Session& s) {
    const Property* p = s.Find(PROP_DATA_CHECKSUM, 0);
    return p && p->type == ValueType::Int ? std::optional(static_cast<std::uint32_t>(p->intValue)) : std::nullopt;
}

std::uint64_t ContentLookup(const Session& s) {
    Fnv h;
    h.Add(DataBytes(s));
    for (const Property& p : s.properties) {
        if (IsDataChecksum(p))
            continue;
        h.Add(p.id);
        h.Add(p.index);
        h.Add(p.type);
        switch (p.type) {
        case ValueType::Int: h.Add(p.intValue); break;
        case ValueType::Real: h.Add(p.realValue); break;
        case ValueType::Date: h.Add(p.dateValue); break;
        case ValueType::Text:
            h.Add(p.text.size());
            h.Add(p.text.data(), p.text.size());
            break;
        }
    }
    return h.value();
}

}  // namespace msf
