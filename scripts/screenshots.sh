#!/usr/bin/env bash
# Takes the pictures in docs/screenshots/ again from the launcher as built here: the main window
# in each colour scheme, the application menu, the link editor, the details window and the delete
# confirmation. The launcher runs from a throw-away program folder with three sample links, on a
# virtual display of its own under openbox, and is driven from the keyboard with xdotool.
#
#   scripts/screenshots.sh [folder]    writes the PNG files into folder (default docs/screenshots)
#
# STARTORA_BUILD_DIR chooses the build folder (default build/; a configured one keeps its
# options); STARTORA_SCREENSHOTS_DISPLAY a display such as :81 (default: a free one).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${STARTORA_BUILD_DIR:-$root/build}"
out="$(mkdir -p "${1:-$root/docs/screenshots}" && cd "${1:-$root/docs/screenshots}" && pwd)"

fail() {
    echo "screenshots.sh: $*" >&2
    # What the screen showed, for finding out why.
    if [[ -n "${DISPLAY:-}" ]] && import -window root "${TMPDIR:-/tmp}/startora-screenshots-failure.png" 2>/dev/null; then
        echo "screenshots.sh: the screen at that moment: ${TMPDIR:-/tmp}/startora-screenshots-failure.png" >&2
    fi
    exit 1
}

STARTORA_SCREENSHOT_DEPS=1 "$root/scripts/install-deps.sh"

# Only the program is needed, built from the sources as they are now.
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target Startora >/dev/null ||
    fail "the launcher did not build (cmake --build $build --target Startora)"
[[ -x "$build/src/app/Startora" ]] || fail "no launcher at $build/src/app/Startora"

work="$(mktemp -d "${TMPDIR:-/tmp}/startora-screenshots.XXXXXX")"
pids=()
cleanup() {
    local status=$? pid log
    # The launcher first, the server last: the manager ends with its display.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid="${pids[i]}"
        kill "$pid" 2>/dev/null || true
        for _ in {1..30}; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if ((status != 0)); then
        for log in "$work"/*.log; do
            [[ -s "$log" ]] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; } >&2
        done
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Polls a command until it succeeds; a window that never comes is an error, not a long wait.
wait_until() {
    local what="$1"
    shift
    for _ in {1..150}; do
        if "$@"; then
            return 0
        fi
        sleep 0.1
    done
    fail "timed out waiting for $what"
}

# --- The display: Xvfb and openbox, with a home of their own ---
home="$work/home"
mkdir "$home"
chmod 700 "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
# The version check goes through a proxy that is not there: it fails at once, and the globe
# shows the same picture on every run.
export https_proxy=http://127.0.0.1:9 HTTPS_PROXY=http://127.0.0.1:9 http_proxy=http://127.0.0.1:9
if [[ -n "${STARTORA_SCREENSHOTS_DISPLAY:-}" ]]; then
    DISPLAY="$STARTORA_SCREENSHOTS_DISPLAY"
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -br -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
else
    # Xvfb picks a free display itself and writes its number on file descriptor 3.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    number_given() { grep -qs . "$work/display"; }
    wait_until "Xvfb to give its display number" number_given
    DISPLAY=":$(head -n1 "$work/display")"
fi
export DISPLAY
xvfb="${pids[0]}"
# A display that is taken already makes Xvfb end at once.
server_ready() {
    kill -0 "$xvfb" 2>/dev/null || fail "Xvfb ended (is $DISPLAY taken?)"
    xdpyinfo >/dev/null 2>&1
}
wait_until "the X server on $DISPLAY" server_ready
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
manager_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
wait_until "openbox to take the display" manager_running
# The pointer rests in a corner, away from anything that lights up under it.
xdotool mousemove 0 0

# --- The program folder ---
folder="$work/Startora"
mkdir "$folder"
cp "$build/src/app/Startora" "$folder/"
write_links() {
    local line
    : >"$folder/Setup.dat"
    # name; version; database folder; program; network folder;
    for line in "Cabinet Expert;10.1;cabinet-expert" "Firma Alfa SRL;8.5;firma-alfa" \
        "Firma Beta SA;9.0;firma-beta"; do
        IFS=';' read -r name version place <<<"$line"
        printf '%s;%s;/srv/kaldoria/%s/date;/srv/kaldoria/%s/Kaldoria.exe;/srv/kaldoria/%s/net;\r\n' \
            "$name" "$version" "$place" "$place" "$place" >>"$folder/Setup.dat"
    done
}

# --- Windows ---
MainTitle="Kaldor Launch Norvale Edition"

# The id of the shown window with exactly this title, or nothing.
shown() {
    { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; } | head -n1
}
# A shown window of the launcher other than this one, or nothing.
other_window() {
    { xdotool search --onlyvisible --class '^Startora$' 2>/dev/null || true; } | grep -vx "$1" | head -n1
}
wait_shown() {
    local title="$1" id=""
    for _ in {1..150}; do
        id="$(shown "$title")"
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        launcher_running || fail "the launcher ended before \"$title\" was shown"
        sleep 0.1
    done
    fail "the window \"$title\" was not shown"
}
wait_gone() {
    local title="$1"
    is_gone() { [[ -z "$(shown "$title")" ]]; }
    wait_until "\"$title\" to close" is_gone
}
launcher_running() {
    kill -0 "$launcher" 2>/dev/null
}
keys() {
    xdotool key --delay 80 "$@"
}
# A key tip sequence: Alt shows the tips, then each letter goes one level down.
key_tips() {
    keys alt
    sleep 0.2
    keys "$@"
}

# Saves the part of the screen the window covers, with a margin of that many pixels, once the
# picture has stopped changing (a window is shown before it is painted).
shoot() {
    local window="$1" margin="$2" name="$3" X Y WIDTH HEIGHT geometry previous="" current
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    geometry="$((WIDTH + 2 * margin))x$((HEIGHT + 2 * margin))+$((X - margin))+$((Y - margin))"
    for _ in {1..50}; do
        import -window root -crop "$geometry" +repage "$work/frame.png"
        current="$(md5sum <"$work/frame.png")"
        if [[ "$current" == "$previous" ]]; then
            # A blinking text cursor is shown again by a key that does not move it.
            if [[ -n "${4:-}" ]]; then
                keys "$4"
                sleep 0.15
                import -window root -crop "$geometry" +repage "$work/frame.png"
            fi
            cp "$work/frame.png" "$out/$name.png"
            echo "$out/$name.png ($geometry)"
            return 0
        fi
        previous="$current"
        sleep 0.25
    done
    # Only a blinking cursor keeps changing; the last frame serves.
    cp "$work/frame.png" "$out/$name.png"
    echo "$out/$name.png ($geometry, still changing)"
}

for scheme in Blue Black Silver; do
    lower="$(tr '[:upper:]' '[:lower:]' <<<"$scheme")"
    write_links
    printf '[BRNV]\r\nSkin=%s\r\n' "$scheme" >"$folder/config.ini"
    (cd "$folder" && exec ./Startora) >"$work/launcher.log" 2>&1 &
    launcher=$!
    pids+=("$launcher")

    main="$(wait_shown "$MainTitle")"
    xdotool windowactivate --sync "$main"
    # The main window and its menu keep a one-pixel edge of the black screen around them; the
    # other windows open over the main window and are shown within its bounds.
    shoot "$main" 1 "main-$lower"

    if [[ "$scheme" == Blue ]]; then
        key_tips f
        # The menu is a window of its own without a title: the program's one other window.
        menu_shown() { [[ -n "$(other_window "$main")" ]]; }
        wait_until "the application menu" menu_shown
        shoot "$main" 1 application-menu
        keys Escape
        menu_gone() { [[ -z "$(other_window "$main")" ]]; }
        wait_until "the application menu to close" menu_gone
        # Once more leaves the key tips.
        keys Escape
    fi

    # "Sterge legatura Kaldoria" (Home tab) asks first; Esc answers "No".
    key_tips h s
    wait_shown Confirm >/dev/null
    shoot "$main" 0 "message-box-$lower"
    keys Escape
    wait_gone Confirm

    # "Adauga legatura Kaldoria" (Home tab), filled in as a user would, the name field last.
    key_tips h f d
    wait_shown "Legatura  Kaldoria" >/dev/null
    # Plain letters only: xdotool types a letter missing from the keyboard map by remapping a
    # key for a moment, and the program may read the key after it is mapped back.
    xdotool type --delay 15 "Cabinet Contabil Targu Jiu"
    keys Tab
    xdotool type --delay 15 "10.2"
    keys Tab
    xdotool type --delay 15 "/srv/kaldoria/targu-jiu/Kaldoria.exe"
    keys Tab Tab
    xdotool type --delay 15 "/srv/kaldoria/targu-jiu/date"
    keys Tab Tab
    xdotool type --delay 15 "/srv/kaldoria/targu-jiu/net"
    # Back to the name (entering a field by Tab selects its text; End clears that).
    keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab End
    shoot "$main" 0 "link-editor-$lower" End
    # From the name field, Shift+Tab reaches "Cancel", the last in the tab order.
    keys shift+Tab space
    wait_gone "Legatura  Kaldoria"

    # "Vizualizare legatura Kaldoria" from the application menu.
    key_tips f v
    wait_shown "Detalii legatura" >/dev/null
    shoot "$main" 0 "details-$lower"
    keys Escape
    wait_gone "Detalii legatura"

    # "Exit" ends the launcher.
    keys alt+x
    for _ in {1..100}; do
        launcher_running || break
        sleep 0.1
    done
    launcher_running && fail "the launcher did not end after Exit"
    wait "$launcher" || fail "the launcher ended with an error"
    pids=("${pids[@]:0:${#pids[@]}-1}")
done
