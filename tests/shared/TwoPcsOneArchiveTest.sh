#!/usr/bin/env bash
# Two PCs, one archive: FRONTDESK and ROOM1 archive into the folder \\ORVEXA-SRV\archive\Orvexa
# of one server, round after round, each time with new sessions on the cards: both the same
# card (a copy on each PC) at the same moment, then each its own card, ROOM1 starting while
# FRONTDESK writes its archive file. Last, the utility on FRONTDESK archives its card from
# its window while msftool on ROOM1 runs twice at once. Afterwards every session of every
# card is in the archive, each once, in verifying files named with their PC, and no
# temporary stays.
#   TwoPcsOneArchiveTest.sh BUILD_DIR
source "$(dirname "$0")/SharedPcs.sh"

start_shared_pc FRONTDESK
start_shared_pc ROOM1
# FRONTDESK's own card is the one in its card reader, E:, which the utility opens.
SHARED_FRONT="$WORK/FRONTDESK/Shared.msf" SHARED_ROOM="$WORK/ROOM1/Shared.msf"
CARD_FRONT="$WORK/FRONTDESK/e/Front.msf" CARD_ROOM="$WORK/ROOM1/Room.msf"
shared=() front=() room=()
sessions=0
# Each card takes a new session, each the test's next, and is written again: 1,000 seconds
# (10 MB) of data, on FRONTDESK's own card 10,000 (100 MB), which it writes long enough for
# ROOM1 to start meanwhile.
add_sessions() {
    shared+=("$(session_json "$sessions" 1000)")
    front+=("$(session_json $((sessions + 1)) 10000)")
    room+=("$(session_json $((sessions + 2)) 1000)")
    sessions=$((sessions + 3))
    make_card shared "$SHARED_FRONT" "$SHARED_ROOM"
    CARD_BLOCKS=820000 make_card front "$CARD_FRONT"
    make_card room "$CARD_ROOM"
}

for _ in 1 2 3; do
    add_sessions
    archive_at_once FRONTDESK "$SHARED_FRONT" ROOM1 "$SHARED_ROOM"
    archive_while_writing FRONTDESK "$CARD_FRONT" ROOM1 "$CARD_ROOM"
done

add_sessions
start_utility_on FRONTDESK
windriver_on FRONTDESK syscommand "$CAPTION" $ARCHIVE_COMMAND >/dev/null
archive_at_once ROOM1 "$SHARED_ROOM" ROOM1 "$CARD_ROOM"
message="$(windriver_on FRONTDESK answer "$ARCHIVE_CAPTION")" || fail "no message from the utility's archive run"
made="$(sed -n 's/^Archive file: //p' <<<"$message")"
[ -n "$made" ] || fail "the utility on FRONTDESK made no archive file:
$message"
record_made FRONTDESK "$made"
close_utility_on FRONTDESK

check_archive "$sessions" "$SHARED_FRONT" "$CARD_FRONT" "$CARD_ROOM"
echo "two PCs, one archive: $sessions sessions in $(wc -l <"$MADE") archive files of $ARCHIVE_UNC"
