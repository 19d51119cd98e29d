/*
 * Makes up sessions whose properties and end blocks follow from fixed tables and the session's
 * index, so equal arguments give equal sessions on each run. A session is a flat list of
 * properties, each under an id and an index: the index is 0 for facts about the whole session, a
 * phase number for phase facts, and a running count for period durations and statistics.
 * WriteSessionFile appends finished sessions in vector order to an image in memory and then copies
 * its bytes to disk, so end blocks must rise through the vector.
 */
#include "tests/bench/BenchSessions.h"

#include "sessionstore/msf/MemoryBlockFile.h"
#include "store/ISessionMgr.h"
#include "tests/bench/BenchSupport.h"

#include <iterator>

namespace bench {
namespace {
using msf::Property;
constexpr std::uint32_t kBlocksPerSession = 4;  // the record and a little data
constexpr double kCreated = 46000.0;            // 2025 Dec 9, as an OLE automation date

// Properties shared by the card's sessions and the ten-phase one. Starts lie six hours apart and
// durations run from 600 to 3599 seconds: session 5 starts at 46001.25 and lasts 605 seconds.
std::vector<Property> Heading(int i, bool bOwnDevice, int channelMask) {
    return {Property::Int(msf::PROP_DEVICE_TYPE, 0, bOwnDevice ? DEVICE_TYPE_ORVEXA : 6),
            Property::Text(msf::PROP_DEVICE_SERIAL, 0, bOwnDevice ? "OX-00123" : "CB0456"),
            Property::Date(msf::PROP_START_DATE, 0, kCreated + i / 4.0),
            Property::Real(msf::PROP_DURATION, 0, static_cast<float>(600 + i % 3000)),
            Property::Int(msf::PROP_CHANNEL_MASK, 0, channelMask),
            Property::Int(SMP_CLIENT_ID, 0, i % 40),
            Property::Text(SMP_CLIENT_INITIALS, 0, "JD"),
            Property::Int(SMP_SESSION_TYPE, 0, 2)};
}

// The index must not be negative. Sessions 9, 19, 29 and so on come from another device; these
// indexes are odd, so such a session has three phases, never the zero that each fourth index gets.
msf::NewSession CardSession(int i) {
    msf::NewSession s;
    s.properties = Heading(i, i % 10 != 9, 3);
    s.properties.insert(s.properties.end(), {Property::Int(SMP_PHASE_COUNT, 0, i % 4 == 0 ? 0 : 3),
                                             Property::Int(SMP_OPEN_SESSION_GRAPH, 0, i % 5),
                                             Property::Text(SMP_SCRIPT_NAME, 0, "Pelvic floor - strength")});
    // Counted from the index itself, so the sessions must be appended from 0 without a gap:
    // session 0 ends 4 blocks after the first session block, session 1 ends 8 after it.
    s.endBlock = msf::kFirstSessionBlock + kBlocksPerSession * static_cast<std::uint32_t>(i + 1);
    return s;
}

// An archive's session: the demo card's scripts and open sessions with made-up figures.
msf::NewSession ArchiveSession(int i) {
    // The two tables are read with the same remainder, i % 5, so their rows belong together:
    // session 2 gets the full program and its five phases. A row added to one needs its partner in
    // the other.
    static const char* const kScripts[] = {"Pelvic floor - strength", "Endurance 10/10", "Pelvic floor - full program",
                                           "Relaxation down-training", "Fast flicks 1/2"};
    static const std::vector<int> kPhaseKinds[] = {{1, 3, 2, 5}, {1, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 3, 5}, {1, 2, 3, 5}};
    // An index with i % 20 == 19 also has i % 5 == 4, so another device's session here is an open
    // one, without script or phases.
    const bool bOwnDevice = i % 20 != 19;
    // 7 and 300 share no factor, so any 300 sessions in a row have 300 different clients, and a
    // client returns after exactly 300 sessions.
    const int client = i * 7 % 300;
    const int channels = i % 3 == 0 ? 2 : 1;
    msf::NewSession s;
    // Client 27 becomes BB and client 299 becomes NL. Initials repeat after 676 clients, more than
    // the 300 there are.
    const char initials[] = {static_cast<char>('A' + client % 26), static_cast<char>('A' + client / 26 % 26), '\0'};
    s.properties = {Property::Int(msf::PROP_DEVICE_TYPE, 0, bOwnDevice ? DEVICE_TYPE_ORVEXA : 6),
                    Property::Text(msf::PROP_DEVICE_SERIAL, 0, bOwnDevice ? "OX-00123" : "CB-004512"),
                    Property::Date(msf::PROP_START_DATE, 0, kCreated + i / 6.0),
                    Property::Real(msf::PROP_DURATION, 0, static_cast<float>(250 + i % 400)),
                    Property::Int(msf::PROP_CHANNEL_MASK, 0, channels == 2 ? 3 : 1),
                    Property::Int(SMP_CLIENT_ID, 0, 1000 + client),
                    Property::Text(SMP_CLIENT_INITIALS, 0, initials),
                    Property::Int(SMP_SESSION_TYPE, 0, 2)};
    // Counts statistics records over the whole session, not per phase. The four statistics of one
    // record share its index, so the count moves on only after all four are added.
    std::uint32_t records = 0;
    auto addRecord = [&](float base) {
        s.properties.insert(s.properties.end(), {Property::Real(SMP_STAT_MIN, records, base * 0.1f),
                                                 Property::Real(SMP_STAT_MAX, records, base * 2.1f),
                                                 Property::Real(SMP_STAT_MEAN, records, base),
                                                 Property::Real(SMP_STAT_SDEV, records, base * 0.3f)});
        ++records;
    };
    const float level = 5.0f + static_cast<float>(i % 37);
    // An open session has one record per channel and ends here, before any phase or script
    // property. Session 9 has two channels and a level of 14, so its records have means of 14 and
    // 15.
    if (i % 5 == 4) {
        s.properties.insert(s.properties.end(), {Property::Int(SMP_PHASE_COUNT, 0, 0),
                                                 Property::Int(SMP_OPEN_SESSION_GRAPH, 0, 1 + i % 3)});
        for (int ch = 0; ch < channels; ++ch)
            addRecord(level + static_cast<float>(ch));
        return s;
    }
    const std::vector<int>& kinds = kPhaseKinds[i % std::size(kPhaseKinds)];
    s.properties.push_back(Property::Int(SMP_PHASE_COUNT, 0, static_cast<int>(kinds.size())));
    s.properties.push_back(Property::Text(SMP_SCRIPT_NAME, 0, kScripts[i % std::size(kScripts)]));
    // Runs on across phases, as records does: in session 0, with kinds 1, 3, 2, 5, the work/rest
    // phase takes durations 1 and 2, and the next phase takes 3.
    std::uint32_t durations = 0;
    for (std::uint32_t p = 0; p < kinds.size(); ++p) {
        const bool bWorkRest = kinds[p] == 3;
        s.properties.push_back(Property::Int(SMP_PHASE_KIND, p, kinds[p]));
        if (kinds[p] == 2 || bWorkRest)
            s.properties.push_back(Property::Int(SMP_PHASE_SETS, p, 10));
        for (int period = 0; period < (bWorkRest ? 2 : 1); ++period)
            s.properties.push_back(Property::Int(SMP_PERIOD_DURATION, durations++, 10000));
        const bool bBaseline = kinds[p] == 1 || kinds[p] == 5;
        // Records go by phase, then channel, and a work/rest phase adds two for one channel before
        // the next channel starts. Session 12, five phases on two channels, therefore has (1 + 1 +
        // 2 + 1 + 1) * 2 = 12 records.
        for (int ch = 0; ch < channels; ++ch) {
            addRecord(bBaseline ? 2.0f : level * (1.0f + 0.1f * static_cast<float>(p)));
            if (bWorkRest)
                addRecord(3.0f + static_cast<float>(ch) + 0.1f * static_cast<float>(i % 11));
        }
    }
    return s;
}
}  // namespace

std::vector<msf::NewSession> ArchiveSessions(int first, int count) {
    // The largest record (five phases on both channels) takes four blocks; one more of data.
    constexpr std::uint32_t kArchiveBlocksPerSession = 5;
    std::vector<msf::NewSession> sessions;
    for (int i = 0; i < count; ++i) {
        sessions.push_back(ArchiveSession(first + i));
        // Set here because ArchiveSession leaves the end open. It counts from the place in this
        // batch, not from first, so a batch starting at session 100 still fills a file from its
        // first session block.
        sessions.back().endBlock = msf::kFirstSessionBlock + kArchiveBlocksPerSession * static_cast<std::uint32_t>(i + 1);
    }
    return sessions;
}

std::vector<msf::NewSession> CardSessions(int count) {
    std::vector<msf::NewSession> sessions;
    for (int i = 0; i < count; ++i)
        sessions.push_back(CardSession(i));
    return sessions;
}

// Gives fixed content: three of the ten phases are work/rest, which makes 13 period durations and,
// on two channels, 26 statistics records.
msf::NewSession TenPhaseSession() {
    // Pre-baseline, fast flicks, work/rest, endurance, ..., post-baseline.
    constexpr int kKinds[] = {1, 2, 3, 4, 3, 2, 4, 3, 2, 5};
    constexpr int kChannels = 2;
    msf::NewSession s;
    s.properties = Heading(0, true, 3);
    s.properties.push_back(Property::Int(SMP_PHASE_COUNT, 0, static_cast<int>(std::size(kKinds))));
    std::uint32_t durations = 0, records = 0;
    for (std::uint32_t i = 0; i < std::size(kKinds); ++i) {
        const bool bWorkRest = kKinds[i] == 3;
        s.properties.push_back(Property::Int(SMP_PHASE_KIND, i, kKinds[i]));
        if (kKinds[i] == 2 || bWorkRest)
            s.properties.push_back(Property::Int(SMP_PHASE_SETS, i, 5 + static_cast<int>(i)));
        // The counter moves on with each period and carries over to the next phase. Durations grow
        // from 10000 by 2500 a period, up to 40000 for the thirteenth, so each is different.
        for (int period = 0; period < (bWorkRest ? 2 : 1); ++period, ++durations)
            s.properties.push_back(Property::Int(SMP_PERIOD_DURATION, durations, 10000 + 2500 * static_cast<int>(durations)));
        records += (bWorkRest ? 2 : 1) * kChannels;
    }
    // The phase loop only counted the records; they are filled here in one run of indexes. The
    // base rises from 1.5 to 182.75, so no two records have the same mean.
    for (std::uint32_t j = 0; j < records; ++j) {
        const float base = 1.5f + static_cast<float>(j) * 7.25f;
        s.properties.insert(s.properties.end(), {Property::Real(SMP_STAT_MIN, j, base),
                                                 Property::Real(SMP_STAT_MAX, j, base * 3.1f),
                                                 Property::Real(SMP_STAT_MEAN, j, base * 1.9f),
                                                 Property::Real(SMP_STAT_SDEV, j, base * 0.4f)});
    }
    s.properties.push_back(Property::Text(SMP_SCRIPT_NAME, 0, "Pelvic floor - full programme"));
    s.endBlock = msf::kFirstSessionBlock + 64;  // the record and its data, first in its file
    return s;
}

// Only the count is changed: the kinds, durations and statistics of the ten phases stay as they
// were.
msf::NewSession DamagedPhaseCountSession() {
    msf::NewSession s = TenPhaseSession();
    for (Property& p : s.properties) {
        if (p.id == SMP_PHASE_COUNT)
            p.intValue = 1000000;
    }
    // Moves the end past the undamaged session's 64 blocks, so the two can be appended to one file
    // in that order.
    s.endBlock += 64;
    return s;
}

void WriteSessionFile(const std::string& path, const std::vector<msf::NewSession>& sessions) {
    auto image = std::make_unique<msf::MemoryBlockFile>();
    // Kept because the image is moved into the SessionFile below, while its bytes are still needed
    // for the copy. The pointer is good only as long as file lives.
    msf::MemoryBlockFile* raw = image.get();
    // Every session here says where it ends: the last one's end and a little room.
    const std::uint32_t capacity = (sessions.empty() ? msf::kFirstSessionBlock : sessions.back().endBlock) + 64;
    msf::SessionFile::Create(*image, capacity, kCreated);
    msf::SessionFile file = msf::SessionFile::Open(std::move(image));
    for (const msf::NewSession& s : sessions)
        file.Append(s);
    // The path must be free before the CreateNew open. The old file is gone from here on, even if
    // the write then fails.
    bench::RemoveWorkFile(path);
    std::string error;
    auto out = msf::OpenBlockFile(path, msf::Access::CreateNew, &error);
    if (!out || !out->Write(0, raw->bytes.data(), raw->bytes.size()))
        throw msf::Error("cannot write " + path + ": " + error);
}

}  // namespace bench
