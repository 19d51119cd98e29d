/*
 * Turns one session of the file into a list row, detail reads, report content or a summary entry.
 * Every value comes through SessionFileValues::Find, which answers a missing property and one of
 * the wrong type alike, so the code above it handles a single kind of failure: an empty optional.
 * OwnSessionCells and DetailReadsOf each check the device first and decide how far a failed read
 * reaches. ReportContentOf and SummarySessionOf combine the two, but a session without details has
 * no report while it still has a summary entry.
 */
#include "sessions/SessionFileRecords.h"

namespace details {

// A property stored with another type is treated as absent, so callers can read the one value
// member that matches the type they asked for.
const msf::Property* SessionFileValues::Find(std::uint32_t id, std::uint32_t index, msf::ValueType type) const {
    const msf::Property* p = m_properties.Find(id, index);
    return p && p->type == type ? p : nullptr;
}

std::optional<std::int32_t> SessionFileValues::Int(std::int32_t id, std::int32_t index) const {
    // The index takes unsigned numbers: without this test an id of -1 would be cast to 4294967295
    // and looked up as such.
    if (id < 0 || index < 0)
        return std::nullopt;
    const msf::Property* p = Find(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(index), msf::ValueType::Int);
    return p ? std::optional(p->intValue) : std::nullopt;
}

std::optional<float> SessionFileValues::Real(std::int32_t id, std::int32_t index) const {
    if (id < 0 || index < 0)
        return std::nullopt;
    const msf::Property* p = Find(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(index), msf::ValueType::Real);
    return p ? std::optional(p->realValue) : std::nullopt;
}

// Hands out a view of the property's own text, without a copy; a caller that keeps it longer than
// the session must copy it.
std::optional<std::string_view> SessionFileValues::Text(std::int32_t id, std::int32_t index) const {
    if (id < 0 || index < 0)
        return std::nullopt;
    const msf::Property* p = Find(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(index), msf::ValueType::Text);
    return p ? std::optional<std::string_view>(p->text) : std::nullopt;
}

std::optional<std::int32_t> SessionFileValues::DeviceType() const {
    const msf::Property* p = Find(msf::PROP_DEVICE_TYPE, 0, msf::ValueType::Int);
    return p ? std::optional(p->intValue) : std::nullopt;
}

std::optional<std::string_view> SessionFileValues::DeviceSerial() const {
    const msf::Property* p = Find(msf::PROP_DEVICE_SERIAL, 0, msf::ValueType::Text);
    return p ? std::optional<std::string_view>(p->text) : std::nullopt;
}

std::optional<double> SessionFileValues::StartDate() const {
    const msf::Property* p = Find(msf::PROP_START_DATE, 0, msf::ValueType::Date);
    return p ? std::optional(p->dateValue) : std::nullopt;
}

std::optional<float> SessionFileValues::Duration() const {
    const msf::Property* p = Find(msf::PROP_DURATION, 0, msf::ValueType::Real);
    return p ? std::optional(p->realValue) : std::nullopt;
}

std::optional<std::int32_t> SessionFileValues::ChannelMask() const {
    const msf::Property* p = Find(msf::PROP_CHANNEL_MASK, 0, msf::ValueType::Int);
    return p ? std::optional(p->intValue) : std::nullopt;
}

// Only texts of the file are converted; placeholders and language texts are already in the form
// the program shows.
std::string CellText(const TextCell& cell, TextConversion text) {
    return cell.fromFile ? text(std::string(cell.text)) : std::string(cell.text);
}

namespace {

TextCell FileText(std::string_view text) { return {text, true}; }

// The type and script cells: both set once the session type and the phase count are
// read; a later failure leaves the type as it stands and the script not supported.
void TypeAndScriptCells(ListCells& cells, const SessionFileValues& values, const SessionListTexts& texts) {
    const std::optional<std::int32_t> type = values.Int(SMP_SESSION_TYPE, 0);
    // The phase count is read only after the type, so a phase count implies a type, and the one
    // test below covers both before *type is used.
    const std::optional<std::int32_t> phases = type ? values.Int(SMP_PHASE_COUNT, 0) : std::nullopt;
    // Set first as the answer for every failure below; only a script name or graph that can be
    // read replaces it.
    cells.script = {texts.typeNotSupported};
    if (!phases)
        return;
    cells.type = {SessionTypeCell(*type, texts)};
    if (*type != SESSION_EMG_BIOFEEDBACK)
        return;
    // The count alone picks the source: with 5 phases and no readable script name the cell stays
    // not supported, and the open session's graph is not tried.
    if (*phases != 0) {
        if (const std::optional<std::string_view> script = values.Text(SMP_SCRIPT_NAME, 0))
            cells.script = FileText(*script);
    } else if (const std::optional<std::int32_t> graph = values.Int(SMP_OPEN_SESSION_GRAPH, 0)) {
        cells.script = {OpenSessionScriptCell(*graph, texts)};
    }
}

}  // namespace

std::optional<ListCells> OwnSessionCells(const SessionFileValues& values, const SessionListTexts& texts) {
    // An empty optional is unequal to any value, so an unreadable device type is turned away here
    // too.
    if (values.DeviceType() != DEVICE_TYPE_ORVEXA)
        return std::nullopt;
    ListCells cells;
    // The fill reads the date, then the duration, and nothing more of a row whose date or
    // duration it cannot read.
    cells.date = values.StartDate();
    if (!cells.date)
        return cells;
    cells.duration = values.Duration();
    // The row still exists: with a date but no duration it shows the date and placeholders in the
    // cells after it.
    if (!cells.duration)
        return cells;
    // From here on the reads are independent: a missing client ID does not keep the initials,
    // type, script or serial from being read.
    cells.clientId = values.Int(SMP_CLIENT_ID, 0);
    if (const std::optional<std::string_view> initials = values.Text(SMP_CLIENT_INITIALS, 0))
        cells.initials = FileText(*initials);
    TypeAndScriptCells(cells, values, texts);
    if (const std::optional<std::string_view> serial = values.DeviceSerial())
        cells.serial = FileText(*serial);
    return cells;
}

std::optional<ListRow> OwnSessionRow(const SessionFileValues& values, std::size_t number,
                                     const SessionListTexts& texts, TextConversion text) {
    const std::optional<ListCells> cells = OwnSessionCells(values, texts);
    if (!cells)
        return std::nullopt;
    // The entries are placed by position but read back by COL_ index, so their order must stay
    // that of the session list's columns.
    return ListRow{std::to_string(number),
                   cells->date ? FormatSessionDate(*cells->date) : kDatePlaceholder,
                   cells->duration ? FormatSessionDuration(*cells->duration) : kDurationPlaceholder,
                   CellText(cells->initials, text),
                   cells->clientId ? FormatClientId(*cells->clientId) : kClientIdPlaceholder,
                   CellText(cells->type, text),
                   CellText(cells->script, text),
                   CellText(cells->serial, text)};
}

std::optional<ChannelsShown> ChannelsOf(const SessionFileValues& values) {
    const std::optional<std::int32_t> mask = values.ChannelMask();
    if (!mask)
        return std::nullopt;
    // Bit 0 is channel A and bit 1 channel B: a mask of 2 gives B alone. A mask of 0 is still an
    // answer, with neither channel shown.
    return ChannelsShown{(*mask & 1) != 0, (*mask & 2) != 0};
}

// The checks run in a fixed order and the first failure names the reason: a session with an
// unreadable mask and an unsupported type reports NoChannels.
std::variant<DetailReads, NoDetails> DetailReadsOf(const SessionFileValues& values) {
    if (values.DeviceType() != DEVICE_TYPE_ORVEXA)
        return NoDetails::OtherDevice;
    const std::optional<ChannelsShown> channels = ChannelsOf(values);
    if (!channels)
        return NoDetails::NoChannels;
    // An unreadable type, another type and an unreadable phase count all end as no count, and so
    // as UnsupportedType.
    const std::optional<std::int32_t> phases =
        values.Int(SMP_SESSION_TYPE, 0) == SESSION_EMG_BIOFEEDBACK ? values.Int(SMP_PHASE_COUNT, 0) : std::nullopt;
    if (!phases)
        return NoDetails::UnsupportedType;
    DetailReads reads;
    reads.channels = *channels;
    // Exactly one of the two is filled, and later code tells the kinds of session apart by whether
    // phases holds a value.
    if (*phases != 0)
        reads.phases = ReadPhases(values, *phases, *channels);
    else
        reads.open = ReadOpenSession(values, *channels);
    return reads;
}

std::variant<report::ReportContent, NoDetails> ReportContentOf(const msf::Session& session, std::size_t number,
                                                               const SessionReportTexts& texts, TextConversion text) {
    const SessionFileValues values(session);
    const std::variant<DetailReads, NoDetails> reads = DetailReadsOf(values);
    if (const NoDetails* none = std::get_if<NoDetails>(&reads))
        return *none;
    const std::optional<ListRow> row = OwnSessionRow(values, number, texts.list, text);
    // DetailReadsOf has already checked the device, the one thing that leaves OwnSessionRow empty;
    // the test stands before the row is dereferenced.
    if (!row)
        return NoDetails::OtherDevice;
    const DetailReads& r = std::get<DetailReads>(reads);
    const DetailTables tables = r.phases ? ScriptSessionTables(*r.phases, r.channels, texts.details)
                                         : OpenSessionTables(r.open, r.channels, texts.details);
    report::ReportContent c;
    c.description = report::DescriptionLine(texts.details.report, (*row)[COL_TYPE], (*row)[COL_SCRIPT]);
    c.dateTime = (*row)[COL_DATE];
    c.duration = (*row)[COL_DURATION];
    c.clientId = (*row)[COL_CLIENT_ID];
    using report::Layout;
    c.sequenceText = tables.sequence[LayoutIndex(Layout::Text)];
    c.sequenceCsv = tables.sequence[LayoutIndex(Layout::Csv)];
    c.sequenceHtml = tables.sequence[LayoutIndex(Layout::Html)];
    c.channelAText = tables.channelFragments[CHANNEL_A][LayoutIndex(Layout::Text)];
    c.channelACsv = tables.channelFragments[CHANNEL_A][LayoutIndex(Layout::Csv)];
    c.channelAHtml = tables.channelFragments[CHANNEL_A][LayoutIndex(Layout::Html)];
    c.channelBText = tables.channelFragments[CHANNEL_B][LayoutIndex(Layout::Text)];
    c.channelBCsv = tables.channelFragments[CHANNEL_B][LayoutIndex(Layout::Csv)];
    c.channelBHtml = tables.channelFragments[CHANNEL_B][LayoutIndex(Layout::Html)];
    return c;
}

std::optional<summary::SummarySession> SummarySessionOf(const msf::Session& session, const SessionReportTexts& texts,
                                                        TextConversion text) {
    const SessionFileValues values(session);
    // The number 1 is arbitrary: the number cell is not among those copied below.
    const std::optional<ListRow> row = OwnSessionRow(values, 1, texts.list, text);
    if (!row)
        return std::nullopt;
    summary::SummarySession s;
    s.start = values.StartDate();
    s.duration = values.Duration();
    // Cells are taken from the date on, without the number, so positions here are one less than in
    // the list row.
    s.cells = {(*row)[COL_DATE], (*row)[COL_DURATION], (*row)[COL_INITIALS], (*row)[COL_CLIENT_ID],
               (*row)[COL_TYPE], (*row)[COL_SCRIPT],   (*row)[COL_SERIAL]};
    // Having no details is no failure here: the entry keeps its start, duration and cells, and
    // phases stays empty, so PhaseCsvRows writes no rows for it.
    const std::variant<DetailReads, NoDetails> reads = DetailReadsOf(values);
    if (const DetailReads* r = std::get_if<DetailReads>(&reads)) {
        s.channels = r->channels;
        if (r->phases) {
            s.phases = r->phases;
            // Set together with the phases, since PhaseCsvRows matches the two by index.
            s.activities = summary::Activities(*r->phases, r->channels, texts.details);
        } else {
            s.open = r->open;
        }
    }
    return s;
}

}  // namespace details
