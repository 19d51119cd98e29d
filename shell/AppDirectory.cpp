/*
 * Decides which folder the program works in: the start folder when it lies outside the program
 * files and can hold the export folder, otherwise a folder of its own in Documents. Paths are
 * normalised before they are compared, and write access is tested by really creating a file. When
 * the Documents folder cannot be found or made, the answer falls back to the start folder, so a
 * caller must still expect that writing there can fail.
 */
#include "shell/AppDirectory.h"

#include "framework/KnownFolder.h"

#include <string>

namespace {
constexpr char kExportFolder[] = "export";

CString Joined(const CString& strFolder, const char* pszName) {
    // "C:\" and "export" give "C:\export" without a second backslash; an empty folder gives the
    // bare name.
    const std::string& folder = strFolder.str();
    return CString((folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + pszName).c_str());
}

// The full path with long names and no trailing separator, for comparing by name.
std::string LongFullPath(const CString& strPath) {
    char full[32768];
    const DWORD nFull = ::GetFullPathNameA(strPath, sizeof full, full, nullptr);
    // A result as large as the buffer means the path did not fit. The empty string returned makes
    // IsWithin answer false.
    if (nFull == 0 || nFull >= sizeof full)
        return std::string();
    char longer[32768];
    const DWORD nLong = ::GetLongPathNameA(full, longer, sizeof longer);
    // The long form can only be had for a path that exists; otherwise the full path serves as it
    // is.
    std::string path = nLong > 0 && nLong < sizeof longer ? longer : full;
    // Three characters are kept so that a root such as "C:\" does not lose its backslash.
    while (path.size() > 3 && path.back() == '\\')
        path.pop_back();
    return path;
}

// Whether strPath is strFolder or lies anywhere below it.
bool IsWithin(const CString& strPath, const CString& strFolder) {
    const std::string path = LongFullPath(strPath);
    const std::string folder = LongFullPath(strFolder);
    if (folder.empty() || path.size() < folder.size())
        return false;
    const int n = static_cast<int>(folder.size());
    // A matching beginning is not enough: "C:\Program Files Extra" begins with "C:\Program Files"
    // but is not inside it, so a separator must follow unless the paths are equally long or the
    // folder is a root.
    return ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.c_str(), n, folder.c_str(), n) == CSTR_EQUAL &&
           (path.size() == folder.size() || path[folder.size()] == '\\' || folder.back() == '\\');
}

bool IsInProgramFiles(const CString& strFolder) {
    return IsWithin(strFolder, KnownFolderPath(FOLDERID_ProgramFiles)) ||
           IsWithin(strFolder, KnownFolderPath(FOLDERID_ProgramFilesX86));
}

bool IsFolder(const CString& strPath) {
    const DWORD nAttributes = ::GetFileAttributesA(strPath);
    return nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether a file can be made in the folder: one that is gone again when closed.
bool CanWriteIn(const CString& strFolder) {
    // The process id keeps two running copies from using the same name, and CREATE_NEW fails
    // rather than open a file that is already there.
    const CString strProbe = Joined(strFolder, (".CFUtility-" + std::to_string(::GetCurrentProcessId()) + ".tmp").c_str());
    HANDLE h = ::CreateFileA(strProbe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

// The export folder is there and takes files, or it is missing and the folder can make it.
bool CanHoldExportFolder(const CString& strFolder) {
    const CString strExport = Joined(strFolder, kExportFolder);
    // A plain file named like the export folder rules the start folder out, since the folder could
    // not be made beside it.
    if (::GetFileAttributesA(strExport) != INVALID_FILE_ATTRIBUTES)
        return IsFolder(strExport) && CanWriteIn(strExport);
    return CanWriteIn(strFolder);
}

// CreateDirectory also fails when the folder already exists, which counts as success here.
bool MakeFolder(const CString& strFolder) { return ::CreateDirectoryA(strFolder, nullptr) || IsFolder(strFolder); }
}  // namespace

CString ApplicationDirectory(const CString& strStartFolder) {
    // The program files test comes first, so no probe file is ever written there, even by a
    // process that has the rights.
    if (!IsInProgramFiles(strStartFolder) && CanHoldExportFolder(strStartFolder))
        return strStartFolder;
    const CString strDocuments = KnownFolderPath(FOLDERID_Documents);
    if (strDocuments.IsEmpty())
        return strStartFolder;
    const CString strOwn = Joined(strDocuments, DOCUMENTS_APP_FOLDER);
    // The outer folder must be made first, because CreateDirectory makes only the last part of a
    // path.
    return MakeFolder(strOwn) && MakeFolder(Joined(strOwn, kExportFolder)) ? strOwn : strStartFolder;
}
