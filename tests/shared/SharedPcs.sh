# What the tests of an archive folder shared by several PCs have in common (sourced):
# the PCs FRONTDESK and ROOM1 (Wine prefixes of their own, scripts/lib.sh), whose share
# \\ORVEXA-SRV\archive is one host folder of the test's, the server's; the cards they
# archive, made with msftool from JSON; their runs; and the look at the archive folder
# that a third computer, the test prefix, takes at the end.
#   source SharedPcs.sh BUILD_DIR
set -euo pipefail
BUILD_DIR="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

MSFTOOL="$BUILD_DIR/tools/msftool/msftool.exe"
WINDRIVER="$BUILD_DIR/tests/windriver.exe"
SERVER=ORVEXA-SRV
SHARE_NAME=archive
ARCHIVE_UNC="\\\\$SERVER\\$SHARE_NAME\\Orvexa"
# Ids of the utility's main window, its system menu's "Archive this card" and a message
# box's Yes.
OPEN_BUTTON=20 SESSION_LIST=1004 DELETE_ALL_BUTTON=1009 ARCHIVE_COMMAND=32 YES=6
ARCHIVE_CAPTION="Archive this card"

WORK="$(mktemp -d "$BUILD_DIR/shared-test.XXXXXX")"
SHARE="$WORK/server"        # what the server shares as \\ORVEXA-SRV\archive
ARCHIVE="$SHARE/Orvexa"      # the archive folder, as the server holds it
MADE="$WORK/made.tsv"        # every archive file a run made: PC, then its name
mkdir -p "$SHARE"
: >"$MADE"
STARTED_PCS=()
APP_PID=
cleanup() {
    [ -z "$APP_PID" ] || kill "$APP_PID" 2>/dev/null || true
    for pc in "${STARTED_PCS[@]}"; do
        stop_pc "$pc"
        unlink_unc_share "$(pc_prefix "$pc")" "$SERVER" "$SHARE_NAME"
    done
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts a PC with the share linked, its card folders empty (E: is one of them) and its
# utility's settings gone.
start_shared_pc() {
    local pc=$1
    STARTED_PCS+=("$pc")
    start_pc "$pc" || fail "PC $pc did not start"
    on_pc "$pc" wine regsvr32 /s "$BUILD_DIR/sessionstore/com/SessionStore.dll" </dev/null >/dev/null 2>&1 ||
        fail "registering the session store on $pc"
    link_unc_share "$(pc_prefix "$pc")" "$SERVER" "$SHARE_NAME" "$SHARE"
    mkdir -p "$WORK/$pc/e"
    ln -sfn "$WORK/$pc/e" "$(pc_prefix "$pc")/dosdevices/e:"
    on_pc "$pc" wine reg delete 'HKCU\Software\Quillmark Ltd\CFUtility' /f </dev/null >/dev/null 2>&1 || true
}

# A session of the Orvexa device, of NUMBER (each session of a test its own): its start, its
# client and its data (20 blocks a second of SECONDS) are its own.
session_json() {
    local n=$1 seconds=${2:-300}
    printf '{"device_type": 7, "serial": "OX-00123", "start": "2026-04-%02d %02d:%02d:00", "duration_s": %s,' \
        $((1 + n / 20)) $((8 + n % 10)) $((n % 20 * 2)) "$seconds"
    printf ' "channel_mask": 1, "client_id": %d, "initials": "AB", "session_type": 2, "phase_count": 0,' $((1000 + n))
    printf ' "open_session_graph": 1, "stat_records": [[1.4, %d.5, 7.5, 7.1]]}' $((20 + n))
}

# Writes the card at each PATH (host paths) with the sessions of the array named first,
# JSON objects, byte for byte the same card everywhere, of CARD_BLOCKS blocks (100,000 by
# default); its description stays beside the first.
make_card() {
    local -n sessions_of=$1
    shift
    local json="${1%.msf}.json" joined
    joined="$(IFS=,; echo "${sessions_of[*]}")"
    echo "{\"capacity_blocks\": ${CARD_BLOCKS:-100000}, \"created\": \"2026-04-01 08:00:00\", \"sessions\": [$joined]}" >"$json"
    wine "$MSFTOOL" build "$(windows_path_of "$json")" "$(windows_path_of "$1")" </dev/null >"$WORK/build.log" 2>&1 ||
        { cat "$WORK/build.log" >&2; fail "msftool build of $1"; }
    local copy
    for copy in "${@:2}"; do cp "$1" "$copy"; done
}

# Records the archive file a run of PC made, given as the run names it.
record_made() {
    local pc=$1 path=$2
    [ "${path%\\*}" = "$ARCHIVE_UNC" ] || fail "$pc made $path, not a file of $ARCHIVE_UNC"
    printf '%s\t%s\n' "$pc" "${path##*\\}" >>"$MADE"
}

# msftool archive on PC of the card at host path CARD into the shared folder; its output
# in a log of its own in WORK. Fails the test when the run fails.
archive_on() {
    local pc=$1 card=$2 log
    log="$(mktemp "$WORK/$pc-archive-XXXX.log")"
    on_pc "$pc" wine "$MSFTOOL" archive "$(windows_path_of "$card")" "$ARCHIVE_UNC" </dev/null >"$log" 2>&1 ||
        { cat "$log" >&2; fail "msftool archive of $card on $pc"; }
    local made
    made="$(tr -d '\r' <"$log" | sed -n 's/^made //p')"
    [ -z "$made" ] || record_made "$pc" "$made"
}

# Waits for the runs of these process ids; fails when one failed.
wait_for_runs() {
    local pid status=0
    for pid in "$@"; do wait "$pid" || status=1; done
    [ "$status" -eq 0 ] || fail "a run of those started together failed"
}

# Archive runs, "PC CARD" after "PC CARD", started at the same moment.
archive_at_once() {
    local pids=()
    while [ $# -ge 2 ]; do
        archive_on "$1" "$2" &
        pids+=($!)
        shift 2
    done
    wait_for_runs "${pids[@]}"
}

# PC1 archives CARD1, and PC2 starts archiving CARD2 the moment PC1's temporary is in the
# folder: PC2 reads the folder while PC1 writes into it.
archive_while_writing() {
    archive_on "$1" "$2" &
    local first=$!
    until compgen -G "$ARCHIVE/*.msf.$1-*.partial" >/dev/null; do
        kill -0 "$first" 2>/dev/null || { wait_for_runs "$first"; fail "$1's run ended before its temporary was seen"; }
        sleep 0.005
    done
    archive_on "$3" "$4" &
    wait_for_runs "$first" $!
}

# windriver on PC, its output without the C runtime's CRs.
windriver_on() { on_pc "$1" wine "$WINDRIVER" "${@:2}" </dev/null 2>>"$WORK/windriver.log" | tr -d '\r'; }

# The utility on PC: started from an application folder of the test's, in English, its
# archive folder the shared one; it opens the card its E: holds.
start_utility_on() {
    local pc=$1 app="$WORK/$1/app"
    mkdir -p "$app/export"
    cp "$BUILD_DIR/CFUtility.exe" "$BUILD_DIR"/lang/*.dll "$app/"
    on_pc "$pc" wine reg add 'HKCU\Software\Quillmark Ltd\CFUtility\Language' /v LanguageIndex /t REG_DWORD /d 0 /f \
        </dev/null >/dev/null 2>&1 || fail "setting the utility's language on $pc"
    on_pc "$pc" wine reg add 'HKCU\Software\Quillmark Ltd\CFUtility\Archive' /v Folder /d "$ARCHIVE_UNC" /f \
        </dev/null >/dev/null 2>&1 || fail "setting the utility's archive folder on $pc"
    (cd "$app" && on_pc "$pc" exec wine CFUtility.exe </dev/null >"$WORK/$pc-utility.log" 2>&1) &
    APP_PID=$!
    windriver_on "$pc" wait "$CAPTION" --timeout 60 >/dev/null || fail "the utility's main window on $pc"
    windriver_on "$pc" press "$CAPTION" $OPEN_BUTTON >/dev/null
    windriver_on "$pc" rows "$CAPTION" $SESSION_LIST >/dev/null || fail "the utility on $pc did not list the card's sessions"
}
close_utility_on() {
    windriver_on "$1" close "$CAPTION" >/dev/null || fail "closing the utility on $1"
    timeout 30 tail --pid="$APP_PID" -f /dev/null || fail "the utility on $1 still runs 30 s after its window was closed"
    APP_PID=
}

# msftool summary of the FILES into the host path CSV.
summary_of() {
    wine "$MSFTOOL" summary "${@:2}" --out "$(windows_path_of "$1")" </dev/null >"$WORK/summary.log" 2>&1 ||
        { cat "$WORK/summary.log" >&2; fail "msftool summary of $*"; }
}

# The third look, from the test prefix: the archive folder holds exactly the files the runs
# made, each named with its run's date and time and its PC, none a temporary, each a
# verifying archive file; and its sessions, each once, are exactly the COUNT sessions of
# the cards given.
check_archive() {
    local count=$1 listed name pc file
    shift
    listed="$(cd "$ARCHIVE" && LC_ALL=C ls -A)"
    [ "$listed" = "$(cut -f2 "$MADE" | LC_ALL=C sort)" ] ||
        fail "the archive folder holds other files than the runs made (< made, > there):
$(diff <(cut -f2 "$MADE" | LC_ALL=C sort) <(echo "$listed") || true)"
    while IFS=$'\t' read -r pc name; do
        [[ "$name" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}-[0-9]{2}-[0-9]{2}\ $pc(\ \([0-9]+\))?\.msf$ ]] ||
            fail "$pc made \"$name\", a name without its computer's name"
        wine "$MSFTOOL" verify "$(windows_path_of "$ARCHIVE/$name")" </dev/null >"$WORK/verify.log" 2>&1 ||
            { cat "$WORK/verify.log" >&2; fail "the archive file $name does not verify"; }
    done <"$MADE"
    local archives=() cards=()
    for file in "$ARCHIVE"/*; do archives+=("$(windows_path_of "$file")"); done
    for file in "$@"; do cards+=("$(windows_path_of "$file")"); done
    summary_of "$WORK/archived.csv" "${archives[@]}"
    summary_of "$WORK/carded.csv" "${cards[@]}"
    cmp -s "$WORK/archived.csv" "$WORK/carded.csv" ||
        fail "the archive's sessions are not the cards' (< cards, > archive):
$(diff "$WORK/carded.csv" "$WORK/archived.csv" || true)"
    local rows
    rows=$(($(wc -l <"$WORK/archived.csv") - 1))
    [ "$rows" -eq "$count" ] || fail "the summary lists $rows sessions, not the cards' $count"
}
