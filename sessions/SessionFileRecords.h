// A session of the session file, read as the utility reads it through the session store:
// its values refused where missing or of another type, the session list's row, and the
// plain records the details view builds its tables and report fragments from. For the
// programs that read the file with the session file library instead of the store.
// Portable: no Windows header.
#pragma once

#include "SessionFile.h"
#include "report/ReportLayout.h"
#include "sessions/DetailReads.h"
#include "sessions/DetailTables.h"
#include "sessions/ListFormats.h"
#include "sessions/SummaryTable.h"
#include "shell/SessionListColumns.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace details {

// What a text of the file (UTF-8) becomes in the texts the program shows: the utility
// takes the store's texts in the ANSI code page.
using TextConversion = std::string (*)(const std::string& utf8);
inline std::string Utf8Text(const std::string& utf8) { return utf8; }

// The session's values as the store answers them; nothing where it refuses the read.
class SessionFileValues : public SessionValues {
public:
    explicit SessionFileValues(const msf::Session& session) : m_session(session) {}

    std::optional<std::int32_t> Int(std::int32_t id, std::int32_t index) const override;
    std::optional<float> Real(std::int32_t id, std::int32_t index) const override;
    std::size_t PropertyCount() const override { return m_session.properties.size(); }
    std::optional<std::string> Text(std::int32_t id, std::int32_t index) const;

    // The file's own values of the session (GetDeviceType, GetDeviceSerial, ...).
    std::optional<std::int32_t> DeviceType() const;
    std::optional<std::string> DeviceSerial() const;
    std::optional<double> StartDate() const;
    std::optional<float> Duration() const;
    std::optional<std::int32_t> ChannelMask() const;

private:
    const msf::Property* Find(std::uint32_t id, std::uint32_t index, msf::ValueType type) const;

    const msf::Session& m_session;
};

// The session list's row of this device's session as its fill writes it (COL_NUMBER the
// number given), each cell keeping its placeholder where its read fails, and every cell
// after the date or duration that cannot be read; nothing for a session of another
// device or whose device cannot be read.
using ListRow = std::array<std::string, SESSION_LIST_COLUMNS>;
std::optional<ListRow> OwnSessionRow(const SessionFileValues& values, std::size_t number,
                                     const SessionListTexts& texts, TextConversion text);

// The channels the session recorded; nothing when its channel mask cannot be read.
std::optional<ChannelsShown> ChannelsOf(const SessionFileValues& values);

// The reads of an EMG biofeedback session of this device that the details view shows: a
// script's phases or an open session's statistics.
struct DetailReads {
    ChannelsShown channels{};
    std::optional<std::vector<PhaseReads>> phases;  // a script session's, else nothing
    OpenSessionReads open;                          // an open session's
};

// Why a session has no details and no report.
enum class NoDetails { OtherDevice, NoChannels, UnsupportedType };
std::variant<DetailReads, NoDetails> DetailReadsOf(const SessionFileValues& values);

// The texts a session's report takes: the list's cells, the details' tables, the layouts'.
struct SessionReportTexts {
    SessionListTexts list;
    DetailTexts details;  // details.report: the layouts' texts
};

// The export's content for session number (from 1), as the details view leaves it in the
// window, with no entry of the export dialog typed.
std::variant<report::ReportContent, NoDetails> ReportContentOf(const msf::Session& session, std::size_t number,
                                                               const SessionReportTexts& texts, TextConversion text);

// The session as the summary takes it: its key, the list's cells and the details' reads;
// nothing for another device's session.
std::optional<summary::SummarySession> SummarySessionOf(const msf::Session& session, const SessionReportTexts& texts,
                                                        TextConversion text);

}  // namespace details
