// The device's properties of a session beside the session file's own (device type,
// serial, start, duration, channels): their ids as the file records them and the store
// reports them, and the codes their values take. Portable: no Windows header.
#pragma once

#include <cstdint>

// Property ids (the store's GetIntValue, GetRealValue and GetTextValue; the file's
// properties). "By phase" and "by record" values are indexed from 0.
enum SessionProperty : std::int32_t {
    SMP_CLIENT_ID = 4127,           // Int
    SMP_CLIENT_INITIALS = 4128,     // Text
    SMP_SESSION_TYPE = 4129,        // Int: a SessionType
    SMP_PHASE_COUNT = 4131,         // Int: 0 for an open session
    SMP_PHASE_KIND = 4132,          // Int by phase: a PhaseKind
    SMP_PHASE_SETS = 4133,          // Int by phase
    SMP_STAT_MIN = 4135,            // Real microvolts by statistics record
    SMP_STAT_MAX = 4136,
    SMP_STAT_MEAN = 4137,
    SMP_STAT_SDEV = 4138,
    SMP_OPEN_SESSION_GRAPH = 4143,  // Int: an OpenSessionGraph
    SMP_PERIOD_DURATION = 4145,     // Int milliseconds by duration entry
    SMP_SCRIPT_NAME = 4154,         // Text
};

// Device type of the sessions this utility's device records.
constexpr std::int32_t DEVICE_TYPE_ORVEXA = 7;

enum SessionType : std::int32_t { SESSION_STIMULATION = 1, SESSION_EMG_BIOFEEDBACK = 2 };

enum PhaseKind : std::int32_t {
    PHASE_PRE_BASELINE = 1,
    PHASE_FAST_FLICKS = 2,
    PHASE_WORK_REST = 3,
    PHASE_ENDURANCE = 4,
    PHASE_POST_BASELINE = 5,
};

// How an open session was shown on the device.
enum OpenSessionGraph : std::int32_t { GRAPH_LINE = 1, GRAPH_BAR = 2, GRAPH_DIGITAL = 3 };
