// msftool: makes, fills, lists, checks, archives, salvages and reports session files from the command line, for
// whoever prepares and tests cards. Exit codes: 0 done, 1 a damaged or unreadable file
// or a failed operation, 2 a usage error, 3 a card or session description that is not
// valid JSON or names wrong fields or values.
#include "tools/msftool/CommandLine.h"
#include "tools/msftool/Commands.h"

#include <exception>
#include <iostream>
#include <string_view>

#ifdef _WIN32
#include "sessionstore/msf/Utf16.h"

#include <windows.h>
#include <shellapi.h>
#endif

namespace {

using namespace msftool;

Arguments ArgumentsOf(int argc, char** argv) {
#ifdef _WIN32
    // The narrow argv is in the ANSI code page; msf takes UTF-8 paths.
    (void)argc;
    (void)argv;
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    Arguments args;
    for (int i = 1; wide && i < count; ++i)
        args.push_back(msf::Utf8FromWide(wide[i]));
    ::LocalFree(wide);
    return args;
#else
    return Arguments(argv + 1, argv + argc);
#endif
}

struct Command {
    std::string_view name;
    int (*run)(const Arguments&);
};

const Command kCommands[] = {
    {"--help", Help}, {"-h", Help},   {"help", Help},     {"create", Create}, {"build", Build},
    {"add", Add},     {"list", List}, {"show", Show},     {"verify", Verify}, {"archive", Archive},
    {"salvage", Salvage}, {"report", Report}, {"summary", Summary}, {"phases", Phases},
};

int Run(const Arguments& args) {
    if (args.empty())
        throw UsageError{"no command given"};
    for (const Command& c : kCommands)
        if (c.name == args[0])
            return c.run(args);
    throw UsageError{"unknown command \"" + args[0] + "\""};
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    ::SetConsoleOutputCP(CP_UTF8);
#endif
    try {
        return Run(ArgumentsOf(argc, argv));
    } catch (const UsageError& e) {
        std::cerr << "msftool: " << e.message << "\nTry 'msftool --help'.\n";
        return kUsage;
    } catch (const Failure& f) {
        std::cerr << "msftool: " << f.message << "\n";
        return f.code;
    } catch (const std::exception& e) {
        std::cerr << "msftool: " << e.what() << "\n";
        return kFailed;
    }
}
