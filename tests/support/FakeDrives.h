// A table of drives answering the drive and directory calls, installed for the life of
// the object. Every directory search is counted, so that a test can see none left open.
#pragma once

#include "cardfile/DriveApi.h"

#include <map>
#include <string>
#include <vector>

struct FakeDrive {
    UINT type = DRIVE_REMOVABLE;
    bool hasCard = true;  // false: the geometry query fails, as for an empty card reader slot
    DWORD sectorsPerCluster = 8;
    DWORD bytesPerSector = 512;
    DWORD totalClusters = 61440;  // 240 MiB with the defaults
    std::vector<std::string> rootEntries;  // files and folders of the root, in search order
};

class FakeDrives : public CDriveApi {
public:
    FakeDrives();
    ~FakeDrives() override;

    std::map<char, FakeDrive> drives;  // by lower-case letter
    std::vector<std::string> searched;  // every search pattern, in order
    int openSearches = 0;
    std::vector<std::string> currentDirectories;  // every SetCurrentDirectory, in order

    DWORD GetLogicalDrives() override;
    UINT GetDriveType(const char* pszRoot) override;
    BOOL GetDiskFreeSpace(const char* pszRoot, DWORD* pSectorsPerCluster, DWORD* pBytesPerSector,
                          DWORD* pFreeClusters, DWORD* pTotalClusters) override;
    HANDLE FindFirstFile(const char* pszPattern, WIN32_FIND_DATAA* pData) override;
    BOOL FindNextFile(HANDLE hFind, WIN32_FIND_DATAA* pData) override;
    BOOL FindClose(HANDLE hFind) override;
    BOOL SetCurrentDirectory(const char* pszPath) override;

private:
    struct Search {
        std::vector<std::string> matches;
        size_t next = 0;
    };
    std::map<HANDLE, Search> m_searches;
    INT_PTR m_nextHandle = 0x1000;
    CDriveApi* m_pPrevious;
};
