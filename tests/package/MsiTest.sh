#!/usr/bin/env bash
# The Windows Installer package as a clinic's IT deploys it, on a PC of its own with a fresh
# prefix: a silent install puts the files, the store's class (machine-wide), the Start-menu
# shortcut and the uninstall entry in place; the utility started as its shortcut starts it
# opens a card, exports a report into the user's Documents and archives the card; a newer
# package upgrades in place, sets and then keeps the computer's archive folder, and leaves
# the archive, the exports and the settings alone; an older package is refused; a silent
# uninstall removes what was installed and nothing else.
#   MsiTest.sh BUILD_DIR
set -euo pipefail
BUILD_DIR="$1"
source "$(dirname "$0")/../../scripts/lib.sh"

PC=CLINIC
PREFIX="$(pc_prefix "$PC")"
PRODUCT="Tenvora Orvexa Compact Flash Utility"
CLSID='{2F74B5D8-EFC0-44B2-A0F9-F284A7DB96F9}'
INSTALL_WIN="C:\\Program Files\\$PRODUCT"
INSTALL="$PREFIX/drive_c/Program Files/$PRODUCT"
ARCHIVE_KEY='HKLM\Software\Quillmark Ltd\CFUtility\Archive'
PROFILE_KEY='HKCU\Software\Quillmark Ltd\CFUtility'
SERVER_FOLDER='\\ORVEXA-SRV\orvexa'
WINDRIVER="$BUILD_DIR/tests/windriver.exe"
# Ids of the main window's OPEN, session list and Export button, its system menu's "Archive
# this card", and the export dialog's Export button.
OPEN_BUTTON=20 SESSION_LIST=1004 EXPORT_BUTTON=1013 ARCHIVE_COMMAND=32 EXPORT_OK=1

WORK="$(mktemp -d "$BUILD_DIR/msi-test.XXXXXX")"
APP_PID=
cleanup() {
    [ -z "$APP_PID" ] || kill "$APP_PID" 2>/dev/null || true
    stop_pc "$PC"
    rm -rf "$WORK" "$PREFIX"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a command on the PC; its output is shown only when it fails.
run() {
    local what="$1" rc=0
    shift
    on_pc "$PC" "$@" </dev/null >"$WORK/last.log" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] || { cat "$WORK/last.log" >&2; fail "$what (exit code $rc)"; }
}
windriver() { on_pc "$PC" wine "$WINDRIVER" "$@" </dev/null 2>>"$WORK/windriver.log" | tr -d '\r'; }
# A registry value's data, empty when it is not there.
reg_value() {
    local which=(/ve) label='(Default)'
    [ $# -lt 2 ] || which=(/v "$2") label="$2"
    on_pc "$PC" wine reg query "$1" "${which[@]}" </dev/null 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$label *REG_[A-Z_]* *//p"
}
has_key() { on_pc "$PC" wine reg query "$1" </dev/null >/dev/null 2>&1; }

# The packages: this version's, two newer ones (a minor version up, and up again).
VERSION="$(project_version)"
IFS=. read -r MAJOR MINOR _ <<<"$VERSION"
NEWER="$MAJOR.$((MINOR + 1)).0" NEWEST="$MAJOR.$((MINOR + 2)).0"
msi_of() {
    local packages
    packages="$("$ROOT/scripts/package" --no-build --version "$1" --dist "$WORK/dist")" || fail "scripts/package --version $1"
    echo "${packages##*$'\n'}"
}
MSI="$(msi_of "$VERSION")" MSI_NEWER="$(msi_of "$NEWER")" MSI_NEWEST="$(msi_of "$NEWEST")"
[ "$(basename "$MSI")" = "CFUtility-$VERSION-x64.msi" ] || fail "the package is named $(basename "$MSI")"
msiinfo export "$MSI" Property | tr -d '\r' | grep -q $'^SecureCustomProperties\t\\(.*;\\)*ARCHIVEFOLDER\\(;\\|$\\)' ||
    fail "ARCHIVEFOLDER is no secure property: an elevated install would not see it"
product_code() { msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p'; }
# The entry of Apps & features of the package MSI.
uninstall_entry() { echo "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(product_code "$1")"; }
installed_files() { (cd "$INSTALL" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort); }
msiexec() { local rc=0; on_pc "$PC" wine msiexec "$@" /qn </dev/null >/dev/null 2>&1 || rc=$?; echo "$rc"; }

# 1. A fresh PC, its card reader holding the demo card; the utility in English there, its
#    reports written and not opened.
stop_pc "$PC"
rm -rf "$PREFIX"
start_pc "$PC" || fail "PC $PC did not start"
USER_PROFILE="$(on_pc "$PC" winepath -u "$(on_pc "$PC" wine cmd /c 'echo %USERPROFILE%' </dev/null 2>/dev/null | tr -d '\r')")"
DOCUMENTS="$USER_PROFILE/Documents"
[ -d "$DOCUMENTS" ] || fail "the PC's Documents folder $DOCUMENTS is not there"

# 2. The silent install.
[ "$(msiexec /i "$(windows_path_of "$MSI")" /l*v "$(windows_path_of "$WORK/install.log")")" -eq 0 ] ||
    { cat "$WORK/install.log" >&2; fail "msiexec /i $(basename "$MSI") /qn"; }
EXPECTED="$(printf '%s\n' CFUtility.exe GUIDE.txt SessionStore.dll tools tools/msftool.exe \
    HvkTnvCFUtilityLang{,DE,ES,FR,IT,PT}.dll | LC_ALL=C sort)"
INSTALLED="$(installed_files)"
[ "$INSTALLED" = "$EXPECTED" ] || fail "the installed files differ from the expected ones (< expected, > installed):
$(diff <(echo "$EXPECTED") <(echo "$INSTALLED") || true)"
! grep -qv $'\r$' "$INSTALL/GUIDE.txt" || fail "the installed GUIDE.txt has lines without CRLF endings"
for built in CFUtility.exe sessionstore/com/SessionStore.dll tools/msftool/msftool.exe; do
    installed="${built#sessionstore/com/}" installed="${installed/msftool\/msftool/msftool}"
    cmp -s "$INSTALL/$installed" "$BUILD_DIR/$built" || fail "the installed $installed is not the built $built"
done

# The store's class for the whole machine, as its own registration writes it, and no
# registration of the user's.
SERVER="$(reg_value "HKLM\\Software\\Classes\\CLSID\\$CLSID\\InprocServer32")"
[ "${SERVER,,}" = "${INSTALL_WIN,,}\\sessionstore.dll" ] || fail "the store's class names the server \"$SERVER\""
[ "$(reg_value "HKLM\\Software\\Classes\\CLSID\\$CLSID\\InprocServer32" ThreadingModel)" = Apartment ] ||
    fail "the store's class is not apartment-threaded"
[ "$(reg_value 'HKLM\Software\Classes\Quillmark.SessionMgr\CurVer')" = Quillmark.SessionMgr.1 ] &&
    [ "$(reg_value 'HKLM\Software\Classes\Quillmark.SessionMgr.1\CLSID')" = "$CLSID" ] ||
    fail "the store's ProgIDs are not registered"
! has_key "HKCU\\Software\\Classes\\CLSID\\$CLSID" || fail "the store's class is registered for the user too"

# The Start-menu shortcut (Wine's installer puts a machine's shortcuts into the user's
# menu), naming the program and its install folder as the folder it starts in.
SHORTCUT=
for menu in "$PREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
            "$USER_PROFILE/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"; do
    [ -f "$menu/$PRODUCT.lnk" ] && SHORTCUT="$menu/$PRODUCT.lnk"
done
[ -n "$SHORTCUT" ] || fail "no Start-menu shortcut \"$PRODUCT\""
LINKED="$(strings "$SHORTCUT"; strings -el "$SHORTCUT")"
grep -qxF "$INSTALL_WIN\\CFUtility.exe" <<<"$LINKED" || fail "the shortcut does not start $INSTALL_WIN\\CFUtility.exe"
grep -qF "$INSTALL_WIN\\" <<<"$(grep -vF CFUtility.exe <<<"$LINKED")" || fail "the shortcut does not start in $INSTALL_WIN"

# The entry of Apps & features of package MSI, of VERSION: name, publisher, version, and
# the product's icon.
check_entry() {
    local entry
    entry="$(uninstall_entry "$1")"
    [ "$(reg_value "$entry" DisplayName)" = "$PRODUCT" ] && [ "$(reg_value "$entry" Publisher)" = "Quillmark Ltd" ] &&
        [ "$(reg_value "$entry" DisplayVersion)" = "$2" ] ||
        fail "the uninstall entry $entry does not show $PRODUCT $2 of Quillmark Ltd"
    [ -f "$PREFIX/drive_c/windows/Installer/$(product_code "$1")/CFUtility.ico" ] ||
        fail "the product's icon was not kept for Apps & features"
}
check_entry "$MSI" "$VERSION"
[ -z "$(reg_value "$ARCHIVE_KEY" Folder)" ] || fail "an install without ARCHIVEFOLDER set the computer's archive folder"

# 3. The utility as the shortcut starts it: the card opened, a report exported, the card
#    archived; the reports and the archive in the user's Documents, nothing in the install
#    folder.
mkdir -p "$PREFIX/card"
run "msftool of the install folder building the demo card" \
    wine "$INSTALL/tools/msftool.exe" build "$(windows_path_of "$ROOT/demo/card.json")" 'E:\Orvexa.msf'
run "setting the utility's language" wine reg add "$PROFILE_KEY\\Language" /v LanguageIndex /t REG_DWORD /d 0 /f
run "not opening exported reports" wine reg add "$PROFILE_KEY\\Export" /v OpenFile /t REG_DWORD /d 0 /f
on_pc "$PC" wine start /wait "$(on_pc "$PC" winepath -w "$SHORTCUT")" </dev/null >"$WORK/utility.log" 2>&1 &
APP_PID=$!
windriver wait "$CAPTION" --timeout 60 >/dev/null || fail "the shortcut did not start the utility"
windriver press "$CAPTION" $OPEN_BUTTON >/dev/null
windriver rows "$CAPTION" $SESSION_LIST >/dev/null || fail "the utility did not list the demo card's sessions"
windriver press "$CAPTION" $EXPORT_BUTTON >/dev/null
windriver wait Export --timeout 30 >/dev/null || fail "no export dialog"
windriver press Export $EXPORT_OK >/dev/null
SAVED="$(windriver answer Export)" || fail "no message after the export"
REPORT="$(sed -n 's/^Your report has been generated and saved to "\(.*\)"\.$/\1/p' <<<"$SAVED")"
[[ "${REPORT,,}" == "$(on_pc "$PC" winepath -w "$DOCUMENTS" | tr -d '\r' | tr 'A-Z' 'a-z')\\tenvora orvexa\\export\\"* ]] ||
    fail "the report went to \"$REPORT\", not to Documents\\Tenvora Orvexa\\export:
$SAVED"
windriver syscommand "$CAPTION" $ARCHIVE_COMMAND >/dev/null
ARCHIVED="$(windriver answer "Archive this card")" || fail "no message from the archive run"
grep -q "^Archive file: .*\\\\Tenvora Orvexa Archive\\\\" <<<"$ARCHIVED" ||
    fail "the card was not archived into Documents\\Tenvora Orvexa Archive:
$ARCHIVED"
windriver close "$CAPTION" >/dev/null || fail "closing the utility"
timeout 30 tail --pid="$APP_PID" -f /dev/null || fail "the utility still runs 30 s after its window was closed"
APP_PID=
[ -n "$(find "$DOCUMENTS/Tenvora Orvexa/export" -name '*.html')" ] || fail "no report in Documents\\Tenvora Orvexa\\export"
[ "$(installed_files)" = "$EXPECTED" ] ||
    fail "the utility wrote into its install folder"

# What is the clinic's and never the installer's: the archive, the exports, the settings.
data_snapshot() {
    (cd "$DOCUMENTS" && find "Tenvora Orvexa" "Tenvora Orvexa Archive" -type f -exec md5sum {} + | LC_ALL=C sort)
    on_pc "$PC" wine reg query "$PROFILE_KEY" /s </dev/null 2>/dev/null | tr -d '\r'
}
data_snapshot >"$WORK/data.before"
check_data() {
    data_snapshot >"$WORK/data.after"
    cmp -s "$WORK/data.before" "$WORK/data.after" || fail "$1 changed the clinic's data (< before, > after):
$(diff "$WORK/data.before" "$WORK/data.after" || true)"
}

# 4. A newer package upgrades in place and sets the computer's archive folder; the next one,
#    given none, keeps it.
[ "$(msiexec /i "$(windows_path_of "$MSI_NEWER")" "ARCHIVEFOLDER=$SERVER_FOLDER")" -eq 0 ] ||
    fail "msiexec /i $(basename "$MSI_NEWER") ARCHIVEFOLDER=$SERVER_FOLDER /qn"
! has_key "$(uninstall_entry "$MSI")" || fail "the upgrade left the uninstall entry of $VERSION"
check_entry "$MSI_NEWER" "$NEWER"
[ "$(reg_value "$ARCHIVE_KEY" Folder)" = "$SERVER_FOLDER" ] || fail "ARCHIVEFOLDER did not set the computer's archive folder"
[ "$(msiexec /i "$(windows_path_of "$MSI_NEWEST")")" -eq 0 ] || fail "msiexec /i $(basename "$MSI_NEWEST") /qn"
[ "$(reg_value "$ARCHIVE_KEY" Folder)" = "$SERVER_FOLDER" ] || fail "an upgrade without ARCHIVEFOLDER lost the archive folder"
[ "$(installed_files)" = "$EXPECTED" ] ||
    fail "after the upgrades the install folder holds other files"
check_data "the upgrades"
LATEST_ENTRY="$(uninstall_entry "$MSI_NEWEST")"

# 5. An older package is refused, with the message Windows shows (Wine's installer only
#    ends, so the message is read from the package), and changes nothing.
msiinfo export "$MSI" LaunchCondition | tr -d '\r' |
    grep -q "^NOT WIX_DOWNGRADE_DETECTED"$'\t'"A newer version of \[ProductName\] is already installed\." ||
    fail "the package has no message for a refused downgrade"
[ "$(msiexec /i "$(windows_path_of "$MSI")")" -ne 0 ] || fail "the older package $(basename "$MSI") installed over $NEWEST"
[ "$(reg_value "$LATEST_ENTRY" DisplayVersion)" = "$NEWEST" ] || fail "the older package changed the installed version"
[ "$(installed_files)" = "$EXPECTED" ] ||
    fail "the older package changed the install folder"

# 6. The silent uninstall removes the program and leaves the clinic's data.
[ "$(msiexec /x "$(windows_path_of "$MSI_NEWEST")")" -eq 0 ] || fail "msiexec /x $(basename "$MSI_NEWEST") /qn"
[ ! -e "$INSTALL" ] || fail "the install folder stays: $(cd "$INSTALL" && find . -mindepth 1 -printf '%P ')"
! has_key "HKLM\\Software\\Classes\\CLSID\\$CLSID" || fail "the store's class stays registered"
! has_key 'HKLM\Software\Classes\Quillmark.SessionMgr' || fail "the store's ProgID stays registered"
[ ! -e "$SHORTCUT" ] || fail "the Start-menu shortcut stays"
! has_key "$LATEST_ENTRY" || fail "the uninstall entry stays"
[ -z "$(reg_value "$ARCHIVE_KEY" Folder)" ] || fail "the computer's archive folder stays set"
check_data "the uninstall"
echo "msi: installed, used, upgraded twice, refused an older package and uninstalled on $PC"
