// Writes a session file whose one session holds ill-formed UTF-8 in its texts, as a damaged
// or odd card may (no card description can), for msftool's summary and report:
// initials \xC3\x28, script name "Knee" and five ill-formed pieces, serial "OX-\x80"; client
// ID -5.
//   odd_texts_card FILE
#include "store/SessionProperties.h"
#include "tests/support/SessionFiles.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: odd_texts_card FILE\n");
        return 2;
    }
    try {
        const char session[] =
            R"({"device_type": 7, "serial": "x", "start": "2026-03-01 09:00:00", "duration_s": 60.0, "channel_mask": 1,)"
            R"( "client_id": -5, "initials": "x", "session_type": 2, "script_name": "x", "phases": [{"kind": 4}],)"
            R"( "period_durations_ms": [60000], "stat_records": [[1.0, 3.0, 2.0, 0.5]]})";
        test_files::WriteSessionFile(
            argv[1], {test_files::WithTextBytes(session, {{SMP_CLIENT_INITIALS, "\xC3\x28"},
                                                          {SMP_SCRIPT_NAME, "Knee \xC3\x28 \xED\xA0\x80 \xF4\x90\x80\x80 \x80 \xE2\x82"},
                                                          {msf::PROP_DEVICE_SERIAL, "OX-\x80"}})});
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
