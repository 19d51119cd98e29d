/*
 * Builds the history tests' session objects as JSON text and writes them to session files. Session
 * composes one object, which WriteSessionFile parses with card::ReadSession before handing the
 * results on in the order given.
 */
#include "tests/history/HistoryFixtures.h"

#include "tests/support/ReportFixtures.h"
#include "tests/support/SessionFiles.h"
#include "tools/msftool/Card.h"

namespace history_test {

details::SessionReportTexts ReportTexts() {
    details::SessionReportTexts t;
    t.list = report_test::EnglishListTexts();
    t.details = report_test::EnglishDetailTexts();
    return t;
}

std::string Session(const std::string& start, const std::string& initials, int clientId, const std::string& more) {
    std::string json = R"({"device_type": 7, "start": ")" + start + R"(", "duration_s": 5.0, "client_id": )" +
                       std::to_string(clientId) + R"(, "initials": ")" + initials + "\"";
    // The name is the text before the colon, quotes included, and a default is added only if more
    // lacks it. A serial of OX-2 in more thus leaves one "serial" member in the object, not two.
    for (const char* field : {R"("serial": "OX-1")", R"("channel_mask": 1)", R"("session_type": 2)"}) {
        const std::string name(field, std::string(field).find(':'));
        if (more.find(name) == std::string::npos)
            json += std::string(", ") + field;
    }
    json += more.empty() ? R"(, "phase_count": 0, "open_session_graph": 1)" : ", " + more;
    return json + "}";
}

void WriteSessionFile(const std::string& path, const std::vector<std::string>& sessions) {
    std::vector<msf::NewSession> read;
    for (const std::string& json : sessions)
        read.push_back(card::ReadSession(json));
    test_files::WriteSessionFile(path, read);
}

}  // namespace history_test
