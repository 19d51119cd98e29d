#include "ArchiveName.h"

#include <algorithm>
#include <cstdio>

namespace msf {
namespace {

constexpr char kArchiveExtension[] = ".msf";
constexpr char kTemporaryExtension[] = ".partial";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool EndsWith(const std::string& name, const std::string& end) {
    return name.size() > end.size() && SameName(name.substr(name.size() - end.size()), end);
}

}  // namespace

bool IsArchiveFileName(const std::string& name) { return EndsWith(name, kArchiveExtension); }

std::string TemporaryNameFor(const std::string& name) { return name + kTemporaryExtension; }

bool IsTemporaryName(const std::string& name) {
    return EndsWith(name, std::string(kArchiveExtension) + kTemporaryExtension);
}

std::string FreeArchiveName(const LocalTime& run, const std::vector<std::string>& taken) {
    const auto isTaken = [&taken](const std::string& name) {
        return std::any_of(taken.begin(), taken.end(), [&name](const std::string& other) {
            return SameName(other, name) || SameName(other, TemporaryNameFor(name));
        });
    };
    char stem[80];
    std::snprintf(stem, sizeof stem, "%04d-%02d-%02d %02d-%02d-%02d", run.year, run.month, run.day, run.hour,
                  run.minute, run.second);
    std::string name = std::string(stem) + kArchiveExtension;
    for (int copy = 2; isTaken(name); ++copy)
        name = std::string(stem) + " (" + std::to_string(copy) + ")" + kArchiveExtension;
    return name;
}

}  // namespace msf
