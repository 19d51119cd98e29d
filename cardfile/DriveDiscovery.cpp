/*
 * Finds removable drives from the logical-drive mask and probes their root folders with short
 * searches. The walk puts each letter through the drive test and hands those that pass to a
 * visitor, whose true result ends it. The system is reached only through Drives(), so an installed
 * replacement serves the whole walk. The scan for a session file is one such visitor and leaves
 * the path it finds in the file name label.
 */
#include "cardfile/DriveDiscovery.h"

#include "cardfile/DriveApi.h"
#include "framework/CString.h"
#include "shell/CFUtilityDlg.h"

namespace {
// Drives d to z: bit positions 3 to 25 of the logical-drive mask.
constexpr int FIRST_CARD_DRIVE = 3;
constexpr int LAST_CARD_DRIVE = 25;
}  // namespace

bool CheckRemovableDrive(char cLetter, ULONGLONG& nSize) {
    CString root;
    root.Format("%c:\\", cLetter);
    if (Drives().GetDriveType(root) != DRIVE_REMOVABLE)
        return false;
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!Drives().GetDiskFreeSpace(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return false;
    if (bytesPerSector != 512)
        return false;
    // Widened before multiplying, since a 32-bit product could overflow: 64 sectors by 1,000,000
    // clusters by 512 is 32,768,000,000 bytes.
    nSize = ULONGLONG{sectorsPerCluster} * totalClusters * 512;
    return true;
}

bool FindFirstEntry(const char* pszPattern, std::string& strName) {
    WIN32_FIND_DATAA data{};
    HANDLE hFind = Drives().FindFirstFile(pszPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    Drives().FindClose(hFind);
    strName = data.cFileName;
    return true;
}

int CountEntriesUpToTwo(const char* pszPattern) {
    WIN32_FIND_DATAA data{};
    HANDLE hFind = Drives().FindFirstFile(pszPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    // The first entry is already in hand, so one more successful step proves there are at least
    // two.
    const int n = Drives().FindNextFile(hFind, &data) ? 2 : 1;
    Drives().FindClose(hFind);
    return n;
}

bool WalkCardDrives(const std::function<bool(char cLetter, ULONGLONG nSize)>& visit) {
    const DWORD mask = Drives().GetLogicalDrives();
    for (int i = FIRST_CARD_DRIVE; i <= LAST_CARD_DRIVE; ++i) {
        if (!(mask & (1u << i)))
            continue;
        // Bit 4, for example, gives 'a' + 4, drive e.
        const char cLetter = static_cast<char>('a' + i);
        ULONGLONG nSize = 0;
        if (CheckRemovableDrive(cLetter, nSize) && visit(cLetter, nSize))
            return true;
    }
    return false;
}

bool CCFUtilityDlg::ScanDrivesForSessionFile() {
    // The drive size is not looked at: the scan has no size limit.
    return WalkCardDrives([this](char cLetter, ULONGLONG) {
        CString pattern;
        pattern.Format("%c:\\*.msf", cLetter);
        std::string name;
        if (!FindFirstEntry(pattern, name))
            return false;
        CString path;
        path.Format("%c:\\%s", cLetter, name.c_str());
        // The label carries the result: OnOpenButton reads the path back from it.
        m_stFileName.SetWindowText(path);
        return true;
    });
}
