#!/usr/bin/env bash
# The Windows launcher from dist/Startora-win64.zip, under Wine on a virtual X display, in the
# situations a Windows session puts it in:
#
#   logout       edited, then ended by a logout (wineboot --end-session sends every window
#                WM_QUERYENDSESSION and WM_ENDSESSION): the edit is in Setup.dat, config.ini
#                is written, and the program has ended
#   read-only    run from a program folder it cannot write: its files go to
#                %LOCALAPPDATA%\Startora, seeded from the program folder, and the user is told
#                once; the program folder is left as it was
#   second copy  a second start ends, and the running launcher takes its request to come in
#                front of another program's window (whether it does is reported)
#
# One line per check ("pass  ..." or "FAIL  ..."), then "N passed, N failed". Called by
# scripts/test-windows.sh, and runs alone as well (after scripts/build-windows.sh).
#
# The read-only folder: the tests run as root, which writes into any folder, so the launcher
# runs there without the capability that lets root pass over file permissions (capsh --drop).
#
# Environment: STARTORA_WINEPREFIX (default ~/.cache/startora/wine), STARTORA_SESSION_DISPLAY
# (X display number, default 98), STARTORA_WIN64_ZIP (the zip to test).
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/xvfb.sh"
zip="${STARTORA_WIN64_ZIP:-$root/dist/Startora-win64.zip}"
display=":${STARTORA_SESSION_DISPLAY:-98}"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
main_title='^Kaldor Launch Norvale Edition$'

export WINEPREFIX="${STARTORA_WINEPREFIX:-$HOME/.cache/startora/wine}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ro_RO.UTF-8
unset LC_ALL LC_CTYPE

if [[ ! -f "$zip" ]]; then
    echo "FAIL  session checks                 no $zip; run scripts/build-windows.sh"
    echo "0 passed, 1 failed"
    exit 1
fi

work="$(mktemp -d)"
cleanup() {
    [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null
    [[ -n "${wm_pid:-}" ]] && kill "$wm_pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null
    [[ -n "${readonly_dir:-}" ]] && chmod -R u+w "$readonly_dir" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
fi
# Wine's desktop process must run on this display: end a server started without one.
"$wineserver" -k 2>/dev/null
"$wineserver" -w 2>/dev/null

start_xvfb "$display" "$work/xvfb.log"
DISPLAY="$display" openbox >"$work/wm.log" 2>&1 &
wm_pid=$!
export DISPLAY="$display"

# %LOCALAPPDATA% of the prefix, as the launcher sees it.
local_appdata="$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')"
local_appdata="$("$wine" winepath -u "$local_appdata" 2>/dev/null | tr -d '\r')"
user_folder="${local_appdata%/}/Startora"

unpack() {
    mkdir -p "$1"
    unzip -q "$zip" -d "$1" && [[ -f "$1/Startora-win64/Startora.exe" ]]
}

# Starts the launcher of a folder in the background, with any command put before Wine;
# sets started_pid.
start_launcher() {
    local folder="$1"
    shift
    (cd "$folder" && WINEPATH= WINEQT_PLUGIN_PATH= "$@" "$wine" Startora.exe \
        >>"$work/startora.out" 2>&1) &
    started_pid=$!
}

# Prints the id of the first visible window whose title matches, waiting up to $2 seconds.
wait_window() {
    local pattern="$1" seconds="${2:-120}" window="" i
    for ((i = 0; i < seconds * 2; i++)); do
        window="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1)"
        [[ -n "$window" ]] && { printf '%s\n' "$window"; return 0; }
        sleep 0.5
    done
    return 1
}

wait_ended() {
    local pid="$1" seconds="$2" i
    for ((i = 0; i < seconds * 2; i++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.5
    done
    return 1
}

# Ends a launcher that a failed check left running.
stop_launcher() {
    kill "$1" 2>/dev/null
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
}

links() { grep -c ';' "$1" 2>/dev/null || echo 0; }

seed_links() {
    printf 'Firma A;8.5;C:\\firma-a;C:\\firma-a\\a.exe;C:\\net;\r\nFirma B;9.1;C:\\firma-b;C:\\firma-b\\b.exe;C:\\net;\r\n' >"$1/Setup.dat"
}

check_logout() {
    local dir="$work/logout/Startora-win64" window confirm
    unpack "$work/logout" || { echo "the zip holds no Startora.exe"; return 1; }
    seed_links "$dir"
    start_launcher "$dir"
    local pid=$started_pid
    window="$(wait_window "$main_title")" || { echo "no main window"; stop_launcher "$pid"; return 1; }
    sleep 2
    # The edit: the grid's first link deleted with its Delete key, confirmed with the default
    # answer.
    xdotool windowactivate --sync "$window" key --clearmodifiers Delete 2>/dev/null
    confirm="$(wait_window '^Confirm$' 30)" || { echo "no confirmation for Delete"; stop_launcher "$pid"; return 1; }
    xdotool windowactivate --sync "$confirm" key --clearmodifiers Return 2>/dev/null
    sleep 2
    [[ "$(links "$dir/Setup.dat")" -eq 2 ]] || { echo "Setup.dat changed before the logout"; stop_launcher "$pid"; return 1; }
    "$wine" wineboot --end-session >"$work/wineboot.out" 2>&1
    if ! wait_ended "$pid" 60; then
        echo "still running 60 s after the logout"
        stop_launcher "$pid"
        return 1
    fi
    [[ -f "$dir/config.ini" ]] && grep -q '^\[BRNV\]' "$dir/config.ini" || { echo "config.ini not written"; return 1; }
    local count
    count="$(links "$dir/Setup.dat")"
    [[ "$count" -eq 1 ]] || { echo "Setup.dat holds $count links after the logout, not 1"; return 1; }
    echo "the deleted link is gone from Setup.dat, config.ini written, the program ended"
}

check_readonly() {
    local dir="$work/readonly/Startora-win64" window notice
    unpack "$work/readonly" || { echo "the zip holds no Startora.exe"; return 1; }
    seed_links "$dir"
    readonly_dir="$dir"
    chmod -R a-w "$dir"
    rm -rf "$user_folder"
    local before
    before="$(cd "$dir" && find . -printf '%p %s %T@\n' | sort | md5sum)"
    # Without the capability that lets root write into any folder (the wineserver it starts
    # goes without it too).
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
    local drop=(capsh --drop=cap_dac_override,cap_dac_read_search --)
    start_launcher "$dir" "${drop[@]}" -c '"$0" "$@"'
    local pid=$started_pid
    notice="$(wait_window '^Kaldor Launch Second Edition$' 120)" || {
        echo "no notice of the user's folder"
        stop_launcher "$pid"
        return 1
    }
    xdotool windowactivate --sync "$notice" key --clearmodifiers Return 2>/dev/null
    window="$(wait_window "$main_title")" || { echo "no main window"; stop_launcher "$pid"; return 1; }
    sleep 1
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
    if ! wait_ended "$pid" 60; then
        echo "still running 60 s after its window was closed (the close failed?)"
        stop_launcher "$pid"
        return 1
    fi
    local file
    for file in Setup.dat config.ini; do
        [[ -f "$user_folder/$file" ]] || { echo "no $file in $user_folder"; return 1; }
    done
    [[ "$(links "$user_folder/Setup.dat")" -eq 2 ]] || { echo "the program folder's links were not carried over"; return 1; }
    [[ "$(cd "$dir" && find . -printf '%p %s %T@\n' | sort | md5sum)" == "$before" ]] || {
        echo "the program folder changed"
        return 1
    }

    # The second start uses the user's folder without a word.
    start_launcher "$dir" "${drop[@]}" -c '"$0" "$@"'
    pid=$started_pid
    window="$(wait_window "$main_title")" || { echo "no main window at the second start"; stop_launcher "$pid"; return 1; }
    sleep 3
    if xdotool search --onlyvisible --name '^Kaldor Launch Second Edition$' >/dev/null 2>&1; then
        echo "the notice came again at the second start"
        stop_launcher "$pid"
        return 1
    fi
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
    wait_ended "$pid" 60 || { echo "the second start did not end"; stop_launcher "$pid"; return 1; }
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
    echo "files kept in ${user_folder#"$WINEPREFIX/"}, told once, program folder untouched"
}

check_second_copy() {
    local dir="$work/second/Startora-win64" window
    unpack "$work/second" || { echo "the zip holds no Startora.exe"; return 1; }
    start_launcher "$dir"
    local first=$started_pid
    window="$(wait_window "$main_title")" || { echo "no main window"; stop_launcher "$first"; return 1; }
    sleep 2
    # Another program's window in front, with the keyboard.
    xmessage -title Acoperire "Alt program" >/dev/null 2>&1 &
    local cover_pid=$! cover
    cover="$(wait_window '^Acoperire$' 30)" || { echo "no covering window"; kill "$cover_pid"; stop_launcher "$first"; return 1; }
    xdotool windowactivate --sync "$cover" 2>/dev/null
    [[ "$(xdotool getactivewindow 2>/dev/null)" == "$cover" ]] || { echo "the covering window did not take the front"; kill "$cover_pid"; stop_launcher "$first"; return 1; }
    start_launcher "$dir"
    local second=$started_pid
    if ! wait_ended "$second" 60; then
        echo "the second copy still runs after 60 s"
        stop_launcher "$second"
        stop_launcher "$first"
        return 1
    fi
    local code
    wait "$second"
    code=$?
    kill -0 "$first" 2>/dev/null || { echo "the first copy ended"; return 1; }
    local shown="" i
    for i in $(seq 60); do
        [[ "$(xdotool getactivewindow 2>/dev/null)" == "$window" ]] && { shown=1; break; }
        sleep 0.5
    done
    kill "$cover_pid" 2>/dev/null
    local count
    count="$(xdotool search --onlyvisible --name "$main_title" 2>/dev/null | wc -l)"
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 2>/dev/null
    wait_ended "$first" 60 || stop_launcher "$first"
    [[ "$code" -eq 0 ]] || { echo "the second copy ended with code $code"; return 1; }
    [[ "$count" -eq 1 ]] || { echo "$count main windows"; return 1; }
    local requests
    requests="$(find "$user_folder/instance/requests" -type f 2>/dev/null | wc -l)"
    [[ "$requests" -eq 0 ]] || { echo "the first copy did not take the second one's request"; return 1; }
    # The front is reported, not required: Wine 8's X11 driver never asks the window manager
    # to activate a window it manages. SetForegroundWindow only changes Wine's own idea of
    # the active window (its driver moves the X focus itself only for windows no manager
    # handles, and it has no _NET_ACTIVE_WINDOW request at all), and Qt's raise() changes
    # nothing in Wine's stacking, where the launcher is already the top window. A window
    # minimised by the manager is not even known as minimised to Windows programs there (Wine
    # ignores the manager's iconic state for a window without a minimise box, which the main
    # window has none of), so no restore reaches it either. Minimising and restoring the window,
    # or hiding and showing it, does reach openbox (a mapped window is activated) but not icewm,
    # and on Windows would play both animations at every second start, so the launcher keeps to
    # Windows' own calls (SW_RESTORE when minimised, SetForegroundWindow). The same program on
    # Linux comes to the front.
    if [[ -n "$shown" ]]; then
        echo "the second copy ended, the first one took its request and came to the front"
    else
        echo "the second copy ended, the first one took its request (not brought to the front under Wine)"
    fi
}

passed=0
failed=0
for check in logout readonly second_copy; do
    name="session: ${check//_/ }"
    if "check_$check" >"$work/$check.txt" 2>&1; then
        printf 'pass  %-28s %s\n' "$name" "$(tail -n1 "$work/$check.txt")"
        passed=$((passed + 1))
    else
        printf 'FAIL  %-28s %s\n' "$name" "$(tr '\n' ' ' <"$work/$check.txt")"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
((failed == 0))
