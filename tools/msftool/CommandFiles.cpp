/*
 * Gives commands the local clock and access to files by path. Descriptions and session files are
 * opened through msf::OpenBlockFile, and a failure that comes back as a reason string or an
 * msf::Error is rethrown as a Failure with the path in front. RemovePartialFile puts its failure
 * in the returned text instead.
 */
#include "tools/msftool/CommandFiles.h"

#include "tools/msftool/CommandLine.h"
#include "tools/msftool/Json.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>

namespace msftool {

msf::LocalTime NowLocalTime() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    ::localtime_s(&local, &t);
#else
    ::localtime_r(&t, &local);
#endif
    // A leap second reads as the second before it.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)};
}

double NowOleDate() { return msf::OleDateOf(NowLocalTime()); }

std::string ReadDescription(const std::string& path) {
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, msf::Access::Read, &reason);
    if (!file)
        throw Failure{kFailed, path + ": cannot open: " + reason};
    const std::optional<std::uint64_t> known = file->Size(&reason);
    if (!known)
        throw Failure{kFailed, path + ": cannot read its size: " + reason};
    const std::uint64_t size = *known;
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > json::kMaxInputBytes)
        throw Failure{kBadInput, path + ": larger than " + std::to_string(json::kMaxInputBytes) +
                                     " bytes, too large for a description"};
    std::string text(static_cast<std::size_t>(size), '\0');
    // An empty file skips the read and gives empty text, which json::Parse refuses for want of a
    // value.
    if (size > 0 && !file->Read(0, text.data(), text.size()))
        throw Failure{kFailed, path + ": cannot read"};
    return text;
}

msf::SessionFile OpenSessionFile(const std::string& path, msf::Access access, msf::Rollback rollback) {
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, access, &reason);
    if (!file)
        throw Failure{kFailed, path + ": cannot open: " + reason};
    try {
        // Only msf::Error is translated here; other exceptions pass through unchanged.
        return msf::SessionFile::Open(std::move(file), rollback);
    } catch (const msf::Error& e) {
        throw Failure{kFailed, path + ": " + e.what()};
    }
}

std::string RemovePartialFile(const std::string& path) {
    std::string reason;
    return msf::RemoveFile(path, &reason) ? path + " removed" : path + " could not be removed: " + reason;
}

}  // namespace msftool
