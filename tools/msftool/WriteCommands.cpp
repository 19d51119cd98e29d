// create, build and add: the commands that write session files.
#include "tools/msftool/Card.h"
#include "tools/msftool/CommandFiles.h"
#include "tools/msftool/Commands.h"
#include "tools/msftool/Display.h"

#include <iostream>

namespace msftool {
namespace {

// Turns command arguments into session files: create makes a file with no sessions, build makes
// one and appends the sessions of a card, and add appends one session to an existing file. Each
// command checks its arguments first and returns kOk once its summary line is printed. Errors from
// the json and msf libraries are rethrown as Failure, whose code main returns as the exit code:
// kBadInput for a bad description, kFailed for a failed file operation.
card::Card ReadCardFile(const std::string& path) {
    const std::string text = ReadDescription(path);
    try {
        return card::ReadCard(text);
    } catch (const json::Error& e) {
        throw Failure{kBadInput, path + ":" + e.what()};
    }
}

}  // namespace

int Create(const Arguments& args) {
    const CommandLine cl = ParseCommandLine(args, true);
    ExpectArguments(cl, 1, "create FILE [--capacity-blocks N]");
    const std::string& path = cl.positional[0];
    std::uint32_t capacity = 0;
    try {
        // The summary prints the capacity returned here, since without the option the value passed
        // in is just 0.
        capacity = msf::CreateSessionFile(path, cl.capacityBlocks.value_or(0), NowOleDate());
    } catch (const msf::Error& e) {
        throw Failure{kFailed, path + ": " + e.what()};
    }
    std::cout << "created " << path << ": " << capacity << " blocks (" << std::uint64_t{capacity} * msf::kBlockSize
              << " bytes)\n";
    return kOk;
}

int Build(const Arguments& args) {
    const CommandLine cl = ParseCommandLine(args, true);
    ExpectArguments(cl, 2, "build CARD.json FILE [--capacity-blocks N]");
    const std::string& cardPath = cl.positional[0];
    const std::string& path = cl.positional[1];
    const card::Card c = ReadCardFile(cardPath);
    // The command line wins over the card, and the card over the default.
    const std::uint32_t capacity = cl.capacityBlocks.value_or(c.capacityBlocks.value_or(card::kDefaultCapacityBlocks));
    try {
        // Creation has its own try block, so RemovePartialFile runs only once this call has
        // succeeded.
        msf::CreateSessionFile(path, capacity, c.created ? *c.created : NowOleDate());
    } catch (const msf::Error& e) {
        throw Failure{kFailed, path + ": " + e.what()};
    }
    // A card that cannot be written whole leaves no file rather than part of one.
    std::size_t appended = 0;
    try {
        msf::SessionFile sf = OpenSessionFile(path, msf::Access::ReadWrite);
        // The count rises only after Append returns, so a throwing Append leaves it at the failing
        // session: index 2 is reported as session 3.
        for (; appended < c.sessions.size(); ++appended)
            sf.Append(c.sessions[appended].session);
        std::cout << "built " << path << ": " << Plural(sf.SessionCount(), "session", "sessions") << ", "
                  << Usage(sf.header()) << "\n";
    } catch (const msf::Error& e) {
        const json::Position at = c.sessions[appended].at;
        throw Failure{kFailed, cardPath + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                                   ": session " + std::to_string(appended + 1) + ": " + e.what() + "; " +
                                   RemovePartialFile(path)};
    } catch (const Failure& f) {
        // Keeps the original exit code and adds the outcome of the removal.
        throw Failure{f.code, f.message + "; " + RemovePartialFile(path)};
    }
    return kOk;
}

int Add(const Arguments& args) {
    const CommandLine cl = ParseCommandLine(args, false);
    ExpectArguments(cl, 2, "add FILE SESSION.json");
    const std::string& path = cl.positional[0];
    const std::string& sessionPath = cl.positional[1];
    msf::NewSession session;
    try {
        // Parsed before the session file is opened for writing, so a bad description leaves that
        // file alone.
        session = card::ReadSession(ReadDescription(sessionPath));
    } catch (const json::Error& e) {
        throw Failure{kBadInput, sessionPath + ":" + e.what()};
    }
    msf::SessionFile sf = OpenSessionFile(path, msf::Access::ReadWrite);
    try {
        sf.Append(session);
    } catch (const msf::Error& e) {
        throw Failure{kFailed, path + ": " + e.what()};
    }
    // The new session is the last one: with 4 sessions it has index 3 and is printed as session 4.
    const msf::Session& s = sf.session(sf.SessionCount() - 1);
    std::cout << "added session " << sf.SessionCount() << " to " << path << ": blocks " << s.startBlock << ".."
              << s.endBlock << ", " << Usage(sf.header()) << "\n";
    return kOk;
}

}  // namespace msftool
