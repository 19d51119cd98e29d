/*
 * Makes a uniquely named folder on construction and deletes the whole tree on destruction. Paths
 * are kept as UTF-8 strings and turned into filesystem paths at each use, so names outside the
 * system's code page survive.
 */
#include "tests/support/ScratchFolder.h"

#include "sessionstore/msf/Folder.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// Test programs run side by side: a name taken by another one is passed over.
std::string NewFolderIn(const fs::path& parent) {
    // The stamp is fixed for one call; the counter is what gives each retry, and each folder of
    // this process, a new name.
    static std::atomic<unsigned> s_count{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            parent / ("cfu-test-" + std::to_string(stamp) + "-" + std::to_string(++s_count));
        std::error_code error;
        // True only when this call made the folder. An existing one gives false without an error,
        // and the next name is tried.
        if (fs::create_directories(folder, error))
            return Utf8(folder);
    }
    throw std::runtime_error("cannot make a scratch folder in " + Utf8(parent));
}
}  // namespace

ScratchFolder::ScratchFolder(const std::string& parent)
    : m_path(NewFolderIn(parent.empty() ? fs::temp_directory_path() : FromUtf8(parent))) {}

ScratchFolder::~ScratchFolder() { RemoveTree(m_path); }

std::string ScratchFolder::Path(const std::string& name) const { return msf::JoinPath(m_path, name); }

std::wstring ScratchFolder::Path(const std::wstring& name) const {
    return FromUtf8(m_path).wstring() + static_cast<wchar_t>(fs::path::preferred_separator) + name;
}

void RemoveTree(const std::string& path) {
    std::error_code ignored;
    // Read-only marks are cleared before anything is removed. A missing path sets the error at
    // once and skips the loop.
    for (auto it = fs::recursive_directory_iterator(FromUtf8(path), ignored); !ignored && it != fs::recursive_directory_iterator();
         it.increment(ignored))
        msf::SetReadOnly(Utf8(it->path()), false, nullptr);
    fs::remove_all(FromUtf8(path), ignored);
}
