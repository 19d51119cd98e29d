#include "sessions/DetailReads.h"

namespace details {
namespace {

// Thrown by a read that the session cannot answer: it ends what is being read.
struct ReadFailed {};

std::int32_t IntOf(const SessionValues& values, std::int32_t id, std::int32_t index) {
    const std::optional<std::int32_t> v = values.Int(id, index);
    if (!v)
        throw ReadFailed{};
    return *v;
}

// Reads the statistics record at the cursor, its first nValues values in turn; the
// cursor moves once the whole record is read.
void ReadRecord(const SessionValues& values, StatisticsReads& record, std::int32_t& nCursor, std::size_t nValues) {
    static constexpr std::int32_t kStats[] = {SMP_STAT_MIN, SMP_STAT_MAX, SMP_STAT_MEAN, SMP_STAT_SDEV};
    for (std::size_t k = 0; k < nValues; ++k) {
        record[k] = values.Real(kStats[k], nCursor);
        if (!record[k])
            throw ReadFailed{};
    }
    ++nCursor;
}

// Phase i at the cursors of the period durations (d) and of the statistics records (j).
// A failed read ends the phase: it keeps what was read, the cursors stay where they reached.
PhaseReads ReadPhase(const SessionValues& values, std::int32_t i, std::int32_t& d, std::int32_t& j,
                     const ChannelsShown& channels) {
    PhaseReads phase;
    try {
        const std::int32_t nKind = IntOf(values, SMP_PHASE_KIND, i);
        phase.kind = nKind;
        if (nKind == PHASE_WORK_REST) {
            phase.period = IntOf(values, SMP_PERIOD_DURATION, d);
            phase.restPeriod = IntOf(values, SMP_PERIOD_DURATION, d + 1);
            phase.sets = IntOf(values, SMP_PHASE_SETS, i);
            for (std::size_t ch = 0; ch < CHANNELS; ++ch) {
                if (channels[ch]) {
                    ReadRecord(values, phase.records[ch][0], j, 4);
                    ReadRecord(values, phase.records[ch][1], j, 4);
                }
            }
            d += 2;
        } else if (IsKnownPhaseKind(nKind)) {
            phase.period = IntOf(values, SMP_PERIOD_DURATION, d);
            if (nKind == PHASE_FAST_FLICKS)
                phase.sets = IntOf(values, SMP_PHASE_SETS, i);
            d += 1;
            for (std::size_t ch = 0; ch < CHANNELS; ++ch) {
                if (channels[ch])
                    ReadRecord(values, phase.records[ch][0], j, 4);
            }
        }
    } catch (const ReadFailed&) {
    }
    return phase;
}

std::int32_t PhaseBound(const SessionValues& values) {
    const std::size_t nProperties = values.PropertyCount();
    return nProperties != 0 && nProperties < static_cast<std::size_t>(kMaxPhases) ? static_cast<std::int32_t>(nProperties)
                                                                                  : kMaxPhases;
}

}  // namespace

std::vector<PhaseReads> ReadPhases(const SessionValues& values, std::int32_t nPhases, const ChannelsShown& channels) {
    if (nPhases < 0 || nPhases > PhaseBound(values))
        return {PhaseReads{}};
    std::vector<PhaseReads> phases;
    phases.reserve(static_cast<std::size_t>(nPhases));
    std::int32_t d = 0, j = 0;  // cursors of the period durations and of the statistics records
    for (std::int32_t i = 0; i < nPhases; ++i)
        phases.push_back(ReadPhase(values, i, d, j, channels));
    return phases;
}

OpenSessionReads ReadOpenSession(const SessionValues& values, const ChannelsShown& channels) {
    OpenSessionReads reads;
    try {
        std::int32_t j = 0;
        for (std::size_t ch = 0; ch < CHANNELS; ++ch) {
            if (channels[ch])
                ReadRecord(values, reads.records[ch], j, 3);
        }
    } catch (const ReadFailed&) {
    }
    return reads;
}

}  // namespace details
