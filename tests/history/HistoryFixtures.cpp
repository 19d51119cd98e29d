#include "HistoryFixtures.h"

#include "Card.h"
#include "ReportFixtures.h"

#include <memory>
#include <stdexcept>

namespace history_test {

details::SessionReportTexts ReportTexts() {
    details::SessionReportTexts t;
    t.list = report_test::EnglishListTexts();
    t.details = report_test::EnglishDetailTexts();
    return t;
}

summary::SummaryTexts SummaryTexts() {
    summary::SummaryTexts t;
    t.listHeadings = {"Date and Time", "Duration", "Initials", "ID", "Type", "Script / Open Session", "Device S/N"};
    t.work = "Work";
    t.rest = "Rest";
    t.clientName = "Client name";
    t.report = report_test::EnglishTexts();
    return t;
}

std::string Session(const std::string& start, const std::string& initials, int clientId, const std::string& more) {
    std::string json = R"({"device_type": 7, "start": ")" + start + R"(", "duration_s": 5.0, "client_id": )" +
                       std::to_string(clientId) + R"(, "initials": ")" + initials + "\"";
    for (const char* field : {R"("serial": "OX-1")", R"("channel_mask": 1)", R"("session_type": 2)"}) {
        const std::string name(field, std::string(field).find(':'));
        if (more.find(name) == std::string::npos)
            json += std::string(", ") + field;
    }
    json += more.empty() ? R"(, "phase_count": 0, "open_session_graph": 1)" : ", " + more;
    return json + "}";
}

void WriteSessionFile(const std::string& path, const std::vector<std::string>& sessions) {
    msf::CreateSessionFile(path, 4000, 46000.0);
    std::string reason;
    std::unique_ptr<msf::BlockFile> file = msf::OpenBlockFile(path, msf::Access::ReadWrite, &reason);
    if (!file)
        throw std::runtime_error("cannot open " + path + ": " + reason);
    msf::SessionFile sf = msf::SessionFile::Open(std::move(file));
    for (const std::string& json : sessions)
        sf.Append(card::ReadSession(json));
}

}  // namespace history_test
