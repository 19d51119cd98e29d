/*
 * Simulates what a power cut can leave on a card with a write cache. RecordingFile carries out
 * each call on a Card and logs it; ForEachImageAfterCut later replays that log onto a copy of the
 * card as it was before the recording. The caller must therefore copy the card before the first
 * call.
 */
#include "tests/sessionstore/WriteCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace writecache {
namespace {

void Apply(Card& card, const Call& call) {
    switch (call.kind) {
    case Call::Write:
        std::memcpy(card.blocks.data() + call.offset, call.data.data(), call.data.size());
        break;
    case Call::Resize:
        card.size = call.size;
        // The blocks grow but never shrink, so bytes cut off by a smaller size reappear when the
        // file is extended again.
        if (card.blocks.size() < card.size)
            card.blocks.resize(static_cast<std::size_t>(card.size), 0);
        break;
    case Call::Flush: break;
    }
}

// Past this many images a test would take minutes, not seconds.
constexpr std::uint64_t kMaxImages = 1 << 16;

}  // namespace

std::vector<unsigned char> Card::FileBytes() const {
    return {blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(size)};
}

bool RecordingFile::Read(std::uint64_t offset, void* data, std::size_t size) {
    // Comparing with the space left avoids a sum that could wrap. In a file of 1024 bytes, 1024
    // bytes at offset 512 are refused, as only 512 remain.
    if (offset > m_card.size || size > m_card.size - offset)
        return false;
    std::memcpy(data, m_card.blocks.data() + offset, size);
    return true;
}

bool RecordingFile::Write(std::uint64_t offset, const void* data, std::size_t size) {
    if (offset > m_card.size || size > m_card.size - offset)
        return false;
    // The session file writes whole blocks only, which is what the model cuts between.
    EXPECT_TRUE(offset % kSector == 0 && size % kSector == 0) << "a write of " << size << " bytes at " << offset;
    const auto* p = static_cast<const unsigned char*>(data);
    m_log.push_back({Call::Write, offset, std::vector<unsigned char>(p, p + size), 0});
    Apply(m_card, m_log.back());
    return true;
}

bool RecordingFile::Flush() {
    m_log.push_back({Call::Flush, 0, {}, 0});
    return true;
}

bool RecordingFile::Resize(std::uint64_t size, std::string*) {
    m_log.push_back({Call::Resize, 0, {}, size});
    Apply(m_card, m_log.back());
    return true;
}

void ForEachImageAfterCut(const Card& before, const std::vector<Call>& log, std::size_t cut, Flushes flushes,
                          const std::function<void(const std::vector<unsigned char>&)>& visit) {
    // Calls from this index on may be lost. For write, write, flush, write and a cut of 4 it is 3;
    // with flushes ignored it stays 0.
    std::size_t firstPending = 0;
    if (flushes == Flushes::Kept) {
        for (std::size_t i = 0; i < cut; ++i) {
            if (log[i].kind == Call::Flush)
                firstPending = i + 1;
        }
    }
    Card durable = before;
    for (std::size_t i = 0; i < firstPending; ++i)
        Apply(durable, log[i]);

    // Every version of each sector written since, in order; and the resizes.
    std::map<std::uint64_t, std::vector<const unsigned char*>> versions;
    std::vector<const Call*> resizes;
    for (std::size_t i = firstPending; i < cut; ++i) {
        const Call& call = log[i];
        if (call.kind == Call::Write) {
            // The pointers lead into the log's own data, so the log must stay unchanged until the
            // last visit.
            for (std::size_t at = 0; at < call.data.size(); at += kSector)
                versions[call.offset + at].push_back(call.data.data() + at);
        } else if (call.kind == Call::Resize) {
            resizes.push_back(&call);
        }
    }
    const std::vector<std::pair<std::uint64_t, std::vector<const unsigned char*>>> sectors(versions.begin(),
                                                                                          versions.end());
    // One digit per sector: 0 as before, 2k + 1 version k whole, 2k + 2 version k torn;
    // one per resize: landed or not.
    std::vector<std::size_t> radix;
    for (const auto& sector : sectors)
        radix.push_back(1 + 2 * sector.second.size());
    radix.insert(radix.end(), resizes.size(), 2);
    // Two sectors with one version each and one resize give 3 * 3 * 2 = 18 images; with nothing
    // pending there is just one.
    std::uint64_t images = 1;
    for (std::size_t r : radix)
        images *= r;
    // Ten sectors written once make 59049 images and pass; eleven make 177147, and the function
    // returns without a visit.
    ASSERT_LE(images, kMaxImages) << "too many images after a cut at call " << cut;

    std::vector<std::size_t> digit(radix.size(), 0);
    for (std::uint64_t n = 0; n < images; ++n) {
        Card image = durable;
        // Resizes first: a sector landed beyond the file's end stays out of its bytes.
        for (std::size_t r = 0; r < resizes.size(); ++r) {
            if (digit[sectors.size() + r])
                Apply(image, *resizes[r]);
        }
        for (std::size_t s = 0; s < sectors.size(); ++s) {
            if (digit[s] == 0)
                continue;
            const std::uint64_t at = sectors[s].first;
            // Digits 1 and 2 give version 0, whole and torn; 3 and 4 give version 1.
            const unsigned char* version = sectors[s].second[(digit[s] - 1) / 2];
            const bool torn = (digit[s] - 1) % 2 == 1;
            if (image.blocks.size() < at + kSector)
                image.blocks.resize(static_cast<std::size_t>(at + kSector), 0);
            // A torn sector takes the first 256 bytes of the version and keeps the rest from
            // before.
            std::memcpy(image.blocks.data() + at, version, torn ? kSector / 2 : kSector);
        }
        visit(image.FileBytes());
        // Counts like an odometer, lowest digit first: a digit that reaches its radix returns to 0
        // and carries into the next.
        for (std::size_t d = 0; d < digit.size() && ++digit[d] == radix[d]; ++d)
            digit[d] = 0;
    }
}

}  // namespace writecache
