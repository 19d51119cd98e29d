/*
 * Turns a card description into a session, overwrites chosen texts with raw bytes after parsing,
 * and writes sessions to a new file that it creates first and then reopens for appending.
 */
#include "tests/support/SessionFiles.h"

#include "sessionstore/msf/BlockFile.h"
#include "tools/msftool/Card.h"

#include <memory>
#include <stdexcept>

namespace test_files {

msf::NewSession WithTextBytes(const std::string& session, const std::vector<std::pair<std::uint32_t, std::string>>& texts) {
    msf::NewSession s = card::ReadSession(session);
    for (const auto& [id, bytes] : texts) {
        bool found = false;
        for (msf::Property& p : s.properties) {
            // The card reader refuses a property given twice, so at most one entry matches; a text
            // at index 1 or a value of another type does not count as found.
            if (p.id == id && p.index == 0 && p.type == msf::ValueType::Text) {
                p.text = bytes;
                found = true;
            }
        }
        if (!found)
            throw std::invalid_argument("the session gives no text of property " + std::to_string(id));
    }
    return s;
}

void WriteSessionFile(const std::string& path, const std::vector<msf::NewSession>& sessions) {
    msf::CreateSessionFile(path, 4000, 46000.0);
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, msf::Access::ReadWrite, &reason);
    if (!file)
        throw std::runtime_error("cannot open " + path + ": " + reason);
    msf::SessionFile sf = msf::SessionFile::Open(std::move(file));
    for (const msf::NewSession& session : sessions)
        sf.Append(session);
}

}  // namespace test_files
