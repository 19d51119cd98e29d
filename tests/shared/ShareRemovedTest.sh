#!/usr/bin/env bash
# The archive folder's share goes away: while ROOM1 archives a big card into
# \\ORVEXA-SRV\archive\Orvexa its share link is removed. The run fails naming the folder,
# nothing stays under an archive file's name, the card is untouched, and once the share is
# back the next run archives the whole card and clears what the failed one left. Then the
# utility on FRONTDESK, whose share is gone, is asked to Delete All: it cannot archive the
# card first, says so naming the folder, and deletes nothing.
#   ShareRemovedTest.sh BUILD_DIR
source "$(dirname "$0")/SharedPcs.sh"

start_shared_pc ROOM1
start_shared_pc FRONTDESK
BIG="$WORK/ROOM1/Big.msf"
big=()
for n in 0 1 2 3; do big+=("$(session_json $n 5000)"); done  # 4 sessions of 51 MB
CARD_BLOCKS=420000 make_card big "$BIG"
card_sum="$(sha256sum <"$BIG")"

# The share link goes as soon as the run has started its archive file.
on_pc ROOM1 wine "$MSFTOOL" archive "$(windows_path_of "$BIG")" "$ARCHIVE_UNC" </dev/null >"$WORK/cut.log" 2>&1 &
run=$!
for _ in $(seq 3000); do
    compgen -G "$ARCHIVE/*.partial" >/dev/null && break
    kill -0 "$run" 2>/dev/null || break
    sleep 0.01
done
compgen -G "$ARCHIVE/*.partial" >/dev/null || fail "the run made no temporary in $ARCHIVE_UNC: $(cat "$WORK/cut.log")"
unlink_unc_share "$(pc_prefix ROOM1)" "$SERVER" "$SHARE_NAME"
status=0
wait "$run" || status=$?
message="$(tr -d '\r' <"$WORK/cut.log")"
[ "$status" -ne 0 ] || fail "the run ended well although the share went away mid-run (a card too small to cut?):
$message"
[[ "$message" == *"$ARCHIVE_UNC"* ]] || fail "the failed run's message does not name $ARCHIVE_UNC:
$message"
for file in "$ARCHIVE"/*; do
    [[ "$file" == *.partial ]] && continue  # a temporary, which no archive scan reads
    wine "$MSFTOOL" verify "$(windows_path_of "$file")" </dev/null >"$WORK/verify.log" 2>&1 ||
        fail "the cut run left $file, which does not verify: $(cat "$WORK/verify.log")"
done
[ "$(sha256sum <"$BIG")" = "$card_sum" ] || fail "the card changed in the cut run"

link_unc_share "$(pc_prefix ROOM1)" "$SERVER" "$SHARE_NAME" "$SHARE"
archive_on ROOM1 "$BIG"
check_archive 4 "$BIG"

# Delete All on FRONTDESK with its share gone.
unlink_unc_share "$(pc_prefix FRONTDESK)" "$SERVER" "$SHARE_NAME"
small=()
for n in 10 11 12; do small+=("$(session_json $n)"); done
make_card small "$WORK/FRONTDESK/e/Clinic.msf"
card_sum="$(sha256sum <"$WORK/FRONTDESK/e/Clinic.msf")"
held="$(ls -lR "$SHARE")"
start_utility_on FRONTDESK
windriver_on FRONTDESK press "$CAPTION" $DELETE_ALL_BUTTON >/dev/null
windriver_on FRONTDESK answer "Delete All Sessions" $YES >/dev/null || fail "Delete All asked nothing"
message="$(windriver_on FRONTDESK answer "Delete All Sessions" --timeout 30)" ||
    fail "Delete All said nothing after the question$([ "$(sha256sum <"$WORK/FRONTDESK/e/Clinic.msf")" = "$card_sum" ] ||
                                                      echo ", and emptied the card")"
[[ "$message" == *"$ARCHIVE_UNC"* && "$message" == *"Nothing was deleted or replaced."* ]] ||
    fail "Delete All with the share gone said:
$message"
close_utility_on FRONTDESK
[ "$(sha256sum <"$WORK/FRONTDESK/e/Clinic.msf")" = "$card_sum" ] || fail "Delete All changed the card with the share gone"
[ "$(ls -lR "$SHARE")" = "$held" ] || fail "the server's folder changed although FRONTDESK could not reach it"
echo "share removed: the cut run lost nothing, the next one archived the card, Delete All deleted nothing"
