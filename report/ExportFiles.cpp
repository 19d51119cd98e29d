#include "report/ExportFiles.h"

#include "report/ReportBatchNames.h"
#include "report/ReportFileName.h"
#include "report/ReportLayout.h"
#include "shell/CFUtilityApp.h"

namespace {
// A name's bytes as the file functions read them, in the ANSI code page.
std::u16string ReadAnsi(std::string_view bytes) {
    const int nBytes = static_cast<int>(bytes.size());
    const int nWide = nBytes > 0 ? ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), nBytes, nullptr, 0) : 0;
    std::u16string wide(static_cast<std::size_t>(nWide > 0 ? nWide : 0), u'\0');
    if (nWide > 0)
        ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), nBytes, reinterpret_cast<wchar_t*>(wide.data()), nWide);
    return wide;
}

// Windows takes two names for one file when they are equal with the case of every letter
// ignored, by the system's own case table: CompareStringOrdinal ignoring case compares
// them so, an accented capital and its small letter alike too. The batch's names are
// settled this way before anything is written, rather than found taken while writing
// (CREATE_NEW): so the question about the reports already there counts each once, and a
// file of this batch is never taken for one of an earlier export.
int CompareFileNames(std::u16string_view a, std::u16string_view b) {
    return ::CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                                  reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()), TRUE) -
           CSTR_EQUAL;
}
}  // namespace

CString ExportFolder() { return g_strAppDir + "\\export"; }

CString ExportFolderFile(const CString& strName) { return ExportFolder() + "\\" + strName; }

CString ExportFilePath(const CString& strTyped, const char* pszExtension) {
    return ExportFolderFile(SafeReportFileName(strTyped.str(), pszExtension, ReadAnsi));
}

std::vector<CString> ExportBatchNames(const std::vector<std::string>& typed, const char* pszExtension) {
    // A path holds MAX_PATH characters with its terminating null: the folder's, the
    // separator's, and the name's.
    constexpr std::size_t kLongestPath = MAX_PATH - 1;
    const std::size_t nFolder = ReadAnsi((ExportFolder() + "\\").str()).size();
    const std::size_t nRoom = nFolder < kLongestPath ? kLongestPath - nFolder : 0;
    std::vector<CString> names;
    for (std::string& name : BatchReportNames(typed, {pszExtension, nRoom, ReadAnsi, CompareFileNames}))
        names.emplace_back(std::move(name));
    return names;
}

const char* ReportExtension(int nFormat) {
    switch (nFormat) {
    case report::RF_TEXT: return ".txt";
    case report::RF_CSV: return ".csv";
    case report::RF_HTML: return ".html";
    default: return "";
    }
}

// The report's name never names a device.
bool IsExistingFile(const char* pszPath) {
    const DWORD nAttributes = ::GetFileAttributesA(pszPath);
    return nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool WriteWholeFile(const char* pszPath, const std::string& bytes) {
    HANDLE hFile = ::CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    const DWORD nLength = static_cast<DWORD>(bytes.size());
    DWORD nWritten = 0;
    DWORD nError = ERROR_SUCCESS;
    if (!::WriteFile(hFile, bytes.data(), nLength, &nWritten, nullptr))
        nError = ::GetLastError();
    else if (nWritten != nLength)
        nError = ERROR_HANDLE_DISK_FULL;  // a write cut short without an error found no room
    if (!::CloseHandle(hFile) && nError == ERROR_SUCCESS)
        nError = ::GetLastError();
    if (nError == ERROR_SUCCESS)
        return true;
    ::DeleteFileA(pszPath);
    ::SetLastError(nError);
    return false;
}
