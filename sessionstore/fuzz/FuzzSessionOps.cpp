// libFuzzer harness of creating, appending and emptying: the input is a little program
// (see Program below) run on a file in memory. Whatever it asks, every call either does
// what it says or refuses with an Error and changes nothing, and the file opens again
// after each step with exactly the sessions it was given, values bit for bit.
#include "sessionstore/msf/MemoryBlockFile.h"
#include "sessionstore/msf/SessionFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kMaxCapacity = 600;       // blocks: the largest record and more, small enough to be quick
constexpr std::uint32_t kMaxTextBytes = 0x20000;  // a text may fill the largest record and more
constexpr int kMaxSteps = 64;                      // each one opens the whole file again

// The fuzzer's bytes, read from the front, little-endian; past their end every read is 0.
class Program {
public:
    Program(const std::uint8_t* data, std::size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}
    bool done() const { return m_rest.empty(); }
    std::uint64_t Number(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= std::uint64_t{Byte()} << (8 * i);
        return v;
    }
    std::uint8_t Byte() {
        if (m_rest.empty())
            return 0;
        const auto b = static_cast<std::uint8_t>(m_rest[0]);
        m_rest.remove_prefix(1);
        return b;
    }
    std::string_view Bytes(std::size_t n) {
        const std::string_view taken = m_rest.substr(0, n);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

private:
    std::string_view m_rest;
};

template <class T, class U>
T Bits(const U& u) {
    static_assert(sizeof(T) == sizeof(U));
    T t;
    std::memcpy(&t, &u, sizeof t);
    return t;
}

bool SameValue(const msf::Property& a, const msf::Property& b) {
    if (a.id != b.id || a.index != b.index || a.type != b.type)
        return false;
    switch (a.type) {
    case msf::ValueType::Int: return a.intValue == b.intValue;
    case msf::ValueType::Real: return Bits<std::uint32_t>(a.realValue) == Bits<std::uint32_t>(b.realValue);
    case msf::ValueType::Date: return Bits<std::uint64_t>(a.dateValue) == Bits<std::uint64_t>(b.dateValue);
    case msf::ValueType::Text: return a.text == b.text;
    }
    return false;
}

// A session as it was appended: where it lies and its properties in file order.
struct Expected {
    std::uint32_t startBlock, endBlock;
    std::vector<msf::Property> properties;
};

void Check(bool ok) {
    if (!ok)
        __builtin_trap();
}

// The file, opened anew from its bytes (opening never writes), holds exactly what was committed.
void CheckReopens(std::vector<unsigned char>& image, const msf::FileHeader& created,
                  const std::vector<Expected>& sessions) {
    const msf::SessionFile sf = msf::SessionFile::Open(std::make_unique<msf::MemoryBlockFile>(image));
    const msf::FileHeader& h = sf.header();
    Check(h.capacityBlocks == created.capacityBlocks);
    Check(Bits<std::uint64_t>(h.createdDate) == Bits<std::uint64_t>(created.createdDate));
    Check(sf.SessionCount() == sessions.size() && h.sessionCount == sessions.size());
    Check(h.endBlock == (sessions.empty() ? msf::kFirstSessionBlock : sessions.back().endBlock));
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const msf::Session& s = sf.session(i);
        Check(s.startBlock == sessions[i].startBlock && s.endBlock == sessions[i].endBlock);
        Check(s.properties.size() == sessions[i].properties.size());
        for (std::size_t k = 0; k < s.properties.size(); ++k) {
            Check(SameValue(s.properties[k], sessions[i].properties[k]));
            Check(s.Find(s.properties[k].id, s.properties[k].index) == &s.properties[k]);
        }
    }
}

// append: property count, how the end is given (0: from the duration, 1: a few blocks
// after the start, 2: at the file's last blocks or one past them, 3: any block) and that
// number, then each property: id (2 bytes), index, type (0 int, 1 real, 2 text, 3 date)
// and its value (4 bytes, 8 for a date; a text: its length in 4 bytes, then its bytes).
msf::NewSession ReadSession(Program& program, std::uint32_t start, std::uint32_t capacity) {
    msf::NewSession session;
    const std::uint8_t count = program.Byte();
    const std::uint8_t endForm = program.Byte() % 4;
    const auto end = static_cast<std::uint32_t>(program.Number(4));
    const std::uint32_t ends[] = {0, start + end % 512, capacity + 1 - end % 4, end};
    session.endBlock = ends[endForm];
    const auto word = [&] { return static_cast<std::uint32_t>(program.Number(4)); };
    for (std::uint8_t k = 0; k < count; ++k) {
        const auto id = static_cast<std::uint32_t>(program.Number(2));
        const std::uint32_t index = program.Byte();
        std::vector<msf::Property>& props = session.properties;
        switch (program.Byte() % 4) {
        case 0: props.push_back(msf::Property::Int(id, index, Bits<std::int32_t>(word()))); break;
        case 1: props.push_back(msf::Property::Real(id, index, Bits<float>(word()))); break;
        case 2: props.push_back(msf::Property::Text(id, index, std::string(program.Bytes(word() % kMaxTextBytes)))); break;
        default: props.push_back(msf::Property::Date(id, index, Bits<double>(program.Number(8)))); break;
        }
    }
    return session;
}

std::uint64_t RecordBytes(const msf::NewSession& session) {
    std::uint64_t bytes = 32;
    for (const msf::Property& p : session.properties) {
        const std::uint64_t value = p.type == msf::ValueType::Text ? p.text.size() : p.type == msf::ValueType::Date ? 8 : 4;
        bytes += 16 + (value + 3) / 4 * 4;
    }
    return bytes;
}

bool RepeatsAProperty(const msf::NewSession& session) {
    std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
    for (const msf::Property& p : session.properties)
        if (!seen.insert({p.id, p.index}).second)
            return true;
    return false;
}

}  // namespace

// The program: capacity in blocks (2 bytes, of which up to kMaxCapacity), the creation
// date's bits (8 bytes), then up to kMaxSteps steps: 0 append, 1 empty, 2 open again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Program program(data, size);
    msf::FileHeader created;
    created.capacityBlocks = static_cast<std::uint32_t>(program.Number(2) % (kMaxCapacity + 1));
    created.createdDate = Bits<double>(program.Number(8));
    std::vector<unsigned char> image;
    {
        msf::MemoryBlockFile file(image);
        try {
            msf::SessionFile::Create(file, created.capacityBlocks, created.createdDate);
            Check(created.capacityBlocks > msf::kFirstSessionBlock);
        } catch (const msf::Error&) {
            Check(created.capacityBlocks <= msf::kFirstSessionBlock && image.empty());
            return 0;
        }
    }
    std::vector<Expected> sessions;
    std::optional<msf::SessionFile> sf;
    sf.emplace(msf::SessionFile::Open(std::make_unique<msf::MemoryBlockFile>(image)));
    for (int step = 0; step < kMaxSteps && !program.done(); ++step) {
        switch (program.Byte() % 3) {
        case 0: {
            const std::uint32_t start = sf->header().endBlock;
            const msf::NewSession session = ReadSession(program, start, created.capacityBlocks);
            const std::uint64_t recordBlocks = (RecordBytes(session) + msf::kBlockSize - 1) / msf::kBlockSize;
            const bool valid = !RepeatsAProperty(session) && recordBlocks <= 256;
            try {
                sf->Append(session);
            } catch (const msf::Error&) {
                // A session that says where it ends, within the file and past its record, fits.
                Check(!valid || session.endBlock == 0 || session.endBlock < start + recordBlocks ||
                      session.endBlock > created.capacityBlocks);
                break;
            }
            Check(valid);
            Check(session.endBlock == 0 || sf->session(sessions.size()).endBlock == session.endBlock);
            std::vector<msf::Property> sorted = session.properties;
            std::sort(sorted.begin(), sorted.end(), [](const msf::Property& a, const msf::Property& b) {
                return a.id != b.id ? a.id < b.id : a.index < b.index;
            });
            sessions.push_back({start, sf->header().endBlock, std::move(sorted)});
            break;
        }
        case 1:
            sf->Empty();
            sessions.clear();
            break;
        default:
            sf.reset();
            sf.emplace(msf::SessionFile::Open(std::make_unique<msf::MemoryBlockFile>(image)));
        }
        CheckReopens(image, created, sessions);
    }
    return 0;
}
