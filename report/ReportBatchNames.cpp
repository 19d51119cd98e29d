#include "report/ReportBatchNames.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Whether the typed name's first kept bytes end between two characters: they and the rest
// read as the whole does. A cut inside a character leaves bytes that read otherwise: as the
// code page's default character, as another character, or as nothing.
bool EndsBetweenCharacters(std::string_view typed, std::size_t kept, const std::u16string& whole, AnsiToUtf16 readAnsi) {
    return readAnsi(typed.substr(0, kept)) + readAnsi(typed.substr(kept)) == whole;
}

// The file name of the typed name, the suffix after it, with as much of the typed name as
// fits in the rules' room; read is the name as the file functions read it.
std::string FittedName(const std::string& typed, const std::string& suffix, const BatchNameRules& rules,
                       std::u16string& read) {
    const std::u16string whole = rules.readAnsi(typed);
    std::size_t kept = typed.size();
    for (;;) {
        std::string name = SafeReportFileName(typed.substr(0, kept) + suffix, rules.extension, rules.readAnsi);
        read = rules.readAnsi(name);
        if (read.size() <= rules.room || kept == 0)
            return name;
        // A code page takes a byte at least for each UTF-16 unit it reads: at least as many
        // bytes as the name has units too many go, and no longer cut that fits is passed over.
        kept -= std::min(kept, read.size() - rules.room);
        while (kept > 0 && !EndsBetweenCharacters(typed, kept, whole, rules.readAnsi))
            --kept;
    }
}

// What the n-th name typed alike takes after it: nothing for the first, then "_2", "_3"...
std::string NumberSuffix(int n) {
    std::string suffix;
    if (n > 1)
        suffix.append(1, '_').append(std::to_string(n));
    return suffix;
}

}  // namespace

std::size_t FileNameRoom(std::size_t folderUnits) {
    constexpr std::size_t kLongestPath = 260 - 1;  // MAX_PATH, less the terminating null
    return folderUnits < kLongestPath ? kLongestPath - folderUnits : 0;
}

std::vector<std::string> BatchReportNames(const std::vector<std::string>& typed, const BatchNameRules& rules) {
    const auto before = [order = rules.order](const std::u16string& a, const std::u16string& b) { return order(a, b) < 0; };
    std::set<std::u16string, decltype(before)> taken(before);
    // The number each typed name tries next: those below it are taken, and stay taken, so a
    // name typed many times (a client's session of the same number in many archive files)
    // does not try them all again.
    std::map<std::string, int> next;
    std::vector<std::string> names;
    names.reserve(typed.size());
    for (const std::string& t : typed) {
        int& n = next.try_emplace(t, 1).first->second;
        std::u16string read;
        std::string name;
        do {
            name = FittedName(t, NumberSuffix(n), rules, read);
            ++n;
        } while (!taken.insert(std::move(read)).second);
        names.push_back(std::move(name));
    }
    return names;
}
