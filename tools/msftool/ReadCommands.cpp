// list, show and verify: the commands that read a session file and never write it.
#include "sessionstore/msf/ArchiveName.h"
#include "tools/msftool/CommandFiles.h"
#include "tools/msftool/Commands.h"
#include "tools/msftool/Display.h"

#include <iostream>
#include <memory>
#include <optional>

namespace msftool {

int List(const Arguments& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 1, "list FILE");
    const msf::SessionFile sf = OpenSessionFile(cl.positional[0], msf::Access::Read);
    // The digits of the highest number: 120 sessions give a width of 3.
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
    // N counts from 1. Zero must be refused here, as n - 1 would wrap round to the largest
    // unsigned value.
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

namespace {

// The file's name without its folder.
std::string NameOf(const std::string& path) {
    // Either kind of slash ends a folder, on every platform: "runs/a\b.msf" gives "b.msf". A path
    // without one is the name already.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What checks of a damaged file, said after the reason it was refused.
int ReportRecovered(const std::string& path) {
    std::string reason;
    // Opened afresh, below the session layer that refused the file, so that Recover can look for
    // sessions itself. If even this fails, file is null and recovery is skipped.
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, msf::Access::Read, &reason);
    std::vector<std::string> damage;
    std::size_t intact = 0;
    try {
        // Recover takes over the block file and adds a reason to damage for what it cannot read.
        // An msf::Error leaves intact at 0 and the rest of the report still runs.
        if (file)
            intact = msf::SessionFile::Recover(std::move(file), damage).SessionCount();
    } catch (const msf::Error&) {
    }
    for (const std::string& d : damage)
        std::cout << "damaged: " << d << "\n";
    // What the utility's store shows of it, falling back as for a card.
    try {
        // The first handle was given away to Recover, so the file is opened once more. A Failure
        // here only means that there is no previous generation to tell of; the reason was printed
        // by Verify.
        const msf::SessionFile previous = OpenSessionFile(path, msf::Access::Read);
        if (previous.rolledBack())
            std::cout << "its previous generation, which a card would open as, holds "
                      << Plural(previous.SessionCount(), "session", "sessions") << "\n";
    } catch (const Failure&) {
    }
    // With nothing found either way there is no count to give. The result is a failure even if
    // every session was recovered, since the file itself was refused.
    if (intact + damage.size() > 0)
        std::cout << Plural(intact, "session", "sessions") << " intact, " << damage.size()
                  << " damaged (msftool salvage copies the intact ones into a new archive file)\n";
    return kFailed;
}

}  // namespace

int Verify(const Arguments& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 1, "verify FILE");
    const std::string& path = cl.positional[0];
    // An archive file (named as a run names it) holds no older state to fall back to: what
    // a card would open as after a cut commit is damage there.
    const msf::Rollback rollback = msf::IsRunFileName(NameOf(path)) ? msf::Rollback::Refused : msf::Rollback::Allowed;
    // Optional, so that the file can be opened inside the try and still be used after it.
    std::optional<msf::SessionFile> opened;
    try {
        opened.emplace(OpenSessionFile(path, msf::Access::Read, rollback));
    } catch (const Failure& f) {
        std::cerr << "msftool: " << f.message << "\n";
        // Whatever the file, what of it checks, for salvage.
        return f.code == kFailed ? ReportRecovered(path) : f.code;
    }
    msf::SessionFile& sf = *opened;
    bool damaged = false;
    // A rolled-back file is reported as damaged even if each session in it checks, because the
    // newest state is lost.
    if (const std::optional<msf::RolledBack>& back = sf.rolledBack()) {
        std::cout << "opened the previous generation: the newest header counts "
                  << Plural(back->newestSessionCount, "session", "sessions") << ": " << back->newestReason << "\n";
        damaged = true;
    }
    std::size_t intact = 0;
    for (std::size_t i = 0; i < sf.SessionCount(); ++i) {
        // DataDamage gives a reason or nothing. The loop goes on after a damaged session, so one
        // run lists them all.
        if (const std::optional<std::string> reason = sf.DataDamage(i))
            std::cout << "damaged: " << *reason << "\n";
        else
            ++intact;
    }
    // With 1 damaged session of 5, this prints "4 of 5 sessions intact" and fails. A file of no
    // sessions passes, as 0 is not less than 0.
    if (intact < sf.SessionCount()) {
        std::cout << intact << " of " << Plural(sf.SessionCount(), "session", "sessions") << " intact, "
                  << Usage(sf.header()) << "\n";
        return kFailed;
    }
    // Reached with every session intact; after a rollback the "ok: " is left out and the code is
    // still kFailed.
    std::cout << (damaged ? "" : "ok: ") << Plural(sf.SessionCount(), "session", "sessions") << ", " << Usage(sf.header())
              << "\n";
    return damaged ? kFailed : kOk;
}

}  // namespace msftool
