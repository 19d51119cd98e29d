// BlockFile on the Win32 file API. Paths are UTF-8 and opened through the wide API.
#include "sessionstore/msf/BlockFile.h"
#include "sessionstore/msf/Win32Text.h"

#include <windows.h>

namespace msf {
namespace {

// A path made absolute, and the folder that holds what it names.
struct PathParts {
    std::wstring full;
    std::wstring folder;
};

std::optional<PathParts> Parts(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    std::wstring full(32768, L'\0');
    wchar_t* name = nullptr;
    const DWORD n = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), &name);
    if (n == 0 || n >= full.size())
        return std::nullopt;
    const std::size_t folderLength = name ? static_cast<std::size_t>(name - full.data()) : n;
    full.resize(n);
    return PathParts{full, full.substr(0, folderLength)};
}

class Win32File : public BlockFile {
public:
    explicit Win32File(HANDLE h) : m_h(h) {}
    ~Win32File() override { ::CloseHandle(m_h); }

    bool Read(std::uint64_t offset, void* data, std::size_t size) override {
        return Transfer(offset, data, size, false);
    }
    bool Write(std::uint64_t offset, const void* data, std::size_t size) override {
        return Transfer(offset, const_cast<void*>(data), size, true);
    }
    bool Flush() override { return ::FlushFileBuffers(m_h) != FALSE; }
    std::optional<std::uint64_t> Size(std::string* pError) override {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(m_h, &size)) {
            Fail(::GetLastError(), pError);
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(size.QuadPart);
    }
    // The allocation call takes the clusters before the end of the file moves, so that a
    // volume without room refuses and FAT or NTFS hold every block. Wine 8 does not
    // implement it (ERROR_CALL_NOT_IMPLEMENTED, the file stays sparse), but it takes the
    // blocks when the valid data length is set (fallocate); Windows never gets there.
    bool Resize(std::uint64_t size, std::string* pError) override {
        FILE_ALLOCATION_INFO allocation{};
        allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
        const bool allocated = ::SetFileInformationByHandle(m_h, FileAllocationInfo, &allocation, sizeof allocation);
        if (!allocated && ::GetLastError() != ERROR_CALL_NOT_IMPLEMENTED)
            return Fail(::GetLastError(), pError);
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(size);
        m_pointer.reset();
        if (!::SetFilePointerEx(m_h, to, nullptr, FILE_BEGIN) || !::SetEndOfFile(m_h))
            return Fail(::GetLastError(), pError);
        if (!allocated && size > 0 && !::SetFileValidData(m_h, to.QuadPart))
            return Fail(::GetLastError(), pError);
        return true;
    }
    // A file index of 0 is what file systems without stable indexes give.
    std::optional<FileIdentity> Identity() override {
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(m_h, &info))
            return std::nullopt;
        const std::uint64_t index = std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow;
        if (index == 0)
            return std::nullopt;
        return FileIdentity{info.dwVolumeSerialNumber, index};
    }

private:
    static bool Fail(DWORD error, std::string* pError) {
        if (pError)
            *pError = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? kNoRoom : SystemMessage(error);
        return false;
    }
    // Placed by the file pointer: under Wine a read given its offset in an OVERLAPPED
    // costs some fifty times more. The pointer is moved only when it is not where the
    // transfer starts: a sequential read or write is one call, not two.
    bool Transfer(std::uint64_t offset, void* data, std::size_t size, bool write) {
        if (m_pointer != offset) {
            m_pointer.reset();
            LARGE_INTEGER at{};
            at.QuadPart = static_cast<LONGLONG>(offset);
            if (!::SetFilePointerEx(m_h, at, nullptr, FILE_BEGIN))
                return false;
        }
        // Unknown until the transfer is whole: a failed one may have moved it any way.
        m_pointer.reset();
        auto* p = static_cast<char*>(data);
        for (std::size_t left = size; left > 0;) {
            const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
            DWORD moved = 0;
            BOOL ok = write ? ::WriteFile(m_h, p, chunk, &moved, nullptr) : ::ReadFile(m_h, p, chunk, &moved, nullptr);
            if (!ok || moved == 0)
                return false;
            p += moved;
            left -= moved;
        }
        m_pointer = offset + size;
        return true;
    }
    HANDLE m_h;
    std::optional<std::uint64_t> m_pointer = 0;  // where the file pointer is, when known
};

}  // namespace

std::unique_ptr<BlockFile> OpenBlockFile(const std::string& path, Access access, std::string* pError) {
    const std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (pError)
            *pError = "it is a folder";
        return nullptr;
    }
    // No handle shares removal: no other process removes the file while one is open.
    // ReadAlone shares nothing, and so fails while any other handle is open.
    const bool reading = access == Access::Read || access == Access::ReadAlone;
    const DWORD desired = reading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD share = access == Access::Read ? FILE_SHARE_READ | FILE_SHARE_WRITE
                        : access == Access::ReadAlone ? 0
                                                      : FILE_SHARE_READ;
    const DWORD disposition = access == Access::CreateNew ? CREATE_NEW : OPEN_EXISTING;
    HANDLE h = ::CreateFileW(wide.c_str(), desired, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (pError)
            *pError = access == Access::ReadAlone && error == ERROR_SHARING_VIOLATION ? kInUse : SystemMessage(error);
        return nullptr;
    }
    // A pipe or a device opened by its name ("\\.\pipe\x", "COM1"): no file on a disk. (A
    // folder is refused above: CreateFileW opens none without FILE_FLAG_BACKUP_SEMANTICS.)
    if (const DWORD type = ::GetFileType(h); type != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        if (pError)
            *pError = type == FILE_TYPE_PIPE ? "not a regular file: a pipe" : "not a regular file: a device";
        return nullptr;
    }
    return std::make_unique<Win32File>(h);
}

bool RemoveFile(const std::string& path, std::string* pError) {
    if (::DeleteFileW(WideFromUtf8(path).c_str()))
        return true;
    if (pError)
        *pError = SystemMessage(::GetLastError());
    return false;
}

std::optional<std::uint64_t> FreeSpaceFor(const std::string& path) {
    const std::optional<PathParts> parts = Parts(path);
    ULARGE_INTEGER available{};
    if (!parts || !::GetDiskFreeSpaceExW(parts->folder.c_str(), &available, nullptr, nullptr))
        return std::nullopt;
    return available.QuadPart;
}

std::optional<ReplacedFile> CheckCanCreate(const std::string& path, std::string* pError) {
    const auto refuse = [pError](std::string reason) -> std::optional<ReplacedFile> {
        if (pError)
            *pError = std::move(reason);
        return std::nullopt;
    };
    const std::optional<PathParts> parts = Parts(path);
    if (!parts)
        return refuse("the path is not valid");
    const DWORD folder = ::GetFileAttributesW(parts->folder.c_str());
    if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY)) {
        const DWORD error = folder == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_PATH_NOT_FOUND;
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_DRIVE)
            return refuse(SystemMessage(error));
        return refuse("the folder " + Utf8FromWide(parts->folder) + " does not exist");
    }
    const DWORD attributes = ::GetFileAttributesW(parts->full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return ReplacedFile{};
        return refuse(SystemMessage(error));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return refuse("it is a folder");
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return refuse("the file there is read-only");
    // Opened for writing and removal, sharing everything: this fails where the removal
    // would, when access is denied or another handle shares no deletion.
    HANDLE h = ::CreateFileW(parts->full.c_str(), GENERIC_WRITE | DELETE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return refuse(error == ERROR_SHARING_VIOLATION ? "the file there is in use" : SystemMessage(error));
    }
    FILE_STANDARD_INFO info{};
    const BOOL known = ::GetFileInformationByHandleEx(h, FileStandardInfo, &info, sizeof info);
    const DWORD error = ::GetLastError();
    ::CloseHandle(h);
    if (!known)
        return refuse(SystemMessage(error));
    return ReplacedFile{true, static_cast<std::uint64_t>(info.AllocationSize.QuadPart)};
}

}  // namespace msf
