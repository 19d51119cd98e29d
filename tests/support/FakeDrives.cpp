/*
 * Answers drive and file search calls from a table of drives keyed by letter. The object installs
 * itself through SetDrives and puts the previous one back when it ends, so nested ones must end in
 * reverse order. A search copies its matches when it starts, so later changes to the table do not
 * alter it. Search patterns and current directories are recorded as they are asked for, even when
 * the search is refused.
 */
#include "tests/support/FakeDrives.h"

#include <cctype>

namespace {
// Whether a name matches "*.*" (everything) or "*.ext" (case-insensitive extension).
bool Matches(const std::string& name, const std::string& wildcard) {
    if (wildcard == "*.*" || wildcard == "*")
        return true;
    if (wildcard.rfind("*.", 0) != 0)
        return false;
    // Keeps the dot: "*.msf" gives ".msf", which "CARD.MSF" matches and "cardmsf" does not.
    const std::string ext = wildcard.substr(1);
    if (name.size() < ext.size())
        return false;
    for (size_t i = 0; i < ext.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - ext.size() + i])) !=
            std::tolower(static_cast<unsigned char>(ext[i])))
            return false;
    return true;
}
}  // namespace

FakeDrives::FakeDrives() : m_pPrevious(SetDrives(this)) {}

FakeDrives::~FakeDrives() { SetDrives(m_pPrevious); }

DWORD FakeDrives::GetLogicalDrives() {
    DWORD mask = 0;
    // Bit 0 is a:, so 'e' sets bit 4, a mask of 16. Keys must be lower case, here for the shift
    // and elsewhere because lookups lower the letter first.
    for (const auto& [letter, drive] : drives)
        mask |= 1u << (letter - 'a');
    return mask;
}

UINT FakeDrives::GetDriveType(const char* pszRoot) {
    auto it = drives.find(static_cast<char>(std::tolower(static_cast<unsigned char>(pszRoot[0]))));
    return it == drives.end() ? DRIVE_NO_ROOT_DIR : it->second.type;
}

BOOL FakeDrives::GetDiskFreeSpace(const char* pszRoot, DWORD* pSectorsPerCluster, DWORD* pBytesPerSector,
                                  DWORD* pFreeClusters, DWORD* pTotalClusters) {
    auto it = drives.find(static_cast<char>(std::tolower(static_cast<unsigned char>(pszRoot[0]))));
    if (it == drives.end() || !it->second.hasCard)
        return FALSE;
    *pSectorsPerCluster = it->second.sectorsPerCluster;
    *pBytesPerSector = it->second.bytesPerSector;
    *pFreeClusters = it->second.totalClusters / 2;
    *pTotalClusters = it->second.totalClusters;
    return TRUE;
}

HANDLE FakeDrives::FindFirstFile(const char* pszPattern, WIN32_FIND_DATAA* pData) {
    searched.emplace_back(pszPattern);
    const std::string pattern(pszPattern);
    auto it = drives.find(static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[0]))));
    // At least one character must follow the root: "e:\*" has four and passes, the bare "e:\" has
    // three and fails.
    if (it == drives.end() || !it->second.hasCard || pattern.size() < 4 || pattern.compare(1, 2, ":\\") != 0)
        return INVALID_HANDLE_VALUE;
    Search search;
    const std::string wildcard = pattern.substr(3);
    if (wildcard.find('\\') != std::string::npos)
        return INVALID_HANDLE_VALUE;  // only the root is in the table
    for (const std::string& name : it->second.rootEntries)
        if (Matches(name, wildcard))
            search.matches.push_back(name);
    if (search.matches.empty())
        return INVALID_HANDLE_VALUE;
    HANDLE h = reinterpret_cast<HANDLE>(m_nextHandle++);
    *pData = WIN32_FIND_DATAA{};
    ::lstrcpynA(pData->cFileName, search.matches[0].c_str(), MAX_PATH);
    // Match 0 is handed out here, so FindNextFile carries on from 1.
    search.next = 1;
    m_searches[h] = search;
    ++openSearches;
    return h;
}

BOOL FakeDrives::FindNextFile(HANDLE hFind, WIN32_FIND_DATAA* pData) {
    // Running out of matches leaves the search open. Only FindClose removes it and lowers
    // openSearches, so a count above zero shows a search that was not closed.
    auto it = m_searches.find(hFind);
    if (it == m_searches.end() || it->second.next >= it->second.matches.size())
        return FALSE;
    *pData = WIN32_FIND_DATAA{};
    ::lstrcpynA(pData->cFileName, it->second.matches[it->second.next++].c_str(), MAX_PATH);
    return TRUE;
}

BOOL FakeDrives::FindClose(HANDLE hFind) {
    if (!m_searches.erase(hFind))
        return FALSE;
    --openSearches;
    return TRUE;
}

BOOL FakeDrives::SetCurrentDirectory(const char* pszPath) {
    currentDirectories.emplace_back(pszPath);
    return TRUE;
}
