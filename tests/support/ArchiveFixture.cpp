/*
 * Builds session files for tests and checks archives made from them byte by byte. A JSON
 * description becomes a card file: each session is appended, then its data area and the unused end
 * of its record are filled with a pattern that depends on place and session. The Expect functions
 * open archive and card twice, once parsed and once as raw bytes, and compare session by session.
 * Other helpers digest a file, list folders, flip a byte to damage a session, and give the fixed
 * time and file name of a run. Failures to read or write throw, while differences are reported as
 * test failures.
 */
#include "tests/support/ArchiveFixture.h"

#include "sessionstore/msf/ArchiveName.h"
#include "sessionstore/msf/Folder.h"
#include "tools/msftool/Card.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

extern const char kDemoCardJson[];  // DemoCard.cpp, made from demo/card.json

namespace {

// Never returns null: a file that cannot be opened throws with the reason given by OpenBlockFile.
std::unique_ptr<msf::BlockFile> OpenFile(const std::string& path, msf::Access access) {
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, access, &reason);
    if (!file)
        throw std::runtime_error("cannot open " + path + ": " + reason);
    return file;
}

msf::SessionFile OpenSessions(const std::string& path, msf::Access access) {
    return msf::SessionFile::Open(OpenFile(path, access));
}

// Reads four bytes, lowest first: 01 02 00 00 gives 513. Only the top byte needs the cast, since
// shifting 0x80 or more by 24 would not fit an int.
std::uint32_t Get32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Scrambles a number without losing any of it: each step can be reversed, so different inputs give
// different results. The same input always gives the same output, which makes the test data
// repeatable.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Gives session index of the file its recorded data, bytes that depend on the place and
// the session, and fills the end of its record's last block past the record's bytes.
void FillSession(msf::SessionFile& sf, std::size_t index) {
    // The session must already have been appended, because its position and its record are read
    // back from the file.
    const msf::Session& s = sf.session(index);
    msf::BlockFile& file = sf.file();
    std::vector<unsigned char> last(msf::kBlockSize);
    const std::uint64_t recordAt = std::uint64_t{s.startBlock} * msf::kBlockSize;
    if (!file.Read(recordAt, last.data(), last.size()))
        throw std::runtime_error("cannot read a record");
    // The record's size in bytes stands at offset 4, so reading the first block is enough, however
    // long the record is.
    const std::uint32_t recordBytes = Get32(last.data() + 4);
    const std::uint64_t slackAt = recordAt + recordBytes;
    const std::uint64_t dataAt = recordAt + std::uint64_t{s.recordBlocks} * msf::kBlockSize;
    // From the record's last used byte to the start of the data. The fill value tells sessions
    // apart, A0 for index 0 and A1 for index 1, so bytes taken from the wrong session show up.
    std::vector<unsigned char> slack(static_cast<std::size_t>(dataAt - slackAt), static_cast<unsigned char>(0xA0 + index));
    if (!slack.empty() && !file.Write(slackAt, slack.data(), slack.size()))
        throw std::runtime_error("cannot write a record's unused bytes");
    const std::uint64_t end = std::uint64_t{s.endBlock} * msf::kBlockSize;
    std::vector<std::uint64_t> words((4u << 20) / sizeof(std::uint64_t));
    for (std::uint64_t at = dataAt; at < end;) {
        // Writes at most 4 MiB at a time; 5 MiB of data goes out as 4 and then 1.
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(words.size() * 8, end - at));
        // Each word depends on its absolute position in the file, not on the chunk it is written
        // in. With the factor 977, no two words of a card agree in this input as long as the
        // session index stays below 977.
        for (std::size_t w = 0; w < n / 8; ++w)
            words[w] = Mix((at / 8 + w) * 977 + index);
        if (!file.Write(at, words.data(), n))
            throw std::runtime_error("cannot write session data");
        at += n;
    }
}

// Gives one comparable line for each property, such as "6[0] int 5". Real numbers and dates are
// shown by their bits, so that even the smallest difference counts and nothing is lost in
// rounding. ExpectSessionCopy builds one of these lines by hand, so the form must stay the same in
// both places.
std::string Describe(const msf::Property& p) {
    std::string value;
    switch (p.type) {
    case msf::ValueType::Int: value = "int " + std::to_string(p.intValue); break;
    case msf::ValueType::Real: {
        std::uint32_t bits;
        std::memcpy(&bits, &p.realValue, sizeof bits);
        value = "real bits " + std::to_string(bits);
        break;
    }
    case msf::ValueType::Date: {
        std::uint64_t bits;
        std::memcpy(&bits, &p.dateValue, sizeof bits);
        value = "date bits " + std::to_string(bits);
        break;
    }
    case msf::ValueType::Text: value = "text " + p.text; break;
    }
    return std::to_string(p.id) + "[" + std::to_string(p.index) + "] " + value;
}

std::vector<std::string> Described(const msf::Session& s) {
    std::vector<std::string> out;
    for (const msf::Property& p : s.properties)
        out.push_back(Describe(p));
    return out;
}

}  // namespace

std::string DemoCardDescription() { return kDemoCardJson; }

// Number 1 gives serial OX-1, start 46024.5 and client 1001, so sessions with different numbers
// differ in all three.
std::string SessionJson(int number, double seconds) {
    return R"({"device_type": 7, "serial": "OX-)" + std::to_string(number) + R"(", "start": )" +
           std::to_string(46023.5 + number) + R"(, "duration_s": )" + std::to_string(seconds) +
           R"(, "client_id": )" + std::to_string(1000 + number) + "}";
}

// The session texts go in as they are and must be JSON objects already; an empty list gives a
// valid card without sessions.
std::string CardJson(std::uint32_t capacityBlocks, const std::vector<std::string>& sessions) {
    std::string text = R"({"capacity_blocks": )" + std::to_string(capacityBlocks) +
                       R"(, "created": "2026-12-01 08:00:00", "sessions": [)";
    for (std::size_t i = 0; i < sessions.size(); ++i)
        text += (i ? ", " : "") + sessions[i];
    return text + "]}";
}

std::size_t BuildCard(const std::string& path, const std::string& description) {
    // Read before the file is created, so a description that fails to parse leaves no file behind.
    const card::Card c = card::ReadCard(description);
    msf::CreateSessionFile(path, c.capacityBlocks.value_or(card::kDefaultCapacityBlocks), c.created.value_or(46000.0));
    msf::SessionFile sf = OpenSessions(path, msf::Access::ReadWrite);
    for (const card::CardSession& s : c.sessions) {
        sf.Append(s.session);
        // The session just appended is the last one, hence the count less one.
        FillSession(sf, sf.SessionCount() - 1);
    }
    return sf.SessionCount();
}

void AddToCard(const std::string& path, const std::vector<std::string>& sessions) {
    msf::SessionFile sf = OpenSessions(path, msf::Access::ReadWrite);
    for (const std::string& json : sessions) {
        sf.Append(card::ReadSession(json));
        // The index goes on from the sessions already on the card, so the new ones get patterns of
        // their own.
        FillSession(sf, sf.SessionCount() - 1);
    }
}

// For comparing a file before and after an operation within one run: std::hash may give other
// values in the next run, so a digest must not be stored.
std::uint64_t ContentDigest(const std::string& path) {
    std::unique_ptr<msf::BlockFile> file = OpenFile(path, msf::Access::Read);
    std::string reason;
    const std::optional<std::uint64_t> known = file->Size(&reason);
    if (!known)
        throw std::runtime_error("cannot read the size of " + path + ": " + reason);
    const std::uint64_t size = *known;
    std::string chunk(4u << 20, '\0');
    // Starting from the size makes the length count too; an empty file gives 0.
    std::uint64_t digest = size;
    for (std::uint64_t at = 0; at < size;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - at));
        if (!file->Read(at, chunk.data(), n))
            throw std::runtime_error("cannot read " + path);
        // The digest so far goes into each step, so the same chunks in another order give another
        // result.
        digest = Mix(digest ^ std::hash<std::string_view>{}(std::string_view(chunk.data(), n)));
        at += n;
    }
    return digest;
}

// A folder that cannot be opened gives an empty list. The names are sorted because the order of a
// directory listing is not fixed; subfolders are listed by name but not entered.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> ArchiveFilesIn(const std::string& folder) {
    std::vector<std::string> names = FilesIn(folder);
    // The length is tested first because size() - 4 would wrap around for a shorter name and
    // substr would throw. The case of the letters counts: a.MSF is left out.
    std::erase_if(names, [](const std::string& n) { return n.size() < 4 || n.substr(n.size() - 4) != ".msf"; });
    return names;
}

bool IsReadOnly(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    // The failure value has every bit set and would pass for read-only without the first test; a
    // missing file gives false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
#else
    struct stat st{};
    // Read-only means that nobody may write: mode 0444 gives true, 0644 false.
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
#endif
}

namespace {

// CRC-32 bit by bit, apart from the library's.
std::uint32_t BitwiseCrc32(const std::vector<unsigned char>& bytes) {
    // Starts with all bits set and is inverted at the end, so an empty input gives 0. Working
    // apart from the library, it would not repeat a mistake made there.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

std::vector<unsigned char> ReadBytes(msf::BlockFile& file, std::uint64_t at, std::uint64_t size) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!file.Read(at, bytes.data(), bytes.size()))
        throw std::runtime_error("cannot read " + std::to_string(size) + " bytes at " + std::to_string(at));
    return bytes;
}

// The offset of the entry of property id (index 0) in a record's bytes; 0 when none.
std::uint32_t EntryOf(const std::vector<unsigned char>& record, std::uint32_t id) {
    // The entries start after 32 bytes of header, so 0 can never be a real offset and is free to
    // mean none.
    std::uint32_t at = 32;
    for (std::uint32_t k = 0; k < Get32(record.data() + 16); ++k) {
        if (Get32(record.data() + at) == id && Get32(record.data() + at + 4) == 0)
            return at;
        // An entry is 16 bytes of id, index, type and value size, then the value padded to a
        // multiple of four. A value of 5 bytes takes 8, so the next entry lies 24 bytes on.
        at += 16 + ((Get32(record.data() + at + 12) + 3) & ~3u);
    }
    return 0;
}

}  // namespace

namespace {

// Whether session k of archive is an exact copy of session i of card, as ExpectArchiveOf says.
void ExpectSessionCopy(const msf::SessionFile& archive, msf::BlockFile& archiveBytes, std::size_t k,
                       const msf::SessionFile& card, msf::BlockFile& cardBytes, std::size_t i) {
    SCOPED_TRACE("archive session " + std::to_string(k + 1) + ", card session " + std::to_string(i + 1));
    const msf::Session& copy = archive.session(k);
    const msf::Session& from = card.session(i);
    // One block more for the data checksum's entry; the data the same bytes.
    ASSERT_EQ(copy.recordBlocks, from.recordBlocks + 1);
    ASSERT_EQ(copy.endBlock - copy.startBlock, from.endBlock - from.startBlock + 1);
    // What is left of the session's blocks once those of the record are taken off.
    const std::uint64_t dataBytes = std::uint64_t{from.endBlock - from.startBlock - from.recordBlocks} * msf::kBlockSize;
    const std::vector<unsigned char> data =
        ReadBytes(cardBytes, std::uint64_t{from.startBlock + from.recordBlocks} * msf::kBlockSize, dataBytes);
    ASSERT_TRUE(data == ReadBytes(archiveBytes, std::uint64_t{copy.startBlock + copy.recordBlocks} * msf::kBlockSize,
                                  dataBytes))
        << "the data differ";
    // The record: the card's every byte, with the checksum's entry (id 6, an int: the
    // data's CRC) put in; its size, count, end block and checksum for the new place.
    const std::vector<unsigned char> original =
        ReadBytes(cardBytes, std::uint64_t{from.startBlock} * msf::kBlockSize, std::uint64_t{from.recordBlocks} * msf::kBlockSize);
    std::vector<unsigned char> record =
        ReadBytes(archiveBytes, std::uint64_t{copy.startBlock} * msf::kBlockSize, std::uint64_t{copy.recordBlocks} * msf::kBlockSize);
    const std::uint32_t entry = EntryOf(record, msf::PROP_DATA_CHECKSUM);
    ASSERT_NE(entry, 0u) << "no data checksum";
    EXPECT_EQ(Get32(record.data() + entry + 8), 1u) << "an int";
    EXPECT_EQ(Get32(record.data() + entry + 12), 4u);
    EXPECT_EQ(Get32(record.data() + entry + 16), BitwiseCrc32(data));
    // The added entry is 20 bytes, 16 in front of the value and 4 for the value itself.
    EXPECT_EQ(Get32(record.data() + 4), Get32(original.data() + 4) + 20);
    EXPECT_EQ(Get32(record.data() + 8), copy.recordBlocks);
    EXPECT_EQ(Get32(record.data() + 12), copy.endBlock);
    EXPECT_EQ(Get32(record.data() + 16), Get32(original.data() + 16) + 1);
    // From here the copy's record is turned back into the card's. Without the entry all later
    // bytes move up by 20 and line up with the original.
    record.erase(record.begin() + entry, record.begin() + entry + 20);
    // Drops the surplus of the additional block. Whole blocks are compared, so the filled bytes
    // past the record's end must have been copied too.
    record.resize(original.size());
    // These header fields may differ between card and archive, so they are set to the card's
    // values before the comparison. The first four were checked above; offset 20 holds the
    // record's checksum.
    for (const std::size_t field : {4, 8, 12, 16, 20})
        std::memcpy(record.data() + field, original.data() + field, 4);
    const auto differ = std::mismatch(record.begin(), record.end(), original.begin());
    EXPECT_EQ(differ.first, record.end()) << "the record differs at byte " << differ.first - record.begin();
    std::vector<std::string> properties = Described(copy);
    // Properties hold signed integers, so a checksum of FFFFFFFF is described as -1. Once this
    // line is removed, the rest must agree in value and in order.
    std::erase(properties, "6[0] int " + std::to_string(static_cast<std::int32_t>(BitwiseCrc32(data))));
    EXPECT_EQ(properties, Described(from));
}

}  // namespace

void ExpectArchiveOf(const std::string& archivePath, const std::string& cardPath, const std::vector<std::size_t>& sessions) {
    const msf::SessionFile archive = OpenSessions(archivePath, msf::Access::Read);
    const msf::SessionFile card = OpenSessions(cardPath, msf::Access::Read);
    // Ends the check on a wrong count, since the loop below would otherwise ask for sessions that
    // are not there.
    ASSERT_EQ(archive.SessionCount(), sessions.size()) << archivePath;
    EXPECT_EQ(archive.header().capacityBlocks, archive.header().endBlock) << "the file is as large as its sessions";
    const std::unique_ptr<msf::BlockFile> archiveBytes = OpenFile(archivePath, msf::Access::Read);
    const std::unique_ptr<msf::BlockFile> cardBytes = OpenFile(cardPath, msf::Access::Read);
    EXPECT_EQ(archiveBytes->Size(nullptr), std::uint64_t{archive.header().capacityBlocks} * msf::kBlockSize);
    // sessions[k] is the card's index of the session expected at place k of the archive, so the
    // order is checked as well.
    for (std::size_t k = 0; k < sessions.size(); ++k)
        ExpectSessionCopy(archive, *archiveBytes, k, card, *cardBytes, sessions[k]);
}

void ExpectCopyOf(const msf::ArchivedCopy& copy, const std::string& cardPath, std::size_t session) {
    // A copy may lie in a damaged file, among the sessions of it that check, numbered as
    // the archive numbers them: as the file opens whole, else as what checks of it.
    const msf::SessionFile archive = [&] {
        try {
            return msf::SessionFile::Open(OpenFile(copy.file, msf::Access::Read), msf::Rollback::Refused);
        } catch (const msf::Error&) {
            std::vector<std::string> damage;
            return msf::SessionFile::Recover(OpenFile(copy.file, msf::Access::Read), damage);
        }
    }();
    const msf::SessionFile card = OpenSessions(cardPath, msf::Access::Read);
    // In a recovered file only the sessions that check are counted, so the number may lie past the
    // end.
    ASSERT_LT(copy.session, archive.SessionCount()) << copy.file;
    const std::unique_ptr<msf::BlockFile> archiveBytes = OpenFile(copy.file, msf::Access::Read);
    const std::unique_ptr<msf::BlockFile> cardBytes = OpenFile(cardPath, msf::Access::Read);
    ExpectSessionCopy(archive, *archiveBytes, copy.session, card, *cardBytes, session);
}

void FlipSessionByte(const std::string& path, std::size_t index, SessionPart part) {
    std::uint64_t at = 0;
    {
        // The inner block closes the file before it is opened again for writing.
        const msf::SessionFile sf = OpenSessions(path, msf::Access::Read);
        const msf::Session& s = sf.session(index);
        // In the record, byte 40 lies past the header, in the type field of the first entry; in
        // the data, it is byte 100 that is changed.
        at = std::uint64_t{s.startBlock} * msf::kBlockSize +
             (part == SessionPart::Record ? 40 : std::uint64_t{s.recordBlocks} * msf::kBlockSize + 100);
    }
    // A read-only file could not be opened for writing. The mark is not put back afterwards.
    msf::SetReadOnly(path, false, nullptr);
    const std::unique_ptr<msf::BlockFile> file = OpenFile(path, msf::Access::ReadWrite);
    unsigned char byte = 0;
    if (!file->Read(at, &byte, 1))
        throw std::runtime_error("cannot read " + path);
    // The exclusive or always changes the byte, and a second call for the same place restores it:
    // 00 becomes 5A, then 00 again.
    byte ^= 0x5A;
    if (!file->Write(at, &byte, 1) || !file->Flush())
        throw std::runtime_error("cannot write " + path);
}

// For 3 it gives 0, 1, 2: the list ExpectArchiveOf takes for an archive of a card's first sessions
// in order.
std::vector<std::size_t> FirstSessions(std::size_t count) {
    std::vector<std::size_t> indexes(count);
    for (std::size_t i = 0; i < count; ++i)
        indexes[i] = i;
    return indexes;
}

// Only the second varies. RunFileName spells out the same date, hour and minute, so the two must
// be changed together.
msf::LocalTime RunTime(int second) { return {2026, 12, 18, 9, 41, second}; }

std::string RunFileName(int second, int copy) {
    // An empty computer name leaves out its space too. Second 7 is written 07, copy 1 gets no
    // number, and copy 2 ends in " (2)" before the extension.
    const std::string computer = msf::SafeNamePart(msf::ComputerName());
    return "2026-12-18 09-41-" + std::string(second < 10 ? "0" : "") + std::to_string(second) +
           (computer.empty() ? "" : " " + computer) + (copy > 1 ? " (" + std::to_string(copy) + ")" : "") + ".msf";
}
