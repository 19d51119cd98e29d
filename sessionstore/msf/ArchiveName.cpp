/*
 * Builds and recognises the names in an archive folder by text alone, without touching the disk.
 * Archive names, temporaries and their writers are all told apart by parsing from the end of the
 * name, and ArchiveNameOf is the one parser of temporaries. The name builders rely on the same
 * grammar, so a change to how a temporary is composed must be matched in its parsing. Comparisons
 * ignore ASCII case throughout.
 */
#include "sessionstore/msf/ArchiveName.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace msf {
namespace {

constexpr char kArchiveExtension[] = ".msf";
constexpr char kTemporaryExtension[] = ".partial";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWith(const std::string& name, const std::string& end) {
    // The strict > means that a bare ".msf" is no archive name: something must precede the ending.
    return name.size() > end.size() && SameFileName(name.substr(name.size() - end.size()), end);
}

bool IsNamePart(char c) { return (c >= '0' && c <= '9') || (Lower(c) >= 'a' && Lower(c) <= 'z') || c == '-' || c == '_'; }

// A writer as WriterName gives it, its computer's name and "-" and a process id; letters,
// digits, '-' and '_' only.
bool IsWriterPart(const std::string& part) {
    // The last dash is the split, as a computer name may hold dashes itself: "FRONT-DESK-4242"
    // gives the digits "4242".
    const std::size_t dash = part.find_last_of('-');
    return dash != std::string::npos && dash + 1 < part.size() && std::all_of(part.begin(), part.end(), IsNamePart) &&
           std::all_of(part.begin() + static_cast<std::ptrdiff_t>(dash) + 1, part.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The archive file that a temporary of this name is written for: "X.msf" of
// "X.msf.FRONT-DESK-4242.partial" and of "X.msf.partial"; empty for any other name.
std::string ArchiveNameOf(const std::string& temporary) {
    if (!EndsWith(temporary, kTemporaryExtension))
        return {};
    std::string stem = temporary.substr(0, temporary.size() - std::strlen(kTemporaryExtension));
    if (IsArchiveFileName(stem))
        return stem;
    // A writer part holds no dot, so the last dot of "X.msf.FRONT-DESK-4242" is the one before the
    // writer.
    const std::size_t dot = stem.find_last_of('.');
    if (dot == std::string::npos || !IsWriterPart(stem.substr(dot + 1)))
        return {};
    stem.resize(dot);
    return IsArchiveFileName(stem) ? stem : std::string();
}

}  // namespace

bool SameFileName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsRunFileName(const std::string& name) {
    // "YYYY-MM-DD HH-MM-SS": digits but for the separators at 4, 7, 10, 13 and 16.
    constexpr char kPattern[] = "0000-00-00 00-00-00";
    // The length check keeps name[i] below within bounds; "2026-12-18.msf", 14 characters, stops
    // here.
    if (!IsArchiveFileName(name) || name.size() < sizeof kPattern - 1)
        return false;
    for (std::size_t i = 0; i + 1 < sizeof kPattern; ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        // Only the shape counts, not the ranges: month 99 passes.
        if (kPattern[i] == '0' ? !digit : name[i] != kPattern[i])
            return false;
    }
    return true;
}

bool IsArchiveFileName(const std::string& name) { return EndsWith(name, kArchiveExtension); }

std::string SafeNamePart(const std::string& text) {
    std::string part;
    for (const char c : text) {
        // A character beyond ASCII is its UTF-8 lead byte and the bytes that continue it.
        const bool continues = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        // Dropping continuation bytes makes a two-byte "é" one '_', not two.
        if (!continues)
            part += IsNamePart(c) ? c : '_';
    }
    return part;
}

std::string TemporaryNameFor(const std::string& name, const std::string& writer) {
    return name + "." + SafeNamePart(writer) + kTemporaryExtension;
}

bool IsTemporaryName(const std::string& name) { return !ArchiveNameOf(name).empty(); }

std::string TemporaryWriter(const std::string& name) {
    const std::string archive = ArchiveNameOf(name);
    // "X.msf.partial" has no writer: 5 + 1 + 8 = 14 is not below its 13 characters. The check also
    // keeps the unsigned subtraction below from wrapping.
    if (archive.empty() || archive.size() + 1 + std::strlen(kTemporaryExtension) >= name.size())
        return {};
    return name.substr(archive.size() + 1, name.size() - archive.size() - 1 - std::strlen(kTemporaryExtension));
}

bool IsNameTaken(const std::string& name, const std::vector<std::string>& taken) {
    return std::any_of(taken.begin(), taken.end(), [&name](const std::string& other) {
        // A temporary reserves the name it will be renamed to.
        return SameFileName(other, name) || SameFileName(ArchiveNameOf(other), name);
    });
}

std::string NumberedName(const std::string& name, int copy) {
    if (copy < 2)
        return name;
    // The number goes before the extension: "Flash.msf" is cut at 9 - 4 = 5, giving "Flash
    // (2).msf".
    const std::size_t stem = name.size() - (IsArchiveFileName(name) ? std::strlen(kArchiveExtension) : 0);
    return name.substr(0, stem) + " (" + std::to_string(copy) + ")" + name.substr(stem);
}

std::string FreeFileName(const std::string& name, const std::vector<std::string>& taken) {
    std::string next = name;
    // Numbering starts from name each time, not from next, which would pile up as "X (2) (3).msf".
    for (int copy = 2; IsNameTaken(next, taken); ++copy)
        next = NumberedName(name, copy);
    return next;
}

std::string FreeArchiveName(const LocalTime& run, const std::string& computer, const std::vector<std::string>& taken) {
    char when[80];
    // Zero padding gives the fixed positions that IsRunFileName checks.
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d-%02d-%02d", run.year, run.month, run.day, run.hour,
                  run.minute, run.second);
    const std::string part = SafeNamePart(computer);
    return FreeFileName(when + (part.empty() ? "" : " " + part) + kArchiveExtension, taken);
}

}  // namespace msf
