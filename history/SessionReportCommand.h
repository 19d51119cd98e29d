// A listed session's report exactly as the export dialog writes it for the session: in
// the format the dialog remembers, with the clinic information and the client's name it
// remembers. Shared by the history's export of every listed session's report and by its
// list's command for one session.
#pragma once

#include "framework/framework.h"
#include "history/HistoryTable.h"
#include "shell/TextLookup.h"

#include <cstdint>
#include <optional>
#include <string>

// The texts a session's report takes, in the language shown, each looked up with lang.
details::SessionReportTexts SessionReportTextsOf(const core_texts::TextLookup& lang);

// What the export dialog remembers of its last export that goes into every report.
struct RememberedReportSettings {
    int nFormat;            // report::ReportFormat
    CString strClinicInfo;  // may hold "\r\n"
};
RememberedReportSettings LoadReportSettings();

// The report of a row's session, read again from its file; nothing when its session type
// has no report.
std::optional<std::string> SessionReportDocument(const history::HistoryTable& table, std::uint32_t row,
                                                 const msf::Session& session, const details::SessionReportTexts& texts,
                                                 const RememberedReportSettings& settings);

// Writes a row's report into the export folder under the name the export dialog proposes
// (asking before replacing a file there, as the dialog asks), then opens it or says where
// it went, as the dialog's choice to open it after the export says.
void ExportSessionReport(CWnd& owner, const history::HistoryTable& table, std::uint32_t row);
