// The drive and directory calls of the session file commands, behind one seam: the real
// Win32 calls by default, a table of drives in tests.
#pragma once

#include <windows.h>

class CDriveApi {
public:
    virtual ~CDriveApi() = default;
    virtual DWORD GetLogicalDrives() { return ::GetLogicalDrives(); }
    virtual UINT GetDriveType(const char* pszRoot) { return ::GetDriveTypeA(pszRoot); }
    virtual BOOL GetDiskFreeSpace(const char* pszRoot, DWORD* pSectorsPerCluster, DWORD* pBytesPerSector,
                                  DWORD* pFreeClusters, DWORD* pTotalClusters) {
        return ::GetDiskFreeSpaceA(pszRoot, pSectorsPerCluster, pBytesPerSector, pFreeClusters, pTotalClusters);
    }
    virtual HANDLE FindFirstFile(const char* pszPattern, WIN32_FIND_DATAA* pData) {
        return ::FindFirstFileA(pszPattern, pData);
    }
    virtual BOOL FindNextFile(HANDLE hFind, WIN32_FIND_DATAA* pData) { return ::FindNextFileA(hFind, pData); }
    virtual BOOL FindClose(HANDLE hFind) { return ::FindClose(hFind); }
    virtual BOOL SetCurrentDirectory(const char* pszPath) { return ::SetCurrentDirectoryA(pszPath); }
};

CDriveApi& Drives();
// Installs the drive calls to use (null restores the real ones); returns the previous ones.
CDriveApi* SetDrives(CDriveApi* pDrives);
