// BlockFile on POSIX files, for the native build (fuzzing, sanitizers, msftool on Linux).
#include "sessionstore/msf/BlockFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace msf {
namespace {

class PosixFile : public BlockFile {
public:
    explicit PosixFile(int fd) : m_fd(fd) {}
    ~PosixFile() override { ::close(m_fd); }

    bool Read(std::uint64_t offset, void* data, std::size_t size) override {
        auto* p = static_cast<char*>(data);
        while (size > 0) {
            ssize_t n = ::pread(m_fd, p, size, static_cast<off_t>(offset));
            if (n <= 0)
                return false;
            p += n, offset += static_cast<std::uint64_t>(n), size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Write(std::uint64_t offset, const void* data, std::size_t size) override {
        const auto* p = static_cast<const char*>(data);
        while (size > 0) {
            ssize_t n = ::pwrite(m_fd, p, size, static_cast<off_t>(offset));
            if (n <= 0)
                return false;
            p += n, offset += static_cast<std::uint64_t>(n), size -= static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Flush() override { return ::fsync(m_fd) == 0; }
    std::optional<std::uint64_t> Size(std::string* pError) override {
        struct stat st{};
        if (::fstat(m_fd, &st) != 0) {
            Fail(errno, pError);
            return std::nullopt;
        }
        return static_cast<std::uint64_t>(st.st_size);
    }
    // posix_fallocate takes the blocks (writing them where the file system cannot
    // allocate); ftruncate then cuts a file that was longer.
    bool Resize(std::uint64_t size, std::string* pError) override {
        if (size > 0) {
            if (const int error = ::posix_fallocate(m_fd, 0, static_cast<off_t>(size)))
                return Fail(error, pError);
        }
        if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
            return Fail(errno, pError);
        return true;
    }
    std::optional<FileIdentity> Identity() override {
        struct stat st{};
        if (::fstat(m_fd, &st) != 0)
            return std::nullopt;
        return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    }

private:
    static bool Fail(int error, std::string* pError) {
        if (pError)
            *pError = error == ENOSPC || error == EDQUOT ? kNoRoom : std::strerror(error);
        return false;
    }

    int m_fd;
};

// Why a file of this mode is no session file; null for a regular file.
const char* NotRegular(mode_t mode) {
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISFIFO(mode))
        return "not a regular file: a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "not a regular file: a device";
    if (S_ISSOCK(mode))
        return "not a regular file: a socket";
    return "not a regular file";
}

// The folder that holds what path names.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::unique_ptr<BlockFile> OpenBlockFile(const std::string& path, Access access, std::string* pError) {
    const auto refuse = [pError](const std::string& reason) -> std::unique_ptr<BlockFile> {
        if (pError)
            *pError = reason;
        return nullptr;
    };
    // Looked at before it is opened: opening a device is up to its driver. And again once
    // open, for what was put there meanwhile; not waiting meanwhile, as a FIFO's open
    // waits for a writer.
    struct stat st{};
    if (access != Access::CreateNew && ::stat(path.c_str(), &st) == 0)
        if (const char* kind = NotRegular(st.st_mode))
            return refuse(kind);
    const int flags = access == Access::Read || access == Access::ReadAlone ? O_RDONLY
                      : access == Access::ReadWrite                         ? O_RDWR
                                                                            : O_RDWR | O_CREAT | O_EXCL;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0)
        return refuse(std::strerror(errno));
    const auto fail = [&](const std::string& reason) {
        ::close(fd);
        return refuse(reason);
    };
    if (::fstat(fd, &st) != 0)
        return fail(std::strerror(errno));
    if (const char* kind = NotRegular(st.st_mode))
        return fail(kind);
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1)
        return fail(std::strerror(errno));
    // ReadAlone needs the exclusive lock. A new file is locked at once (should a run
    // looking for stale temporaries have locked it first, it is about to remove it); on
    // a file system without locks it is made unlocked. Other handles hold a shared lock
    // where they can: one a new file's writer holds does not keep a reader out.
    const bool alone = access == Access::ReadAlone || access == Access::CreateNew;
    if (::flock(fd, (alone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 &&
        (access == Access::ReadAlone || (access == Access::CreateNew && errno == EWOULDBLOCK)))
        return fail(errno == EWOULDBLOCK ? kInUse : std::strerror(errno));
    return std::make_unique<PosixFile>(fd);
}

bool RemoveFile(const std::string& path, std::string* pError) {
    if (::unlink(path.c_str()) == 0)
        return true;
    if (pError)
        *pError = std::strerror(errno);
    return false;
}

std::optional<std::uint64_t> FreeSpaceFor(const std::string& path) {
    struct statvfs vfs{};
    if (::statvfs(FolderOf(path).c_str(), &vfs) != 0)
        return std::nullopt;
    return std::uint64_t{vfs.f_bavail} * vfs.f_frsize;
}

std::optional<ReplacedFile> CheckCanCreate(const std::string& path, std::string* pError) {
    const auto refuse = [pError](std::string reason) -> std::optional<ReplacedFile> {
        if (pError)
            *pError = std::move(reason);
        return std::nullopt;
    };
    const std::string folder = FolderOf(path);
    struct stat st{};
    const bool found = ::stat(folder.c_str(), &st) == 0;
    if (!found && errno != ENOENT && errno != ENOTDIR)
        return refuse(std::strerror(errno));
    if (!found || !S_ISDIR(st.st_mode))
        return refuse("the folder " + folder + " does not exist");
    // Removing a file and creating one are both writes to its folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return refuse(std::strerror(errno));
    // The entry itself, which is what removing it takes away.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return ReplacedFile{};
        return refuse(std::strerror(errno));
    }
    // A symbolic link is replaced as a file is; a FIFO or a device is no file to replace.
    if (const char* kind = S_ISLNK(st.st_mode) ? nullptr : NotRegular(st.st_mode))
        return refuse(kind);
    if (::access(path.c_str(), W_OK) != 0)
        return refuse(errno == EACCES ? "the file there is read-only" : std::strerror(errno));
    return ReplacedFile{true, static_cast<std::uint64_t>(st.st_blocks) * 512};
}

}  // namespace msf
