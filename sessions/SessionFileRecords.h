// A session of the session file, read as the utility reads it through the session store:
// its values refused where missing or of another type, the session list's row, and the
// plain records the details view builds its tables and report fragments from. For the
// programs that read the file with the session file library instead of the store.
// Portable: no Windows header.
#pragma once

#include "report/ReportLayout.h"
#include "sessions/DetailReads.h"
#include "sessions/DetailTables.h"
#include "sessions/ListFormats.h"
#include "sessions/SummaryTable.h"
#include "sessionstore/msf/PropertyIndex.h"
#include "sessionstore/msf/SessionFile.h"
#include "sessionstore/msf/Utf16.h"
#include "shell/SessionListColumns.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace details {

// What a text of the file (UTF-8) becomes in the texts the program shows: the utility
// takes the store's texts in the ANSI code page.
using TextConversion = std::string (*)(const std::string& utf8);
// A text of the file in a UTF-8 document: well-formed, whatever bytes the card holds.
inline std::string Utf8Text(const std::string& utf8) { return msf::WellFormedUtf8(utf8); }

// The session's values as the store answers them; nothing where it refuses the read.
// The texts are the file's, as long as the session lives.
class SessionFileValues : public SessionValues {
public:
    // The session must outlive the values, its properties left as they are.
    explicit SessionFileValues(const msf::Session& session) : m_session(session), m_properties(session) {}

    std::optional<std::int32_t> Int(std::int32_t id, std::int32_t index) const override;
    std::optional<float> Real(std::int32_t id, std::int32_t index) const override;
    std::size_t PropertyCount() const override { return m_session.properties.size(); }
    std::optional<std::string_view> Text(std::int32_t id, std::int32_t index) const;

    // The file's own values of the session (GetDeviceType, GetDeviceSerial, ...).
    std::optional<std::int32_t> DeviceType() const;
    std::optional<std::string_view> DeviceSerial() const;
    std::optional<double> StartDate() const;
    std::optional<float> Duration() const;
    std::optional<std::int32_t> ChannelMask() const;

private:
    const msf::Property* Find(std::uint32_t id, std::uint32_t index, msf::ValueType type) const;

    const msf::Session& m_session;
    msf::PropertyIndex m_properties;
};

// A text cell of the session list's row before it is written: a text of the file
// (UTF-8, shown through the TextConversion) or one shown as it is (a placeholder, a text
// of the language). It refers to the file's session or to the texts it was read with.
struct TextCell {
    std::string_view text;
    bool fromFile = false;
};
std::string CellText(const TextCell& cell, TextConversion text);

// The session list's row of this device's session as its fill reads it, before its cells
// are written: the date, duration and client ID as read (nothing where a read fails: the
// cell's placeholder), the text cells as they will show. The fill reads nothing after
// the date or duration it cannot read, and those cells keep their placeholders.
struct ListCells {
    std::optional<double> date;
    std::optional<float> duration;
    std::optional<std::int32_t> clientId;
    TextCell initials{kInitialsPlaceholder};
    TextCell type{kTypePlaceholder};
    TextCell script{kScriptPlaceholder};
    TextCell serial{kSerialPlaceholder};
};
// Nothing for a session of another device or whose device cannot be read.
std::optional<ListCells> OwnSessionCells(const SessionFileValues& values, const SessionListTexts& texts);

// The session list's row of this device's session as its fill writes it (COL_NUMBER the
// number given): OwnSessionCells written as texts.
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

// The session as the summary takes it: its start, the list's cells and the details' reads;
// nothing for another device's session.
std::optional<summary::SummarySession> SummarySessionOf(const msf::Session& session, const SessionReportTexts& texts,
                                                        TextConversion text);

}  // namespace details
