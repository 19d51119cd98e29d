// A card behind a write cache, for power-cut tests. A change runs once on a
// RecordingFile, which does each call at once and logs it; the test then builds every
// image that a cut after some call of the log can leave on the card.
//
// What was written since the last flush may have landed in part, in any order, one
// sector (512-byte block) apart from another: each sector holds what it held before
// those writes or any one of their versions of it, whole or torn in its middle. A resize
// since then has landed or not. A card that keeps the order of flushes lands everything
// before a flush first; one that ignores flushes may hold any part of what was written.
#pragma once

#include "sessionstore/msf/BlockFile.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace writecache {

constexpr std::size_t kSector = 512;

// What the card holds for the file, which can reach past the file's end: bytes that a
// file lying there before left, which an extension shows.
struct Card {
    std::vector<unsigned char> blocks;
    std::uint64_t size = 0;  // the file's length

    std::vector<unsigned char> FileBytes() const;
};

struct Call {
    enum Kind { Write, Resize, Flush } kind = Flush;
    std::uint64_t offset = 0;         // of a write
    std::vector<unsigned char> data;  // of a write, whole sectors
    std::uint64_t size = 0;           // of a resize
};

// Does each call on the card at once and logs the writes, resizes and flushes.
class RecordingFile : public msf::BlockFile {
public:
    RecordingFile(Card& card, std::vector<Call>& log) : m_card(card), m_log(log) {}
    bool Read(std::uint64_t offset, void* data, std::size_t size) override;
    bool Write(std::uint64_t offset, const void* data, std::size_t size) override;
    bool Flush() override;
    std::optional<std::uint64_t> Size(std::string*) override { return m_card.size; }
    bool Resize(std::uint64_t size, std::string* pError) override;
    std::optional<msf::FileIdentity> Identity() override { return msf::FileIdentity{1, 1}; }

private:
    Card& m_card;
    std::vector<Call>& m_log;
};

enum class Flushes { Kept, Ignored };

// Calls visit with the file's bytes of every image that a cut after the first `cut`
// calls of the log can leave on a card that held `before`.
void ForEachImageAfterCut(const Card& before, const std::vector<Call>& log, std::size_t cut, Flushes flushes,
                          const std::function<void(const std::vector<unsigned char>&)>& visit);

}  // namespace writecache
