/*
 * Sorts a command's arguments into positional ones and the capacity option, throwing UsageError at
 * the first fault. ParseCommandLine does not count positionals; ExpectArguments does that
 * afterwards.
 */
#include "tools/msftool/CommandLine.h"

#include <charconv>
#include <system_error>

namespace msftool {

std::uint32_t ParseUInt32(const std::string& text, const std::string& what) {
    std::uint32_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars takes no sign or leading space here, and stops after 12 in "12x", which the r.ptr
    // test catches.
    if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size())
        throw UsageError{what + " must be a whole number from 0 to 4294967295, not \"" + text + "\""};
    return v;
}

CommandLine ParseCommandLine(const Arguments& args, bool capacityAllowed) {
    CommandLine cl;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (capacityAllowed && (a == "--capacity-blocks" || a.rfind("--capacity-blocks=", 0) == 0)) {
            std::string value;
            // The bare name has 17 characters, so a longer argument has "=" at 17 and its value
            // from 18; an empty value is refused by ParseUInt32.
            if (a.size() > 17) {
                value = a.substr(18);
            } else {
                if (i + 1 >= args.size())
                    throw UsageError{"--capacity-blocks needs a number"};
                value = args[++i];
            }
            cl.capacityBlocks = ParseUInt32(value, "--capacity-blocks");
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option " + a + " for " + args[0]};
        } else {
            cl.positional.push_back(a);
        }
    }
    return cl;
}

void ExpectArguments(const CommandLine& cl, std::size_t n, const char* form) {
    if (cl.positional.size() != n)
        throw UsageError{std::string("expected: msftool ") + form};
}

}  // namespace msftool
