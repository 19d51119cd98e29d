// A folder of a test's own, removed with everything in it when the object goes. Portable:
// the archive's tests use it natively too.
#pragma once

#include <string>

class ScratchFolder {
public:
    // A new folder under parent (UTF-8), the temporary folder when none is given.
    explicit ScratchFolder(const std::string& parent = {});
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, UTF-8, with no separator at its end.
    const std::string& path() const { return m_path; }
    // A name inside the folder.
    std::string Path(const std::string& name) const;
    std::wstring Path(const std::wstring& name) const;

private:
    std::string m_path;
};

// Removes path and everything in it, read-only files too (archive files are read-only,
// and read-only files cannot be removed everywhere); no error when nothing is there.
void RemoveTree(const std::string& path);
