/*
 * Builds session files in memory by running the real SessionFile code on them, and turns an open
 * file into text for comparison. Each image grows out of a simpler one: an empty file is created,
 * two sessions are appended to it, and that result is emptied. Opening an image for reading works
 * on a copy, so a test can go on using its bytes.
 */
#include "tests/sessionstore/SessionImages.h"

#include "sessionstore/msf/MemoryBlockFile.h"

#include <sstream>

using namespace msf;

// No end block is set, so Append derives it from the duration. Serials keep a single digit for n
// from 0 to 9.
NewSession MakeSession(int n) {
    NewSession s;
    s.properties = {Property::Int(PROP_DEVICE_TYPE, 0, 7),
                    Property::Text(PROP_DEVICE_SERIAL, 0, "OX-" + std::to_string(n)),
                    Property::Date(PROP_START_DATE, 0, 39178.5 + n),
                    Property::Real(PROP_DURATION, 0, 10.0f * static_cast<float>(n)),
                    Property::Int(4131, 0, 3),
                    Property::Real(4135, 2, 1.25f),
                    Property::Text(4154, 0, "Pelvic floor \xC3\xA9")};
    return s;
}

std::vector<unsigned char> EmptyImage() {
    MemoryBlockFile file;
    SessionFile::Create(file, kCapacity, kCreatedDate);
    return file.bytes;
}

namespace {
template <class Change>
std::vector<unsigned char> Changed(std::vector<unsigned char> bytes, Change&& change) {
    // The file is given the vector itself, so that what change commits is in the bytes returned.
    auto file = std::make_unique<MemoryBlockFile>(bytes);
    SessionFile sf = SessionFile::Open(std::move(file));
    change(sf);
    return bytes;
}
}  // namespace

std::vector<unsigned char> TwoSessionImage() {
    return Changed(EmptyImage(), [](SessionFile& sf) {
        sf.Append(MakeSession(1));
        sf.Append(MakeSession(2));
    });
}

std::vector<unsigned char> EmptiedImage() {
    return Changed(TwoSessionImage(), [](SessionFile& sf) { sf.Empty(); });
}

SessionFile OpenImage(const std::vector<unsigned char>& bytes) {
    return SessionFile::Open(std::make_unique<MemoryBlockFile>(std::vector<unsigned char>(bytes)));
}

// Generations are left out, so files that differ only there compare equal. Numbers print with the
// stream's six significant digits, just enough for a date such as 39179.5.
std::string Content(const SessionFile& file) {
    std::ostringstream text;
    text << "capacity " << file.header().capacityBlocks << ":";
    for (std::size_t i = 0; i < file.SessionCount(); ++i) {
        const Session& s = file.session(i);
        text << " [" << s.startBlock << ".." << s.endBlock;
        for (const Property& p : s.properties) {
            text << " " << p.id << "/" << p.index << "=";
            switch (p.type) {
            case ValueType::Int: text << p.intValue; break;
            case ValueType::Real: text << p.realValue; break;
            case ValueType::Date: text << p.dateValue; break;
            case ValueType::Text: text << "'" << p.text << "'"; break;
            }
        }
        text << "]";
    }
    return text.str();
}

// Nothing stands for a refused image, which keeps it apart from an empty one that opens as
// "capacity 4000:".
std::optional<std::string> ContentOf(const std::vector<unsigned char>& bytes) {
    try {
        return Content(OpenImage(bytes));
    } catch (const Error&) {
        return std::nullopt;
    }
}
