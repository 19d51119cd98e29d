// The card drives of the test prefix (scripts/test): E:, a removable drive whose card is
// the folder build/cards/e, and F:, one whose card is a 24 MiB tmpfs when the machine
// allows the mount. Tests that use them take the session_store lock.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// Whether root is a removable drive of at most limit bytes.
bool IsSmallRemovableCard(const char* root, ULONGLONG limit);
// Removes the files at the card's root; folders stay. Throws when one stays.
void EmptyCard(const char* root);
// The bytes free on the card at root, as GetDiskFreeSpaceEx tells them; throws when it cannot.
std::uint64_t FreeBytes(const char* root);

// Fills the empty card at root with a session file at path holding two sessions, every
// block of it written so that it takes its space on the card (as a device leaves it),
// and returns its capacity. It is a little under the size the store makes, so that what
// stays free is more than the store's reserve: a capacity reckoned from that alone would
// be a small file, not none.
std::uint32_t FillCardWithSessionFile(const char* root, const std::string& path);

// The folder behind E: (build\\cards\\e).
std::wstring CardFolderOfE();

// A card's folder and another card's trade places for the object's life, as when the
// clinician changes the card in the reader.
class SwappedCards {
public:
    SwappedCards(std::wstring card, std::wstring first, std::wstring second);
    ~SwappedCards();
    SwappedCards(const SwappedCards&) = delete;
    SwappedCards& operator=(const SwappedCards&) = delete;

    bool swapped() const { return m_bSwapped; }

private:
    std::wstring m_card, m_first, m_second;
    bool m_bSwapped = false;
};
