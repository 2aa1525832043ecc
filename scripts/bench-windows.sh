#!/usr/bin/env bash
# Start-up of the Windows program under Wine beside a bare Qt window built with the same SDK:
# process start to the first map of the window, medians of alternating starts, and their ratio,
# printed by the native bench/bench_startup. Both programs run from a copy of the zip's folder
# (dist/Startora-win64: the program, the Qt, curl and mingw DLLs, platforms/qwindows.dll), so
# they load the same DLLs from the same layout.
#
#   scripts/bench-windows.sh [runs]      (default 15 runs each)
#
# Needs scripts/build-windows.sh to have made dist/Startora-win64, and a native build of
# bench_startup (build/, or STARTORA_BUILD_DIR). Environment: STARTORA_WIN64_SDK,
# STARTORA_WINEPREFIX (default ~/.cache/startora/wine), STARTORA_BENCH_DISPLAY (X display
# number, default 98).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/xvfb.sh"
sdk="${STARTORA_WIN64_SDK:-$HOME/.cache/startora/win64-sdk}"
prefix="$sdk/qt6-mingw"
native="${STARTORA_BUILD_DIR:-$root/build}"
folder="$root/dist/Startora-win64"
display=":${STARTORA_BENCH_DISPLAY:-98}"
runs="${1:-15}"
wine=/usr/lib/wine/wine64
mingw=x86_64-w64-mingw32

[[ -x "$wine" ]] || { echo "bench-windows.sh: $wine is missing; run scripts/windows-sdk.sh" >&2; exit 1; }
[[ -f "$folder/Startora.exe" ]] ||
    { echo "bench-windows.sh: no $folder/Startora.exe; run scripts/build-windows.sh" >&2; exit 1; }
cmake --build "$native" --target bench_startup >/dev/null ||
    { echo "bench-windows.sh: bench_startup did not build in $native" >&2; exit 1; }

work="$(mktemp -d)"
cleanup() {
    [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null
    WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The bare window: bench/bare_window.cpp against the SDK's Qt, a GUI program like Startora.exe.
"$mingw-g++-posix" -O2 -std=c++17 -mwindows -Wno-attributes "$root/bench/bare_window.cpp" \
    -I"$prefix/include" -I"$prefix/include/QtCore" -I"$prefix/include/QtGui" \
    -I"$prefix/include/QtWidgets" -L"$prefix/lib" \
    -lQt6EntryPoint -lQt6Widgets -lQt6Gui -lQt6Core -lshell32 -o "$work/bench_bare_window.exe"
mkdir "$work/bare"
cp -r "$folder/." "$work/bare/"
rm "$work/bare/Startora.exe"
mv "$work/bench_bare_window.exe" "$work/bare/"

export WINEPREFIX="${STARTORA_WINEPREFIX:-$HOME/.cache/startora/wine}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=ro_RO.UTF-8
export STARTORA_WINE="$wine"
unset LC_ALL LC_CTYPE
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "making the Wine prefix $WINEPREFIX (once)"
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
fi

# No window manager: the first map is the program's own window.
start_xvfb "$display" "$work/xvfb.log"
# A server already running for another display would keep Wine's desktop there; one server,
# started here and kept for the whole run, serves every start.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true
DISPLAY="$display" /usr/lib/wine/wineserver -p 600
# Wine's own start-up (its desktop process, the prefix's registry) is not the program's.
DISPLAY="$display" "$wine" cmd /c exit >/dev/null 2>&1 || true

DISPLAY="$display" "$native/bench/bench_startup" "$runs" "$folder/Startora.exe" \
    "$work/bare/bench_bare_window.exe"
