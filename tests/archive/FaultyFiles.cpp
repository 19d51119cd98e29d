/*
 * Stands between an archiving run and the real file operations, asking for a verdict before
 * passing each one on. Operations that alter the disk go through Change, which counts them and
 * decides where the cut falls; openings of existing files, reads and listings go through Look,
 * which does neither. Open wraps each file in a FaultyFile that reports back to the same
 * FaultyFiles, so one count and one cut cover folder operations and all open files together.
 */
#include "tests/archive/FaultyFiles.h"

namespace {

using Fate = FaultyFiles::Fate;
using Op = FaultyFiles::Op;

bool Refused(std::string* pError) {
    if (pError)
        *pError = "refused by the test";
    return false;
}

// What a change comes to: made, refused, or made and then cut.
bool Outcome(Fate fate, bool made, std::string* pError) {
    // The operation has already run when this is called, so a cut change replaces whatever error
    // it left and returns false.
    return fate == Fate::Made ? made : Refused(pError);
}

class FaultyFile : public msf::BlockFile {
public:
    FaultyFile(FaultyFiles& files, std::string path, std::unique_ptr<msf::BlockFile> file)
        : m_files(files), m_path(std::move(path)), m_file(std::move(file)) {}

    bool Read(std::uint64_t offset, void* data, std::size_t size) override {
        if (!m_files.Look(Op::Read, m_path, offset) || !m_file->Read(offset, data, size))
            return false;
        if (m_files.alterRead)
            m_files.alterRead(m_path, offset, static_cast<unsigned char*>(data), size);
        return true;
    }
    bool Write(std::uint64_t offset, const void* data, std::size_t size) override {
        const Fate fate = m_files.Change(Op::Write, m_path, offset);
        if (fate == Fate::Refused)
            return false;
        const auto* bytes = static_cast<const unsigned char*>(data);
        // A copy, since the caller's bytes are const and alter may change even their number. A cut
        // write of 4096 bytes keeps the first 2048; one of a single byte keeps none.
        std::vector<unsigned char> written(bytes, bytes + (fate == Fate::MadeThenCut ? size / 2 : size));
        if (m_files.alter)
            m_files.alter(m_path, offset, written);
        // The write comes before the test of fate, so that a cut one still reaches the file.
        return m_file->Write(offset, written.data(), written.size()) && fate == Fate::Made;
    }
    bool Flush() override {
        const Fate fate = m_files.Change(Op::Flush, m_path, 0);
        return fate != Fate::Refused && m_file->Flush() && fate == Fate::Made;
    }
    std::optional<std::uint64_t> Size(std::string* pError) override { return m_file->Size(pError); }
    bool Resize(std::uint64_t size, std::string* pError) override {
        // The new size is passed as the offset that fails sees.
        const Fate fate = m_files.Change(Op::Resize, m_path, size);
        return Outcome(fate, fate != Fate::Refused && m_file->Resize(size, pError), pError);
    }
    std::optional<msf::FileIdentity> Identity() override { return m_file->Identity(); }

private:
    // Not owned: the FaultyFiles must outlive every file it opened.
    FaultyFiles& m_files;
    std::string m_path;
    std::unique_ptr<msf::BlockFile> m_file;
};

}  // namespace

FaultyFiles::Fate FaultyFiles::Change(Op op, const std::string& path, std::uint64_t offset) {
    if (m_cut)
        return Fate::Refused;
    // The count is compared before it grows: after CutAfter(2) the changes that see 0 and 1 pass,
    // and the third sees 2 and is cut. The default -1 never matches a count that starts at 0. A
    // change refused by fails is counted too, but those after the cut are not.
    if (m_changes++ == m_cutAfter) {
        m_cut = true;
        return Fate::MadeThenCut;
    }
    return fails && fails(op, path, offset) ? Fate::Refused : Fate::Made;
}

// The cut is not consulted, so a test can still read what it left.
bool FaultyFiles::Look(Op op, const std::string& path, std::uint64_t offset) { return !(fails && fails(op, path, offset)); }

std::unique_ptr<msf::BlockFile> FaultyFiles::Open(const std::string& path, msf::Access access, std::string* pError) {
    const Fate fate = access == msf::Access::CreateNew ? Change(Op::Create, path, 0)
                      : Look(Op::Open, path)           ? Fate::Made
                                                       : Fate::Refused;
    if (fate == Fate::Refused) {
        Refused(pError);
        return nullptr;
    }
    std::unique_ptr<msf::BlockFile> file = ArchiveFiles::Open(path, access, pError);
    // The new file's handle is dropped here, after the creation has happened.
    if (fate == Fate::MadeThenCut) {
        Refused(pError);
        return nullptr;
    }
    return file ? std::make_unique<FaultyFile>(*this, path, std::move(file)) : nullptr;
}

bool FaultyFiles::Remove(const std::string& path, std::string* pError) {
    const Fate fate = Change(Op::Remove, path, 0);
    return Outcome(fate, fate != Fate::Refused && ArchiveFiles::Remove(path, pError), pError);
}

bool FaultyFiles::CreateFolders(const std::string& folder, std::string* pError) {
    const Fate fate = Change(Op::CreateFolders, folder, 0);
    return Outcome(fate, fate != Fate::Refused && ArchiveFiles::CreateFolders(folder, pError), pError);
}

std::optional<std::vector<std::string>> FaultyFiles::ListFiles(const std::string& folder, std::string* pError) {
    if (!Look(Op::ListFiles, folder)) {
        Refused(pError);
        return std::nullopt;
    }
    return ArchiveFiles::ListFiles(folder, pError);
}

bool FaultyFiles::RenameDurably(const std::string& from, const std::string& to, std::string* pError) {
    // Only the old name is shown to fails.
    const Fate fate = Change(Op::Rename, from, 0);
    return Outcome(fate, fate != Fate::Refused && ArchiveFiles::RenameDurably(from, to, pError), pError);
}

bool FaultyFiles::SetReadOnly(const std::string& path, bool readOnly, std::string* pError) {
    const Fate fate = Change(Op::SetReadOnly, path, 0);
    return Outcome(fate, fate != Fate::Refused && ArchiveFiles::SetReadOnly(path, readOnly, pError), pError);
}

std::optional<std::uint64_t> FaultyFiles::FreeSpaceFor(const std::string& path) {
    // A set figure wins even when freeSpaceKnown is false.
    if (freeSpace)
        return freeSpace;
    return freeSpaceKnown ? ArchiveFiles::FreeSpaceFor(path) : std::nullopt;
}
