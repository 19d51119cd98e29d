/*
 * Compares two sessions, and hashes one, from their block numbers and properties alone.
 * SameAsRecorded tries the data length and checksum before it walks both property lists.
 * ContentLookup folds that length and those properties into one number. Comparison and hash must
 * skip the same property and tell values apart by the same bits, or equal sessions could hash
 * differently.
 */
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

// A look-up, never the last word: 64-bit words folded in by a multiply and a shift, a
// property a few words rather than byte by byte (a card's archive passes every property
// of every session here).
class WordHash {
public:
    void Add(std::uint64_t word) {
        m_hash = (m_hash ^ word) * 0x9e3779b97f4a7c15ull;
        // A multiply carries differences only upwards; the shift brings the high bits back down
        // for the next word.
        m_hash ^= m_hash >> 29;
    }
    void Add(const char* data, std::size_t size) {
        for (; size >= 8; data += 8, size -= 8)
            Add(Word(data, 8));
        // Added even when nothing is left, so 8 bytes fold in two words, the second zero.
        Add(Word(data, size));
    }
    std::uint64_t value() const { return m_hash; }

private:
    static std::uint64_t Word(const char* data, std::size_t size) {
        std::uint64_t word = 0;
        std::memcpy(&word, data, size);
        return word;
    }

    std::uint64_t m_hash = 0xcbf29ce484222325ull;
};

template <class T>
std::uint64_t Bits(T value) {
    static_assert(sizeof value <= 8);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

}  // namespace

bool SameProperties(const Session& a, const Session& b) {
    // Both lists are walked in step, so order counts: P, checksum, Q equals P, Q but not Q, P.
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
    // A checksum missing on either side does not tell the sessions apart.
    return DataBytes(a) == DataBytes(b) && (!x || !y || *x == *y) && SameProperties(a, b);
}

std::uint64_t DataBytes(const Session& s) {
    // Widened before the multiply, so that a large session's byte count does not wrap at 32 bits.
    // Start 8, 2 record blocks and end 20 give 10 blocks of data.
    return std::uint64_t{s.endBlock - s.startBlock - s.recordBlocks} * kBlockSize;
}

std::optional<std::uint32_t> DataChecksum(const Session& s) {
    const Property* p = s.Find(PROP_DATA_CHECKSUM, 0);
    return p && p->type == ValueType::Int ? std::optional(static_cast<std::uint32_t>(p->intValue)) : std::nullopt;
}

std::uint64_t ContentLookup(const Session& s) {
    WordHash h;
    h.Add(DataBytes(s));
    for (const Property& p : s.properties) {
        if (IsDataChecksum(p))
            continue;
        h.Add(std::uint64_t{p.id} << 32 | p.index);
        const std::uint64_t type = std::uint64_t{static_cast<std::uint8_t>(p.type)} << 32;
        switch (p.type) {
        case ValueType::Int: h.Add(type | Bits(p.intValue)); break;
        case ValueType::Real: h.Add(type | Bits(p.realValue)); break;
        case ValueType::Date:
            h.Add(type);
            h.Add(Bits(p.dateValue));
            break;
        case ValueType::Text:
            // The length goes in first: the zero padding of the last word would otherwise make "a"
            // and "a" with a zero byte after it alike.
            h.Add(type | p.text.size());
            h.Add(p.text.data(), p.text.size());
            break;
        }
    }
    return h.value();
}

}  // namespace msf
