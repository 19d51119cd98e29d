/*
 * Readies a card for a test: reads its drive type, size and free space, empties its root and fills
 * it with a session file. Emptying comes before filling, because the fill takes its size from the
 * bytes free at that moment. Files that cannot be deleted or written are thrown as errors, whereas
 * a failed swap of card folders shows only in a flag.
 */
#include "tests/support/CardDrives.h"

#include "sessionstore/msf/SessionFile.h"
#include "tests/support/BuiltFiles.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

bool IsSmallRemovableCard(const char* root, ULONGLONG limit) {
    ULARGE_INTEGER total{};
    return ::GetDriveTypeA(root) == DRIVE_REMOVABLE &&
           ::GetDiskFreeSpaceExA(root, nullptr, &total, nullptr) && total.QuadPart <= limit;
}

void EmptyCard(const char* root) {
    WIN32_FIND_DATAA data;
    const std::string pattern = std::string(root) + "*.*";
    HANDLE h = ::FindFirstFileA(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return;
    std::string kept;
    do {
        const std::string path = std::string(root) + data.cFileName;
        // A file that stays does not end the loop, so the one exception thrown afterwards names
        // them all.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !::DeleteFileA(path.c_str()))
            kept += " " + path + " (error " + std::to_string(::GetLastError()) + ")";
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
    if (!kept.empty())
        throw std::runtime_error("the card keeps files it should not:" + kept);
}

std::uint64_t FreeBytes(const char* root) {
    ULARGE_INTEGER free{};
    if (!::GetDiskFreeSpaceExA(root, &free, nullptr, nullptr))
        throw std::runtime_error(std::string("cannot read the free space of ") + root);
    return free.QuadPart;
}

std::uint32_t FillCardWithSessionFile(const char* root, const std::string& path) {
    constexpr std::uint32_t kUnderFullSize = 32;
    const std::uint32_t capacity = msf::DefaultCapacityBlocks(FreeBytes(root)) - kUnderFullSize;
    msf::CreateSessionFile(path, capacity, 46000.0);
    std::string error;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, msf::Access::ReadWrite, &error);
    if (!file)
        throw std::runtime_error("cannot open " + path + ": " + error);
    const std::vector<unsigned char> zeros(1 << 20);
    const std::uint64_t end = std::uint64_t{capacity} * msf::kBlockSize;
    // Has to come before the appends below, which these zeros would otherwise wipe. The last piece
    // is cut to what remains: 1.5 MiB goes out as 1 MiB and 0.5 MiB.
    for (std::uint64_t at = std::uint64_t{msf::kFirstSessionBlock} * msf::kBlockSize; at < end; at += zeros.size()) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), end - at));
        if (!file->Write(at, zeros.data(), size))
            throw std::runtime_error("cannot write " + path);
    }
    msf::SessionFile sessions = msf::SessionFile::Open(std::move(file));
    for (int i = 0; i < 2; ++i) {
        msf::NewSession s;
        s.properties = {msf::Property::Int(msf::PROP_DEVICE_TYPE, 0, 7),
                        msf::Property::Date(msf::PROP_START_DATE, 0, 46080.5 + i),
                        msf::Property::Real(msf::PROP_DURATION, 0, 600.0f)};
        sessions.Append(s);
    }
    return capacity;
}

std::wstring CardFolderOfE() { return BuiltPathW("cards\\e"); }

SwappedCards::SwappedCards(std::wstring card, std::wstring first, std::wstring second)
    : m_card(std::move(card)), m_first(std::move(first)), m_second(std::move(second)) {
    // The second move runs only once the first has freed the card's path.
    m_bSwapped = ::MoveFileW(m_card.c_str(), m_first.c_str()) && ::MoveFileW(m_second.c_str(), m_card.c_str());
}

// Undoes the moves in reverse, since the card's path must be free before the first card returns.
// After a swap that stopped halfway, the second move alone puts the card back.
SwappedCards::~SwappedCards() {
    ::MoveFileW(m_card.c_str(), m_second.c_str());
    ::MoveFileW(m_first.c_str(), m_card.c_str());
}
