// salvage: the sessions of a damaged session file that still check, copied into a new
// archive file.
#include "sessionstore/msf/Archive.h"
#include "tools/msftool/CommandFiles.h"
#include "tools/msftool/Commands.h"
#include "tools/msftool/Display.h"

#include <iostream>
#include <memory>
#include <optional>

namespace msftool {

int Salvage(const Arguments& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 2, "salvage FILE ARCHIVE-FOLDER");
    const std::string& path = cl.positional[0];
    std::string reason;
    // Opened as plain blocks and not through OpenSessionFile, which may refuse a damaged file.
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, msf::Access::Read, &reason);
    if (!file)
        throw Failure{kFailed, path + ": cannot open: " + reason};
    std::vector<std::string> damage;
    std::optional<msf::SessionFile> recovered;
    // Stays as default-made if nothing is recovered, since ArchiveSessions is then not called.
    msf::ArchiveResult result;
    try {
        recovered.emplace(msf::SessionFile::Recover(std::move(file), damage));
        if (recovered->SessionCount() > 0)
            result = msf::ArchiveSessions(*recovered, path, cl.positional[1], NowLocalTime());
    } catch (const msf::Error& e) {
        throw Failure{kFailed, path + ": " + e.what()};
    }
    for (const std::string& unreadable : result.unreadable)
        std::cerr << "msftool: damaged or unreadable archive file: " << unreadable << "\n";
    // Printed before the test below, so the reasons are shown even when nothing could be saved.
    for (const std::string& d : damage)
        std::cout << "not saved: " << d << "\n";
    if (recovered->SessionCount() == 0)
        throw Failure{kFailed, path + ": no session could be read, nothing saved"};
    // With 3 newly archived and 2 archived already, this says "5 sessions saved (2 archived
    // already)".
    std::cout << Plural(result.archived + result.alreadyArchived, "session", "sessions") << " saved ("
              << result.alreadyArchived << " archived already), " << damage.size() << " could not be\n"
              << (result.file.empty() ? "no archive file made" : "made " + result.file) << "\n";
    // Any loss gives kFailed, even though the other sessions were saved, so a script can tell a
    // partial rescue from a full one.
    return damage.empty() ? kOk : kFailed;
}

}  // namespace msftool
