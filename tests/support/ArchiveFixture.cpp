#include "ArchiveFixture.h"

#include "Card.h"
#include "Folder.h"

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

std::uint32_t Get32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Gives session index of the file its recorded data, bytes that depend on the place and
// the session, and fills the end of its record's last block past the record's bytes.
void FillSession(msf::SessionFile& sf, std::size_t index) {
    const msf::Session& s = sf.session(index);
    msf::BlockFile& file = sf.file();
    std::vector<unsigned char> last(msf::kBlockSize);
    const std::uint64_t recordAt = std::uint64_t{s.startBlock} * msf::kBlockSize;
    if (!file.Read(recordAt, last.data(), last.size()))
        throw std::runtime_error("cannot read a record");
    const std::uint32_t recordBytes = Get32(last.data() + 4);
    const std::uint64_t slackAt = recordAt + recordBytes;
    const std::uint64_t dataAt = recordAt + std::uint64_t{s.recordBlocks} * msf::kBlockSize;
    std::vector<unsigned char> slack(static_cast<std::size_t>(dataAt - slackAt), static_cast<unsigned char>(0xA0 + index));
    if (!slack.empty() && !file.Write(slackAt, slack.data(), slack.size()))
        throw std::runtime_error("cannot write a record's unused bytes");
    const std::uint64_t end = std::uint64_t{s.endBlock} * msf::kBlockSize;
    std::vector<std::uint64_t> words((4u << 20) / sizeof(std::uint64_t));
    for (std::uint64_t at = dataAt; at < end;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(words.size() * 8, end - at));
        for (std::size_t w = 0; w < n / 8; ++w)
            words[w] = Mix((at / 8 + w) * 977 + index);
        if (!file.Write(at, words.data(), n))
            throw std::runtime_error("cannot write session data");
        at += n;
    }
}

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

std::string SessionJson(int number, double seconds) {
    return R"({"device_type": 7, "serial": "OX-)" + std::to_string(number) + R"(", "start": )" +
           std::to_string(46023.5 + number) + R"(, "duration_s": )" + std::to_string(seconds) +
           R"(, "client_id": )" + std::to_string(1000 + number) + "}";
}

std::string CardJson(std::uint32_t capacityBlocks, const std::vector<std::string>& sessions) {
    std::string text = R"({"capacity_blocks": )" + std::to_string(capacityBlocks) +
                       R"(, "created": "2026-12-01 08:00:00", "sessions": [)";
    for (std::size_t i = 0; i < sessions.size(); ++i)
        text += (i ? ", " : "") + sessions[i];
    return text + "]}";
}

std::size_t BuildCard(const std::string& path, const std::string& description) {
    const card::Card c = card::ReadCard(description);
    msf::CreateSessionFile(path, c.capacityBlocks.value_or(card::kDefaultCapacityBlocks), c.created.value_or(46000.0));
    msf::SessionFile sf = OpenSessions(path, msf::Access::ReadWrite);
    for (const card::CardSession& s : c.sessions) {
        sf.Append(s.session);
        FillSession(sf, sf.SessionCount() - 1);
    }
    return sf.SessionCount();
}

void AddToCard(const std::string& path, const std::vector<std::string>& sessions) {
    msf::SessionFile sf = OpenSessions(path, msf::Access::ReadWrite);
    for (const std::string& json : sessions) {
        sf.Append(card::ReadSession(json));
        FillSession(sf, sf.SessionCount() - 1);
    }
}

std::uint64_t ContentDigest(const std::string& path) {
    std::unique_ptr<msf::BlockFile> file = OpenFile(path, msf::Access::Read);
    std::string reason;
    const std::optional<std::uint64_t> known = file->Size(&reason);
    if (!known)
        throw std::runtime_error("cannot read the size of " + path + ": " + reason);
    const std::uint64_t size = *known;
    std::string chunk(4u << 20, '\0');
    std::uint64_t digest = size;
    for (std::uint64_t at = 0; at < size;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - at));
        if (!file->Read(at, chunk.data(), n))
            throw std::runtime_error("cannot read " + path);
        digest = Mix(digest ^ std::hash<std::string_view>{}(std::string_view(chunk.data(), n)));
        at += n;
    }
    return digest;
}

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
    std::erase_if(names, [](const std::string& n) { return n.size() < 4 || n.substr(n.size() - 4) != ".msf"; });
    return names;
}

bool IsReadOnly(const std::string& path) {
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
#else
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
#endif
}

void ExpectArchiveOf(const std::string& archivePath, const std::string& cardPath, const std::vector<std::size_t>& sessions) {
    const msf::SessionFile archive = OpenSessions(archivePath, msf::Access::Read);
    const msf::SessionFile card = OpenSessions(cardPath, msf::Access::Read);
    ASSERT_EQ(archive.SessionCount(), sessions.size()) << archivePath;
    EXPECT_EQ(archive.header().capacityBlocks, archive.header().endBlock) << "the file is as large as its sessions";
    const std::unique_ptr<msf::BlockFile> archiveBytes = OpenFile(archivePath, msf::Access::Read);
    const std::unique_ptr<msf::BlockFile> cardBytes = OpenFile(cardPath, msf::Access::Read);
    EXPECT_EQ(archiveBytes->Size(nullptr), std::uint64_t{archive.header().capacityBlocks} * msf::kBlockSize);
    std::vector<unsigned char> copied(4u << 20), original(4u << 20);
    for (std::size_t k = 0; k < sessions.size(); ++k) {
        SCOPED_TRACE("archive session " + std::to_string(k + 1) + ", card session " + std::to_string(sessions[k] + 1));
        const msf::Session& copy = archive.session(k);
        const msf::Session& from = card.session(sessions[k]);
        EXPECT_EQ(Described(copy), Described(from));
        ASSERT_EQ(copy.endBlock - copy.startBlock, from.endBlock - from.startBlock);
        const std::uint64_t length = std::uint64_t{from.endBlock - from.startBlock} * msf::kBlockSize;
        for (std::uint64_t at = 0; at < length;) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(copied.size(), length - at));
            ASSERT_TRUE(archiveBytes->Read(std::uint64_t{copy.startBlock} * msf::kBlockSize + at, copied.data(), n));
            ASSERT_TRUE(cardBytes->Read(std::uint64_t{from.startBlock} * msf::kBlockSize + at, original.data(), n));
            if (at == 0) {
                // The record's end block (bytes 12-15) follows the new place; its checksum
                // (20-23) then differs, and Open has checked it.
                EXPECT_EQ(Get32(copied.data() + 12), copy.endBlock);
                std::memcpy(copied.data() + 12, original.data() + 12, 4);
                std::memcpy(copied.data() + 20, original.data() + 20, 4);
            }
            const auto differ = std::mismatch(copied.begin(), copied.begin() + static_cast<std::ptrdiff_t>(n), original.begin());
            ASSERT_EQ(differ.first, copied.begin() + static_cast<std::ptrdiff_t>(n))
                << "differs at byte " << at + static_cast<std::uint64_t>(differ.first - copied.begin()) << " of the session";
            at += n;
        }
    }
}

std::vector<std::size_t> FirstSessions(std::size_t count) {
    std::vector<std::size_t> indexes(count);
    for (std::size_t i = 0; i < count; ++i)
        indexes[i] = i;
    return indexes;
}

msf::LocalTime RunTime(int second) { return {2026, 12, 18, 9, 41, second}; }
