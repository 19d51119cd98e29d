// list, show and verify: the commands that read a session file and never write it.
#include "CommandFiles.h"
#include "Commands.h"
#include "Display.h"

#include <iostream>

namespace msftool {

int List(const Arguments& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 1, "list FILE");
    const msf::SessionFile sf = OpenSessionFile(cl.positional[0], msf::Access::Read);
    const std::size_t width = std::to_string(sf.SessionCount()).size();
    for (std::size_t i = 0; i < sf.SessionCount(); ++i)
        std::cout << ListLine(sf.session(i), i + 1, width) << "\n";
    return kOk;
}

int Show(const Arguments& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 2, "show FILE N");
    const std::uint32_t n = ParseUInt32(cl.positional[1], "N");
    const msf::SessionFile sf = OpenSessionFile(cl.positional[0], msf::Access::Read);
    if (n == 0 || n > sf.SessionCount())
        throw Failure{kFailed, cl.positional[0] + ": no session " + std::to_string(n) + "; the file holds " +
                                   Plural(sf.SessionCount(), "session", "sessions")};
    const msf::Session& s = sf.session(n - 1);
    std::cout << "session " << n << " of " << sf.SessionCount() << "\n"
              << "blocks " << s.startBlock << ".." << s.endBlock << " (record " << Plural(s.recordBlocks, "block", "blocks")
              << ", " << Plural(s.endBlock - s.startBlock, "block", "blocks") << " in all)\n"
              << Plural(s.properties.size(), "property", "properties") << ":\n";
    std::cout << PropertyTableHeading();
    for (const msf::Property& p : s.properties)
        std::cout << PropertyLine(p);
    return kOk;
}

int Verify(const Arguments& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 1, "verify FILE");
    const msf::SessionFile sf = OpenSessionFile(cl.positional[0], msf::Access::Read);
    std::cout << "ok: " << Plural(sf.SessionCount(), "session", "sessions") << ", " << Usage(sf.header()) << "\n";
    return kOk;
}

}  // namespace msftool
