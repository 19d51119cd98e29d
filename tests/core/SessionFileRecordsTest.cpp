// A session of the session file read as the store answers it: a value missing or of
// another type is refused, and the list's row, the phases and the refusals follow from
// that as they do over the store.
#include "sessions/SessionFileRecords.h"
#include "tests/support/ReportFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using namespace details;

namespace {

using msf::Property;

// A session of this device recorded on channel A: an EMG biofeedback script of the
// phases' properties given.
msf::Session Session(std::vector<Property> more) {
    msf::Session s;
    // Later tests change some of these by position after the sort: 0 is the device type, 3 the
    // duration, 4 the channel mask and 5 the session type. A further property that sorts before
    // them would shift those places.
    s.properties = {Property::Int(msf::PROP_DEVICE_TYPE, 0, DEVICE_TYPE_ORVEXA),
                    Property::Text(msf::PROP_DEVICE_SERIAL, 0, "OX-1"),
                    Property::Date(msf::PROP_START_DATE, 0, 46030.5),
                    Property::Real(msf::PROP_DURATION, 0, 61.0f),
                    Property::Int(msf::PROP_CHANNEL_MASK, 0, 1),
                    Property::Int(SMP_SESSION_TYPE, 0, SESSION_EMG_BIOFEEDBACK)};
    s.properties.insert(s.properties.end(), more.begin(), more.end());
    // Find looks up by id and index in order, as the file holds them.
    std::sort(s.properties.begin(), s.properties.end(),
              [](const Property& a, const Property& b) { return std::pair(a.id, a.index) < std::pair(b.id, b.index); });
    return s;
}

// The four values of one statistics record share its index. S.Dev comes last, which the first test
// relies on.
std::vector<Property> Record(std::uint32_t index, float min, float max, float mean, float sdev) {
    return {Property::Real(SMP_STAT_MIN, index, min), Property::Real(SMP_STAT_MAX, index, max),
            Property::Real(SMP_STAT_MEAN, index, mean), Property::Real(SMP_STAT_SDEV, index, sdev)};
}

// Periods and statistics records are numbered through the whole session, not per phase. With one
// channel and endurance phases, phase 0 takes period 0 and record 0, and phase 1 takes period 1
// and record 1. The refusal at the end of phase 1 must not keep phase 2 from reading its kind.
TEST(SessionFileRecords, APhaseEndsAtItsFirstRefusedReadAndTheNextGoesOnFromTheCursors) {
    std::vector<Property> props = {Property::Int(SMP_PHASE_COUNT, 0, 3),
                                   Property::Int(SMP_PHASE_KIND, 0, PHASE_ENDURANCE),
                                   Property::Int(SMP_PHASE_KIND, 1, PHASE_ENDURANCE),
                                   Property::Int(SMP_PHASE_KIND, 2, PHASE_ENDURANCE),
                                   Property::Int(SMP_PERIOD_DURATION, 0, 30000),
                                   Property::Int(SMP_PERIOD_DURATION, 1, 20000),
                                   Property::Real(SMP_PERIOD_DURATION, 2, 10000.0f)};  // of another type
    for (const std::vector<Property>& r : {Record(0, 1, 2, 3, 4), Record(1, 5, 6, 7, 8)})
        props.insert(props.end(), r.begin(), r.end());
    // The loop put record 1 in last, so back() is its S.Dev. This has to happen before Session
    // sorts the properties.
    props.back() = Property::Int(SMP_STAT_SDEV, 1, 8);  // the second record's S.Dev of another type
    const msf::Session s = Session(props);
    const std::vector<PhaseReads> phases = ReadPhases(SessionFileValues(s), 3, {true, false});
    ASSERT_EQ(phases.size(), 3u);
    EXPECT_EQ(phases[0].period, 30000);
    EXPECT_EQ(phases[0].records[CHANNEL_A][0], (StatisticsReads{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(phases[1].period, 20000);
    // The three values read before the refusal stay; only the refused S.Dev is missing.
    EXPECT_EQ(phases[1].records[CHANNEL_A][0], (StatisticsReads{5.0f, 6.0f, 7.0f, std::nullopt}));
    EXPECT_EQ(phases[2].kind, PHASE_ENDURANCE);
    // The kind is read before the period, so it is there although the period, stored as a real, is
    // refused.
    EXPECT_FALSE(phases[2].period);
}

// The session holds eight properties in all, so it cannot have 50 phases. The result is a single
// phase without a kind, even though a kind is stored at index 0, and not 50 entries. A negative
// count is treated the same way.
TEST(SessionFileRecords, APhaseCountBeyondTheSessionsPropertiesIsOneUnreadablePhase) {
    const msf::Session s = Session({Property::Int(SMP_PHASE_COUNT, 0, 50), Property::Int(SMP_PHASE_KIND, 0, 1)});
    const std::vector<PhaseReads> phases = ReadPhases(SessionFileValues(s), 50, {true, false});
    ASSERT_EQ(phases.size(), 1u);
    EXPECT_FALSE(phases[0].kind);
    EXPECT_EQ(ReadPhases(SessionFileValues(s), -1, {true, false}).size(), 1u);
}

// Every case starts from the properties that Session adds, so number, date, duration and serial
// are the same throughout and only the four columns named in Case vary.
TEST(SessionFileRecords, TheListRowKeepsAPlaceholderWhereTheStoreWouldRefuse) {
    struct Case {
        const char* what;
        std::vector<Property> props;
        const char* initials;
        const char* id;
        const char* type;
        const char* script;
    };
    // A value of another type must look just like a missing one: the second case has all its
    // properties, yet shows the placeholders. Without a phase count even the type stays unknown,
    // although the session type is stored. A count of 0 means an open session, whose script column
    // names its graph.
    const Case cases[] = {
        {"a script",
         {Property::Int(SMP_PHASE_COUNT, 0, 2), Property::Text(SMP_SCRIPT_NAME, 0, "Knee"),
          Property::Int(SMP_CLIENT_ID, 0, 7), Property::Text(SMP_CLIENT_INITIALS, 0, "AM")},
         "AM", "07", "EMG Biofeedback", "Knee"},
        {"values of other types",
         {Property::Int(SMP_PHASE_COUNT, 0, 2), Property::Int(SMP_SCRIPT_NAME, 0, 1),
          Property::Text(SMP_CLIENT_ID, 0, "7"), Property::Int(SMP_CLIENT_INITIALS, 0, 1)},
         "??", "??", "EMG Biofeedback", "Session type not supported"},
        {"no phase count", {}, "??", "??", "??????", "Session type not supported"},
        {"an open session", {Property::Int(SMP_PHASE_COUNT, 0, 0), Property::Int(SMP_OPEN_SESSION_GRAPH, 0, 2)},
         "??", "??", "EMG Biofeedback", "Bar graph open session"},
        {"an open session of no graph", {Property::Int(SMP_PHASE_COUNT, 0, 0)}, "??", "??", "EMG Biofeedback",
         "Session type not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const msf::Session s = Session(c.props);
        // The 4 is the row's number and comes back as the text in the first column. The client ID
        // is padded to two digits, so 7 becomes 07.
        const std::optional<ListRow> row = OwnSessionRow(SessionFileValues(s), 4, report_test::EnglishListTexts(), Utf8Text);
        ASSERT_TRUE(row);
        EXPECT_EQ((*row)[COL_NUMBER], "4");
        // Day 46030.5 is noon on 8 January 2026, and the 61 seconds of duration become one minute
        // and one second.
        EXPECT_EQ((*row)[COL_DATE], "2026 Jan 08 12:00:00");
        EXPECT_EQ((*row)[COL_DURATION], "00:01:01");
        EXPECT_EQ((*row)[COL_INITIALS], c.initials);
        EXPECT_EQ((*row)[COL_CLIENT_ID], c.id);
        EXPECT_EQ((*row)[COL_TYPE], c.type);
        EXPECT_EQ((*row)[COL_SCRIPT], c.script);
        EXPECT_EQ((*row)[COL_SERIAL], "OX-1");
    }
    // No duration: the date, and placeholders for the rest of the row.
    msf::Session noDuration = Session({Property::Int(SMP_PHASE_COUNT, 0, 0), Property::Int(SMP_CLIENT_ID, 0, 7)});
    // Position 3 is the duration. Only its type changes, which is enough for the read to be
    // refused.
    noDuration.properties[3].type = msf::ValueType::Int;
    const std::optional<ListRow> row = OwnSessionRow(SessionFileValues(noDuration), 1, report_test::EnglishListTexts(), Utf8Text);
    ASSERT_TRUE(row);
    // The client ID 7 and the serial OX-1 are stored and readable, but their columns come after
    // the refused duration and so keep their placeholders.
    EXPECT_EQ(*row, (ListRow{"1", "2026 Jan 08 12:00:00", kDurationPlaceholder, kInitialsPlaceholder,
                             kClientIdPlaceholder, kTypePlaceholder, kScriptPlaceholder, kSerialPlaceholder}));
}

// Each of the three sessions differs from a readable one in a single property, so each reason has
// one cause.
TEST(SessionFileRecords, SessionsWithoutDetailsSayWhy) {
    msf::Session other = Session({Property::Int(SMP_PHASE_COUNT, 0, 0)});
    other.properties[0].intValue = 5;
    msf::Session noMask = Session({Property::Int(SMP_PHASE_COUNT, 0, 0)});
    // The mask's value is untouched; its type alone makes the channels unreadable.
    noMask.properties[4].type = msf::ValueType::Real;
    msf::Session stimulation = Session({Property::Int(SMP_PHASE_COUNT, 0, 0)});
    stimulation.properties[5].intValue = SESSION_STIMULATION;
    // The table holds pointers to the sessions above, which therefore have to stay in scope until
    // the loop is done.
    const std::pair<const msf::Session*, NoDetails> cases[] = {
        {&other, NoDetails::OtherDevice}, {&noMask, NoDetails::NoChannels}, {&stimulation, NoDetails::UnsupportedType}};
    for (const auto& [session, why] : cases) {
        const auto reads = DetailReadsOf(SessionFileValues(*session));
        // Stops the test before std::get, which would throw if the session had given details after
        // all.
        ASSERT_TRUE(std::holds_alternative<NoDetails>(reads));
        EXPECT_EQ(std::get<NoDetails>(reads), why);
    }
    // A session of another device gets no row at all, unlike one of this device with unreadable
    // values, which keeps its row with placeholders.
    EXPECT_FALSE(OwnSessionRow(SessionFileValues(other), 1, report_test::EnglishListTexts(), Utf8Text));
}

}  // namespace
