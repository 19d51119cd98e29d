#include "report/ExportFiles.h"

#include "report/ReportFileName.h"
#include "report/ReportLayout.h"
#include "shell/CFUtilityApp.h"

#include <iterator>

namespace {
// A name's bytes as the file functions read them, in the ANSI code page. The names read
// are short (a device name's length at most); a longer one reads as nothing.
std::u16string ReadAnsi(std::string_view bytes) {
    wchar_t wide[16];
    const int nWide = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide,
                                            static_cast<int>(std::size(wide)));
    return std::u16string(wide, wide + (nWide > 0 ? nWide : 0));
}
}  // namespace

CString ExportFolder() { return g_strAppDir + "\\export"; }

CString ExportFilePath(const CString& strTyped, const char* pszExtension) {
    return ExportFolder() + "\\" + CString(SafeReportFileName(strTyped.str(), pszExtension, ReadAnsi));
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
    const bool bWritten = ::WriteFile(hFile, bytes.data(), nLength, &nWritten, nullptr) && nWritten == nLength;
    const bool bClosed = ::CloseHandle(hFile) != FALSE;
    if (bWritten && bClosed)
        return true;
    ::DeleteFileA(pszPath);
    return false;
}
