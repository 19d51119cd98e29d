// Folder operations on POSIX, for the native build.
#include "sessionstore/msf/Folder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace msf {
namespace {

// Returns false so that a caller can report and leave in one statement; a null pError drops the
// reason.
bool Fail(int error, std::string* pError) {
    if (pError)
        *pError = std::strerror(error);
    return false;
}

bool IsFolder(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", so the result can always be opened.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool CreateFolders(const std::string& folder, std::string* pError) {
    if (folder.empty())
        return Fail(ENOENT, pError);
    // Each folder from the top down; one that is there already is fine.
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        // "/a/b/" yields "/a", then "/a/b": searching from 1 skips the root's slash, and npos
        // takes the whole path.
        const std::string part = folder.substr(0, at);
        // mkdir reports EEXIST for a plain file too, so IsFolder decides, and a file in the way
        // becomes ENOTDIR.
        if (::mkdir(part.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(part)))
            return Fail(errno == EEXIST ? ENOTDIR : errno, pError);
        if (at == std::string::npos || at + 1 == folder.size())
            return true;
    }
}

std::optional<std::vector<std::string>> ListFiles(const std::string& folder, std::string* pError) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) {
        Fail(errno, pError);
        return std::nullopt;
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on failure; only an errno cleared before each call
    // tells them apart.
    errno = 0;
    while (const dirent* entry = ::readdir(d)) {
        struct stat st{};
        // Follows links, so a link to a folder is left out; an entry that cannot be examined is
        // skipped, not an error.
        if (::fstatat(::dirfd(d), entry->d_name, &st, 0) == 0 && !S_ISDIR(st.st_mode))
            names.emplace_back(entry->d_name);
        errno = 0;
    }
    const int error = errno;
    ::closedir(d);
    if (error != 0) {
        Fail(error, pError);
        return std::nullopt;
    }
    return names;
}

bool RenameDurably(const std::string& from, const std::string& to, std::string* pError) {
    // An existing target makes this fail with EEXIST rather than be overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return Fail(errno, pError);
    // The rename is an entry in the folder: durable once the folder is flushed.
    const int fd = ::open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno, pError);
    const bool flushed = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    // False here does not mean nothing happened: the file already has its new name.
    if (!flushed) {
        if (pError)
            *pError = std::string("renamed, but its folder could not be flushed: ") + std::strerror(error);
        return false;
    }
    return true;
}

bool SetReadOnly(const std::string& path, bool readOnly, std::string* pError) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return Fail(errno, pError);
    // Clears write for everyone but gives it back to the owner alone: 0664 becomes 0444, then
    // 0644.
    const mode_t mode = readOnly ? st.st_mode & ~mode_t{S_IWUSR | S_IWGRP | S_IWOTH} : st.st_mode | S_IWUSR;
    if (::chmod(path.c_str(), mode & 07777) != 0)
        return Fail(errno, pError);
    return true;
}

std::string ComputerName() {
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = '\0';
    return host;
}

bool IsProcessRunning(std::uint64_t pid) {
    const auto id = static_cast<pid_t>(pid);
    // Signal 0 only probes, and EPERM means the process exists. Zero and negative ids would
    // address groups; the cast back rejects a pid that pid_t cannot hold.
    return id > 0 && static_cast<std::uint64_t>(id) == pid && (::kill(id, 0) == 0 || errno == EPERM);
}

std::string WriterName() { return ComputerName() + "-" + std::to_string(::getpid()); }

}  // namespace msf
