// What msftool's commands share of the command line: exit codes, the two ways a command
// fails, and the reading of its arguments and --capacity-blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace msftool {

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2, kBadInput = 3 };

// The arguments after "msftool", UTF-8, the command's name first.
using Arguments = std::vector<std::string>;

// A usage error; its message goes before the hint to --help.
struct UsageError {
    std::string message;
};

// A failed operation, with its exit code and message.
struct Failure {
    int code;
    std::string message;
};

// The command line after the command: positional arguments and --capacity-blocks.
struct CommandLine {
    std::vector<std::string> positional;
    std::optional<std::uint32_t> capacityBlocks;
};

// Throws UsageError for an unknown option, or --capacity-blocks where it is not allowed.
CommandLine ParseCommandLine(const Arguments& args, bool capacityAllowed);
// Throws UsageError, showing form, unless there are n positional arguments.
void ExpectArguments(const CommandLine& cl, std::size_t n, const char* form);
// Throws UsageError, naming what, for anything but a whole number that fits 32 bits.
std::uint32_t ParseUInt32(const std::string& text, const std::string& what);

}  // namespace msftool
