#include "report/ExportFiles.h"

#include "report/ReportBatchNames.h"
#include "report/ReportFileName.h"
#include "report/ReportLayout.h"
#include "shell/CFUtilityApp.h"

#include <utility>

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
// Writes the bytes whole: the error, or ERROR_SUCCESS.
DWORD WriteBytes(HANDLE hFile, std::string_view bytes) {
    const DWORD nLength = static_cast<DWORD>(bytes.size());
    DWORD nWritten = 0;
    if (!::WriteFile(hFile, bytes.data(), nLength, &nWritten, nullptr))
        return ::GetLastError();
    // A write cut short without an error found no room.
    return nWritten == nLength ? ERROR_SUCCESS : ERROR_HANDLE_DISK_FULL;
}

// A new file written through a buffer, so that a document of many small pieces takes
// few writes; its first failure is kept. Removed unless it is committed into its place.
class StreamedFile {
public:
    struct WriteFailed {};

    explicit StreamedFile(std::string path) : m_path(std::move(path)) {
        m_hFile = ::CreateFileA(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_hFile == INVALID_HANDLE_VALUE)
            m_nError = ::GetLastError();
    }
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;
    ~StreamedFile() { Abandon(); }

    // Throws WriteFailed once the file has failed.
    void Write(std::string_view piece) {
        m_buffer += piece;
        if (m_buffer.size() >= kBufferSize)
            Flush();
        if (m_nError != ERROR_SUCCESS)
            throw WriteFailed{};
    }
    // Closes the file and moves it to path, replacing what is there; false with the last
    // error set when anything failed, the file then removed.
    bool Commit(const char* pszPath) {
        Flush();
        if (m_nError == ERROR_SUCCESS && !::FlushFileBuffers(m_hFile))
            m_nError = ::GetLastError();
        Close();
        if (m_nError == ERROR_SUCCESS &&
            !::MoveFileExA(m_path.c_str(), pszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            m_nError = ::GetLastError();
        if (m_nError == ERROR_SUCCESS) {
            m_path.clear();
            return true;
        }
        const DWORD nError = m_nError;
        Abandon();
        ::SetLastError(nError);
        return false;
    }
    void Abandon() {
        Close();
        if (!m_path.empty())
            ::DeleteFileA(m_path.c_str());
        m_path.clear();
    }

private:
    static constexpr std::size_t kBufferSize = 1 << 16;

    void Flush() {
        if (m_nError == ERROR_SUCCESS && !m_buffer.empty())
            m_nError = WriteBytes(m_hFile, m_buffer);
        m_buffer.clear();
    }
    void Close() {
        if (m_hFile != INVALID_HANDLE_VALUE && !::CloseHandle(m_hFile) && m_nError == ERROR_SUCCESS)
            m_nError = ::GetLastError();
        m_hFile = INVALID_HANDLE_VALUE;
    }

    std::string m_path;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    DWORD m_nError = ERROR_SUCCESS;
    std::string m_buffer;
};
}  // namespace

CString ExportFolder() { return g_strAppDir + "\\export"; }

CString ExportFolderFile(const CString& strName) { return ExportFolder() + "\\" + strName; }

CString ExportFilePath(const CString& strTyped, const char* pszExtension) {
    return ExportFolderFile(SafeReportFileName(strTyped.str(), pszExtension, ReadAnsi));
}

std::vector<CString> ExportBatchNames(const std::vector<std::string>& typed, const char* pszExtension) {
    const std::size_t nRoom = FileNameRoom(ReadAnsi((ExportFolder() + "\\").str()).size());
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
    DWORD nError = WriteBytes(hFile, bytes);
    if (!::CloseHandle(hFile) && nError == ERROR_SUCCESS)
        nError = ::GetLastError();
    if (nError == ERROR_SUCCESS)
        return true;
    ::DeleteFileA(pszPath);
    ::SetLastError(nError);
    return false;
}

bool WriteFileStreamed(const char* pszPath, const std::function<void(const DocumentSink&)>& produce) {
    const std::string path(pszPath);
    const std::size_t nSlash = path.find_last_of("\\/");
    const std::string folder = nSlash == std::string::npos ? std::string(".") : path.substr(0, nSlash);
    char szTemporary[MAX_PATH];
    if (!::GetTempFileNameA(folder.c_str(), "cfu", 0, szTemporary))
        return false;
    StreamedFile file(szTemporary);
    try {
        produce([&](std::string_view piece) { file.Write(piece); });
    } catch (const StreamedFile::WriteFailed&) {
        // The file's error is kept: nothing more is made.
    } catch (...) {
        file.Abandon();
        throw;
    }
    return file.Commit(pszPath);
}
