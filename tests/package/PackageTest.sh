#!/usr/bin/env bash
# The portable package as a clinician gets it: unpacked into a folder whose name has a
# space, installed with install.cmd, the utility started from it, msftool used on a path
# with spaces, then uninstalled with uninstall.cmd.
#   PackageTest.sh BUILD_DIR
set -euo pipefail
BUILD_DIR="$1"
source "$(dirname "$0")/../../scripts/lib.sh"

CAPTION="Tenvora Orvexa Compact Flash Utility (ALPHA version)"
CLSID_KEY='HKCR\CLSID\{2F74B5D8-EFC0-44B2-A0F9-F284A7DB96F9}'
WINDRIVER="$BUILD_DIR/tests/windriver.exe"

WORK="$(mktemp -d "$BUILD_DIR/package-test.XXXXXX")"
APP_PID=
# The other tests need the store registered from the build tree, whatever happened here.
cleanup() {
    [ -z "$APP_PID" ] || kill "$APP_PID" 2>/dev/null || true
    wine regsvr32 /s "$BUILD_DIR/sessionstore/com/SessionStore.dll" </dev/null >/dev/null 2>&1 ||
        echo "PackageTest: could not register $BUILD_DIR/sessionstore/com/SessionStore.dll again" >&2
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a command under the name of what it shows; its output is shown only when it fails.
run() {
    local what="$1" rc=0
    shift
    "$@" </dev/null >"$WORK/last.log" 2>&1 || rc=$?
    [ "$rc" -eq 0 ] || { cat "$WORK/last.log" >&2; fail "$what (exit code $rc)"; }
}

windows_path() { winepath -w "$1" 2>/dev/null; }

registered_server() {
    wine reg query "$CLSID_KEY\\InprocServer32" /ve </dev/null 2>/dev/null |
        tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p'
}

# 1. The zip holds one folder with exactly the package's files.
PACKAGES="$("$ROOT/scripts/package" --no-build --dist "$WORK/dist")" || fail "scripts/package --no-build"
ZIP="${PACKAGES%%$'\n'*}"
[[ "$(basename "$ZIP")" =~ ^CFUtility-[0-9]+\.[0-9]+\.[0-9]+-win64\.zip$ ]] || fail "package name: $ZIP"
[ -f "$ZIP" ] || fail "scripts/package printed $ZIP, which does not exist"
TOP="$(basename "$ZIP" .zip)"
EXPECTED="$(printf "$TOP/%s\n" "" CFUtility.exe GUIDE.txt SessionStore.dll export/ install.cmd msftool.exe \
    uninstall.cmd HvkTnvCFUtilityLang{,DE,ES,FR,IT,PT}.dll | LC_ALL=C sort)"
LISTED="$(unzip -Z1 "$ZIP" | LC_ALL=C sort)"
[ "$LISTED" = "$EXPECTED" ] ||
    fail "the package's files differ from the expected ones (< expected, > packed):
$(diff <(echo "$EXPECTED") <(echo "$LISTED") || true)"

unzip -q "$ZIP" -d "$WORK/Orvexa CF Utility" || fail "unzipping $ZIP"
PKG="$WORK/Orvexa CF Utility/$TOP"
for f in install.cmd uninstall.cmd GUIDE.txt; do
    ! grep -qv $'\r$' "$PKG/$f" || fail "$f has lines without CRLF endings"
done

# 2. install.cmd registers the unpacked store.
run "install.cmd from a folder with a space" wine cmd /c "$(windows_path "$PKG/install.cmd")"
REGISTERED="$(registered_server)"
EXPECTED_DLL="$(windows_path "$PKG/SessionStore.dll")"
[ "${REGISTERED,,}" = "${EXPECTED_DLL,,}" ] ||
    fail "after install.cmd the store's server is \"$REGISTERED\", not \"$EXPECTED_DLL\""

# 3. The unpacked utility starts (the store registered, no "Error..." box in the way) and
#    ends when its window is closed. English, so that no language question comes first.
run "setting the utility's language to English" \
    wine reg add 'HKCU\Software\Quillmark Ltd\CFUtility\Language' /v LanguageIndex /t REG_DWORD /d 0 /f
(cd "$PKG" && exec wine CFUtility.exe </dev/null >"$WORK/utility.log" 2>&1) &
APP_PID=$!
run "the main window of the unpacked CFUtility.exe" \
    wine "$WINDRIVER" wait "$CAPTION" --dismiss "Error..." --timeout 60
run "closing the main window" wine "$WINDRIVER" close "$CAPTION"
timeout 30 tail --pid="$APP_PID" -f /dev/null || fail "CFUtility.exe still runs 30 s after its window was closed"
APP_RC=0
wait "$APP_PID" || APP_RC=$?
APP_PID=
[ "$APP_RC" -eq 0 ] || { cat "$WORK/utility.log" >&2; fail "CFUtility.exe ended with exit code $APP_RC"; }

# 4. msftool works on a path with spaces.
CARD="$(windows_path "$PKG")\\test card.msf"
run "msftool create \"$CARD\"" wine "$PKG/msftool.exe" create "$CARD" --capacity-blocks 1000
run "msftool verify \"$CARD\"" wine "$PKG/msftool.exe" verify "$CARD"

# 5. uninstall.cmd removes the registration.
run "uninstall.cmd from a folder with a space" wine cmd /c "$(windows_path "$PKG/uninstall.cmd")"
! wine reg query "$CLSID_KEY" </dev/null >/dev/null 2>&1 || fail "$CLSID_KEY is still there after uninstall.cmd"
echo "package: unpacked, installed, started and uninstalled from \"$PKG\""
