#!/usr/bin/env bash
# Runs the Windows build's test programs under Wine, then starts the launcher from
# dist/Startora-win64.zip on a virtual X display as a smoke test. Run scripts/build-windows.sh
# first.
#
# The tests run on Qt's offscreen platform with LANG=ro_RO.UTF-8, which gives Wine the ANSI code
# page 1250, in a Wine prefix of their own. One line per program, then "N passed, N failed"; a
# program that cannot run on Windows passes as skipped, with its reason.
#
# Environment: STARTORA_WIN64_SDK, STARTORA_WIN64_BUILD_DIR (as for build-windows.sh),
# STARTORA_WINEPREFIX (default ~/.cache/startora/wine), STARTORA_TEST_DISPLAY (X display number
# for the smoke test, default 99), STARTORA_TEST_FILTER (a pattern for the program names).
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
sdk="${STARTORA_WIN64_SDK:-$HOME/.cache/startora/win64-sdk}"
prefix="$sdk/qt6-mingw"
build="${STARTORA_WIN64_BUILD_DIR:-$root/build-win64}"
zip="$root/dist/Startora-win64.zip"
display=":${STARTORA_TEST_DISPLAY:-99}"
filter="${STARTORA_TEST_FILTER:-}"
wine=/usr/lib/wine/wine64
mingw=x86_64-w64-mingw32

if [[ ! -x "$wine" ]]; then
    echo "test-windows.sh: $wine is missing; run scripts/windows-sdk.sh" >&2
    exit 1
fi
if ! compgen -G "$build/tst_*.exe" >/dev/null; then
    echo "test-windows.sh: no test programs in $build; run scripts/build-windows.sh" >&2
    exit 1
fi

# A Windows path list of Linux folders, through Wine's Z: drive.
winpath() {
    local out="" dir
    for dir in "$@"; do
        out+="${out:+;}Z:${dir//\//\\}"
    done
    printf '%s' "$out"
}

export WINEPREFIX="${STARTORA_WINEPREFIX:-$HOME/.cache/startora/wine}"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ro_RO.UTF-8
unset LC_ALL LC_CTYPE
gcc_dlls="$(dirname "$("$mingw-g++-posix" -print-libgcc-file-name)")"
runtime_path="$(winpath "$prefix/bin" "$gcc_dlls" "/usr/$mingw/lib")"
# Windows' offscreen platform reads fonts from one folder: Wine's own, the fonts a Windows
# desktop has (Tahoma among them).
fontdir="$(winpath /usr/share/wine/fonts)"

work="$(mktemp -d)"
cleanup() {
    [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null
    [[ -n "${wm_pid:-}" ]] && kill "$wm_pid" 2>/dev/null
    WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start=$SECONDS
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    echo "making the Wine prefix $WINEPREFIX (once)"
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
fi
# One server for the whole run instead of one per program.
/usr/lib/wine/wineserver -p 120 2>/dev/null

passed=0
failed=0

# Prints one line for a program from its QtTest text log and the exit code.
report() {
    local name="$1" log="$2" code="$3"
    local totals skip_reason
    totals="$(grep -m1 '^Totals:' "$log" 2>/dev/null)"
    if [[ "$code" -eq 0 && -n "$totals" ]]; then
        local p s
        p="$(sed -E 's/^Totals: ([0-9]+) passed.*/\1/' <<<"$totals")"
        s="$(sed -E 's/.* ([0-9]+) skipped.*/\1/' <<<"$totals")"
        if [[ "$p" -eq 0 && "$s" -gt 0 ]]; then
            skip_reason="$(grep -m1 '^SKIP' "$log" | sed -E 's/^SKIP +: [^ ]+ //')"
            printf 'skip  %-28s %s\n' "$name" "$skip_reason"
        else
            printf 'pass  %-28s %s passed, %s skipped\n' "$name" "$p" "$s"
        fi
        passed=$((passed + 1))
    else
        printf 'FAIL  %-28s exit %s; %s\n' "$name" "$code" "${totals:-no totals}"
        grep -E '^(FAIL!|   Actual|   Expected|   Loc:)' "$log" 2>/dev/null | head -20 | sed 's/^/      /'
        failed=$((failed + 1))
    fi
}

for exe in "$build"/tst_*.exe; do
    name="$(basename "$exe" .exe)"
    [[ -z "$filter" || "$name" == $filter ]] || continue
    log="$work/$name.txt"
    # QtTest writes its log to a file: a Windows program's console output does not reach us.
    # Wine keeps the Unix side's QT_* variables to itself and hands a Windows program only those
    # given as WINEQT_*, without the prefix (WINEPATH works the same way).
    (cd "$build" && WINEPATH="$runtime_path" WINEQT_PLUGIN_PATH="$(winpath "$prefix/plugins")" \
        WINEQT_QPA_PLATFORM=offscreen WINEQT_LOGGING_RULES='qt.qpa.*=false' \
        WINEQT_QPA_FONTDIR="$fontdir" \
        timeout 600 "$wine" "$exe" -o "Z:${log//\//\\},txt" >"$work/$name.out" 2>&1)
    report "$name" "$log" $?
done

# The smoke test: the launcher from the zip, alone in its folder with only what the zip holds,
# starts, shows its main window, and on being closed through the window system writes its files.
smoke() {
    local dir="$work/smoke"
    mkdir -p "$dir"
    unzip -q "$zip" -d "$dir" || return 1
    local program="$dir/Startora-win64/Startora.exe"
    [[ -f "$program" ]] || { echo "no Startora.exe in the zip"; return 1; }

    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local i
    for i in $(seq 50); do
        xdpyinfo -display "$display" >/dev/null 2>&1 && break
        sleep 0.2
    done
    DISPLAY="$display" openbox >"$work/wm.log" 2>&1 &
    wm_pid=$!

    # Wine's desktop process, started by whatever ran before without a display (making the
    # prefix, the tests), would take the launcher's windows too and show them nowhere: the
    # server ends with everything it runs, and the launcher starts a new one on this display.
    /usr/lib/wine/wineserver -k 2>/dev/null
    /usr/lib/wine/wineserver -w 2>/dev/null

    # Nothing of the build on the path: the zip must be complete.
    (cd "$dir/Startora-win64" && DISPLAY="$display" WINEPATH= WINEQT_PLUGIN_PATH= \
        "$wine" Startora.exe >"$work/startora.out" 2>&1) &
    local program_pid=$!
    local window=""
    for i in $(seq 120); do
        window="$(DISPLAY="$display" xdotool search --onlyvisible --name '^Kaldor Launch Norvale Edition$' 2>/dev/null | head -n1)"
        [[ -n "$window" ]] && break
        sleep 1
    done
    if [[ -z "$window" ]]; then
        echo "no main window after 120 s"
        kill "$program_pid" 2>/dev/null
        return 1
    fi
    echo "window \"$(DISPLAY="$display" xdotool getwindowname "$window")\""
    sleep 3
    # Closed by the window manager's own close key (openbox: Alt+F4), which sends
    # WM_DELETE_WINDOW; Wine hands that to the program as WM_CLOSE.
    DISPLAY="$display" xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
    for i in $(seq 60); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 1
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        echo "still running 60 s after its window was closed"
        kill "$program_pid" 2>/dev/null
        return 1
    fi
    local file
    for file in Setup.dat config.ini; do
        [[ -f "$dir/Startora-win64/$file" ]] || { echo "$file was not written"; return 1; }
    done
    grep -q '^\[BRNV\]' "$dir/Startora-win64/config.ini" || { echo "config.ini has no [BRNV]"; return 1; }
    echo "Setup.dat and config.ini written"
}

if [[ -z "$filter" || "smoke" == $filter ]]; then
    if [[ -f "$zip" ]]; then
        # Not in a subshell: the clean-up on exit must see the display and window manager it
        # started.
        if smoke >"$work/smoke.txt" 2>&1; then
            printf 'pass  %-28s %s\n' "smoke: zip's Startora.exe" "$(tail -n1 "$work/smoke.txt")"
            passed=$((passed + 1))
        else
            printf 'FAIL  %-28s %s\n' "smoke: zip's Startora.exe" "$(tr '\n' ' ' <"$work/smoke.txt")"
            failed=$((failed + 1))
        fi
    else
        printf 'FAIL  %-28s %s\n' "smoke: zip's Startora.exe" "no $zip; run scripts/build-windows.sh"
        failed=$((failed + 1))
    fi
fi

took=$((SECONDS - start))
echo "took $((took / 60)) min $((took % 60)) s"
echo "$passed passed, $failed failed"
((failed == 0))
