#include "archive/ArchiveFolder.h"

#include "shell/CFUtilityApp.h"

#include <optional>
#include <utility>

namespace {
// path and name joined by one backslash, also when path is a drive's root.
CString JoinPath(const CString& strPath, const char* pszName) {
    CString joined = strPath;
    if (joined.IsEmpty() || (joined.str().back() != '\\' && joined.str().back() != '/'))
        joined += '\\';
    return joined += pszName;
}

// The full path of the folder holding strPath, or nothing when it has none.
std::optional<CString> ParentFolder(const CString& strPath) {
    char full[32768];
    char* pName = nullptr;
    const DWORD n = ::GetFullPathNameA(strPath, sizeof full, full, &pName);
    if (n == 0 || n >= sizeof full || !pName || pName == full)
        return std::nullopt;
    *pName = '\0';
    return CString(full);
}

// A folder's volume and file index, when the system can tell them.
std::optional<std::pair<DWORD, ULONGLONG>> FolderIdentity(const CString& strFolder) {
    HANDLE h = ::CreateFileA(strFolder, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL bKnown = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!bKnown)
        return std::nullopt;
    return std::make_pair(info.dwVolumeSerialNumber,
                          (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow);
}
}  // namespace

CString ArchiveFolder() { return JoinPath(g_strAppDir, "archive"); }

bool IsInArchiveFolder(const CString& strPath) {
    const std::optional<CString> parent = ParentFolder(strPath);
    if (!parent)
        return false;
    const auto archive = FolderIdentity(ArchiveFolder());
    if (!archive)
        return false;  // no archive folder, so no file in it
    if (const auto folder = FolderIdentity(*parent))
        return *folder == *archive;
    // A folder that cannot be opened is compared by its name.
    const std::optional<CString> archivePath = ParentFolder(JoinPath(ArchiveFolder(), "x"));
    return archivePath && ::lstrcmpiA(*parent, *archivePath) == 0;
}
