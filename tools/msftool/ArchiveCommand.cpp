// archive: the card's sessions not archived yet into a new archive file.
#include "sessionstore/msf/Archive.h"
#include "tools/msftool/CommandFiles.h"
#include "tools/msftool/Commands.h"
#include "tools/msftool/Display.h"

#include <iostream>

namespace msftool {

int Archive(const Arguments& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 2, "archive CARD ARCHIVE-FOLDER");
    msf::ArchiveResult result;
    try {
        result = msf::ArchiveCard(cl.positional[0], cl.positional[1], NowLocalTime());
    } catch (const msf::Error& e) {
        // Errors of the library become a failed exit here; other exceptions pass through.
        throw Failure{kFailed, e.what()};
    }
    // Archive files that cannot be read are reported on stderr but do not change the result: the
    // command still returns kOk.
    for (const std::string& file : result.unreadable)
        std::cerr << "msftool: damaged or unreadable archive file: " << file << "\n";
    // With alreadyArchived at 1 the line ends in "1 already was", with 0 or 2 in "already were".
    std::cout << Plural(result.archived, "session", "sessions") << " archived, " << result.alreadyArchived << " already "
              << (result.alreadyArchived == 1 ? "was" : "were") << "\n"
              << (result.file.empty() ? "no archive file made" : "made " + result.file) << "\n";
    return kOk;
}

}  // namespace msftool
