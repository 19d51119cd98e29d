// BlockFile on the Win32 file API. Paths are UTF-8 and opened through the wide API.
#include "BlockFile.h"

#include <windows.h>

namespace msf {
namespace {

std::wstring Wide(const std::string& utf8) {
    int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), n);
    w.resize(w.size() - 1);
    return w;
}

std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = n ? std::string(text, n) : "system error " + std::to_string(code);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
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
    std::uint64_t Size() override {
        LARGE_INTEGER size{};
        return ::GetFileSizeEx(m_h, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    }
    bool Resize(std::uint64_t size) override {
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(size);
        return ::SetFilePointerEx(m_h, to, nullptr, FILE_BEGIN) && ::SetEndOfFile(m_h);
    }

private:
    // Placed by the file pointer: under Wine a read given its offset in an OVERLAPPED
    // costs some fifty times more, and opening a file is one read per session.
    bool Transfer(std::uint64_t offset, void* data, std::size_t size, bool write) {
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(offset);
        if (!::SetFilePointerEx(m_h, at, nullptr, FILE_BEGIN))
            return false;
        auto* p = static_cast<char*>(data);
        while (size > 0) {
            const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
            DWORD moved = 0;
            BOOL ok = write ? ::WriteFile(m_h, p, chunk, &moved, nullptr) : ::ReadFile(m_h, p, chunk, &moved, nullptr);
            if (!ok || moved == 0)
                return false;
            p += moved;
            size -= moved;
        }
        return true;
    }
    HANDLE m_h;
};

}  // namespace

std::unique_ptr<BlockFile> OpenBlockFile(const std::string& path, Access access, std::string* pError) {
    const std::wstring wide = Wide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (pError)
            *pError = "it is a folder";
        return nullptr;
    }
    const DWORD desired = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD disposition = access == Access::CreateNew ? CREATE_NEW : OPEN_EXISTING;
    HANDLE h = ::CreateFileW(wide.c_str(), desired, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (pError)
            *pError = SystemMessage(::GetLastError());
        return nullptr;
    }
    return std::make_unique<Win32File>(h);
}

bool RemoveFile(const std::string& path) { return ::DeleteFileW(Wide(path).c_str()) != FALSE; }

std::uint64_t FreeSpaceFor(const std::string& path) {
    const std::wstring wide = Wide(path);
    wchar_t full[32768];
    wchar_t* name = nullptr;
    DWORD n = ::GetFullPathNameW(wide.c_str(), 32768, full, &name);
    if (n == 0 || n >= 32768)
        return 0;
    if (name)
        *name = L'\0';  // the folder that will hold the file
    ULARGE_INTEGER available{};
    return ::GetDiskFreeSpaceExW(full, &available, nullptr, nullptr) ? available.QuadPart : 0;
}

}  // namespace msf
