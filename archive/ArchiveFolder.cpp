#include "archive/ArchiveFolder.h"

#include "framework/KnownFolder.h"
#include "sessionstore/msf/Archive.h"
#include "sessionstore/msf/ArchiveName.h"
#include "shell/AnsiText.h"
#include "shell/CFUtilityApp.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {
// The folder made for the archive in the user's Documents.
constexpr char kDocumentsArchive[] = "Tenvora Orvexa Archive";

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

// The computer's archive folder, set by an administrator or the installer; nothing when unset.
std::optional<CString> MachineArchiveFolder() {
    const CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return std::nullopt;
    const CString strKey = "Software\\" + pApp->m_strRegistryKey + "\\" + pApp->m_strAppName + "\\" + PROFILE_ARCHIVE_SECTION;
    char value[32768];
    DWORD size = sizeof value;
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, strKey, PROFILE_ARCHIVE_FOLDER, RRF_RT_REG_SZ, nullptr, value, &size) !=
            ERROR_SUCCESS ||
        value[0] == '\0')
        return std::nullopt;
    return CString(value);
}

CString UserArchiveFolder() { return AfxGetApp()->GetProfileString(PROFILE_ARCHIVE_SECTION, PROFILE_ARCHIVE_FOLDER, ""); }

// Where the archive goes when nothing is set: where earlier versions kept it, the
// application folder's "archive", when it holds archive files; else the user's Documents.
CString FirstArchiveFolder() {
    const CString strOld = JoinPath(g_strAppDir, "archive");
    if (const auto names = msf::SystemFiles().ListFiles(Utf8Text(strOld), nullptr);
        names && std::any_of(names->begin(), names->end(), msf::IsArchiveFileName))
        return strOld;
    const CString strDocuments = KnownFolderPath(FOLDERID_Documents);
    return strDocuments.IsEmpty() ? strOld : JoinPath(strDocuments, kDocumentsArchive);
}
}  // namespace

CString ArchiveFolder() {
    if (std::optional<CString> machine = MachineArchiveFolder())
        return *machine;
    CString strFolder = UserArchiveFolder();
    if (strFolder.IsEmpty()) {
        strFolder = FirstArchiveFolder();
        SetArchiveFolder(strFolder);  // not kept, it is chosen again the next time, the same way
    }
    return strFolder;
}

bool IsArchiveFolderMachineWide() { return MachineArchiveFolder().has_value(); }

bool SetArchiveFolder(const CString& strFolder) {
    return AfxGetApp()->WriteProfileString(PROFILE_ARCHIVE_SECTION, PROFILE_ARCHIVE_FOLDER, strFolder) != FALSE;
}

bool IsFolderNotMadeYet(const CString& strFolder) {
    if (::GetFileAttributesA(strFolder) != INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD nError = ::GetLastError();
    if (nError != ERROR_FILE_NOT_FOUND && nError != ERROR_PATH_NOT_FOUND)
        return false;
    const std::optional<CString> parent = ParentFolder(strFolder);
    if (!parent)
        return false;
    const DWORD nAttributes = ::GetFileAttributesA(*parent);
    return nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsSameFolder(const CString& strA, const CString& strB) {
    const auto a = FolderIdentity(strA);
    const auto b = FolderIdentity(strB);
    if (a && b)
        return *a == *b;
    // A folder that cannot be opened is compared by its full name.
    const std::optional<CString> fullA = ParentFolder(JoinPath(strA, "x"));
    const std::optional<CString> fullB = ParentFolder(JoinPath(strB, "x"));
    return fullA && fullB && ::lstrcmpiA(*fullA, *fullB) == 0;
}

bool IsInFolder(const CString& strPath, const CString& strFolder) {
    const std::optional<CString> parent = ParentFolder(strPath);
    return parent && FolderIdentity(strFolder) && IsSameFolder(*parent, strFolder);
}

bool IsInArchiveFolder(const CString& strPath) { return IsInFolder(strPath, ArchiveFolder()); }
