# Shared by the scripts: paths, package installation and the project's Wine prefix.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
export WINEPREFIX="$BUILD/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers: the prefix needs neither .NET nor the HTML engine.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"

PACKAGES=(cmake make g++ g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          wine wine64 googletest xvfb imagemagick x11-apps xauth zip unzip python3 fonts-liberation
          chromium poppler-utils wixl msitools zlib1g-dev libz-mingw-w64-dev)

# The version that project() gives in CMakeLists.txt.
project_version() { sed -n 's/^[[:space:]]*project(CFUtility VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt" | head -n 1; }

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

install_missing_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    if [ ! -f "$BUILD/Makefile" ]; then
        cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
              -DCMAKE_BUILD_TYPE=Release >/dev/null
    fi
    cmake --build "$BUILD" -j"$(nproc)"
}

# The application folder of scripts/run and scripts/screenshots: the program, the language
# modules beside it, the store, and the export folder the reports go to.
APPDIR="$BUILD/app"
CAPTION="Tenvora Orvexa Compact Flash Utility (ALPHA version)"
prepare_app_folder() {
    mkdir -p "$APPDIR/export"
    cp "$BUILD/CFUtility.exe" "$BUILD"/lang/*.dll "$BUILD/sessionstore/com/SessionStore.dll" "$APPDIR/"
}

# The demo card: its one session file, so that OPEN finds it on the card by itself.
prepare_demo_card() {
    rm -f "$BUILD"/cards/e/*.msf
    wine "$BUILD/tools/msftool/msftool.exe" build "$(winepath -w "$ROOT/demo/card.json")" 'E:\Orvexa.msf' \
        </dev/null >/dev/null 2>"$BUILD/msftool.log" || { cat "$BUILD/msftool.log" >&2; exit 1; }
}

register_store() { wine regsvr32 /s "$APPDIR/SessionStore.dll" >/dev/null 2>&1 </dev/null; }

# Wine's loader (Debian's has no preloader) is linked at a fixed address, and the heap that
# the kernel places at a random distance after it now and then covers the address where
# Wine maps the shared user data: the program then ends at its start with exit code 1
# ("failed to map the shared user data: c0000018", an err message, which WINEDEBUG=-all
# hides), about one start in a few thousand. Without address randomization the heap starts
# right after the loader, far below that address.
without_aslr() { setarch "$(uname -m)" -R "$@"; }

# The prefix is created once; the null graphics driver keeps tests off any display.
ensure_wine_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix in $WINEPREFIX"
        wineboot -i >/dev/null 2>&1

    fi
    map_arial_to_liberation_sans
    keep_user_folders_in_prefix
}

# Wine links the prefix user's Documents, Desktop and the like to the Unix home: what the
# programs keep in Documents (the archive's first folder) would land outside the build and
# stay from one run to the next. Each link becomes a folder of the prefix's own.
keep_user_folders_in_prefix() {
    local link
    for link in "$WINEPREFIX"/drive_c/users/*/*; do
        [ -L "$link" ] || continue
        case "$(readlink -f "$link")" in
            "$WINEPREFIX"/*) ;;
            *) rm "$link" && mkdir "$link" ;;
        esac
    done
}

# The dialogs are set in Arial, which Wine does not have: without it they would take
# another font, wider or narrower, and texts would fit or be cut otherwise than on
# Windows. Liberation Sans has Arial's metrics; the prefix takes it wherever Arial is
# asked for.
map_arial_to_liberation_sans() {
    grep -q '^"Arial"="Liberation Sans"' "$WINEPREFIX/user.reg" 2>/dev/null && return 0
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f >/dev/null 2>&1
}

set_graphics_driver() {
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$1" /f >/dev/null 2>&1
}

# The test prefix's card readers: E: is a removable drive ("floppy") whose card is the
# folder build/cards/e; F: is one whose card is a small tmpfs when this machine lets us
# mount one (else a plain folder, and the test that needs a small card says so).
# Wine reads drive types when its server starts: the server is restarted when the
# drives were not set up yet.
# The script that sets them up first holds them for the scripts it runs: it alone takes the
# small card away again (release_card_drives), also a mount an earlier run left.
setup_card_drives() {
    local cards="$BUILD/cards"
    mkdir -p "$cards/e" "$cards/f"
    [ -n "${CARD_DRIVES_HOLDER:-}" ] || export CARD_DRIVES_HOLDER=$$
    if ! mountpoint -q "$cards/f"; then
        as_root mount -t tmpfs -o size=24m tmpfs "$cards/f" 2>/dev/null || true
    fi
    ln -sfn "$cards/e" "$WINEPREFIX/dosdevices/e:"
    ln -sfn "$cards/f" "$WINEPREFIX/dosdevices/f:"
    if ! grep -q '"e:"="floppy"' "$WINEPREFIX/system.reg" 2>/dev/null ||
       ! grep -q '"f:"="floppy"' "$WINEPREFIX/system.reg" 2>/dev/null; then
        wine reg add 'HKLM\Software\Wine\Drives' /v 'e:' /d floppy /f >/dev/null 2>&1
        wine reg add 'HKLM\Software\Wine\Drives' /v 'f:' /d floppy /f >/dev/null 2>&1

        wineserver -k 2>/dev/null || true
    fi
}
release_card_drives() {
    [ "${CARD_DRIVES_HOLDER:-}" = $$ ] || return 0
    if mountpoint -q "$BUILD/cards/f"; then
        as_root umount "$BUILD/cards/f" || echo "cannot unmount the small card $BUILD/cards/f" >&2
    fi
}

# What a script leaves when it ends, also on failure or Ctrl+C (its EXIT trap): every
# process of the prefix (the server, the desktop and its keeper, programs still open), then
# the small card, which a process still holding a file on it would keep mounted.
end_wine_session() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    release_card_drives
}

# Other PCs, for the tests of an archive folder that several computers share: a prefix
# each under build/pcs, made once and kept. Wine sets the computer name from the host name
# when a prefix's server starts, so each PC's server starts in a UTS namespace of its own
# whose host name is the PC's (unshare, as root); every process it serves then has that
# computer name, wherever it runs. The utility can run there too: null graphics driver,
# E: a removable drive, Arial as Liberation Sans, the user's folders the prefix's own, and
# the build's store, registered when the prefix is made (regsvr32 takes seconds).
pc_prefix() { echo "$BUILD/pcs/$1"; }
on_pc() { local name=$1; shift; WINEPREFIX="$(pc_prefix "$name")" "$@"; }
stop_pc() { on_pc "$1" wineserver -k 2>/dev/null || true; on_pc "$1" wineserver -w 2>/dev/null || true; }
boot_pc() {
    on_pc "$1" unshare --uts sh -c 'hostname "$1" && wineserver -p && wineboot -i' sh "$1" </dev/null >/dev/null 2>&1
}
# A drive is seen only when its link is there as the server starts: E: is the prefix's
# folder "card" until a test links it to a card of its own.
pc_card_reader() {
    [ -d "$1/dosdevices" ] || return 0
    mkdir -p "$1/card"
    ln -sfn ../card "$1/dosdevices/e:"
}
# Starts PC NAME, making its prefix first when needed. A server of the prefix that runs
# already is stopped first: it may have started under another name.
start_pc() {
    local name=$1 prefix
    prefix="$(pc_prefix "$name")"
    stop_pc "$name"
    mkdir -p "$prefix"
    pc_card_reader "$prefix"
    boot_pc "$name" || { echo "cannot start the Wine server of PC $name in $prefix" >&2; return 1; }
    if ! grep -q '"e:"="floppy"' "$prefix/system.reg" 2>/dev/null; then
        on_pc "$name" set_graphics_driver null
        on_pc "$name" map_arial_to_liberation_sans
        on_pc "$name" wine reg add 'HKLM\Software\Wine\Drives' /v 'e:' /d floppy /f </dev/null >/dev/null 2>&1
        stop_pc "$name"  # drives and their types are read when the server starts
        pc_card_reader "$prefix"
        boot_pc "$name"
    fi
    on_pc "$name" keep_user_folders_in_prefix
    local computer
    computer="$(on_pc "$name" wine cmd /c 'echo %COMPUTERNAME%' </dev/null 2>/dev/null | tr -d '\r')"
    [ "$computer" = "$name" ] || { echo "PC $name started with the computer name \"$computer\"" >&2; return 1; }
}

# The share \\SERVER\SHARE of a prefix made the host folder FOLDER: Wine reaches a UNC path
# through the link dosdevices/unc/SERVER/SHARE. Removing it takes the folders left empty
# above it too: where dosdevices/unc/SERVER is a folder, creating \\SERVER\SHARE would make
# a folder of the prefix, where Windows finds no share.
link_unc_share() {
    mkdir -p "$1/dosdevices/unc/$2"
    ln -sfn "$4" "$1/dosdevices/unc/$2/$3"
}
unlink_unc_share() {
    rm -f "$1/dosdevices/unc/$2/$3"
    rmdir "$1/dosdevices/unc/$2" 2>/dev/null && rmdir "$1/dosdevices/unc" 2>/dev/null || true
}

# A host path as the prefixes' Z: drive (the host's root) names it, with no Wine process.
windows_path_of() { local p="Z:$1"; echo "${p//\//\\}"; }
