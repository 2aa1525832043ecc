# The database engine's part of scripts/test-windows.sh, which sources this file: the 32-bit
# engine bridge under Wine with the stand-in engine (tests/engine32) registered in the test
# prefix's registry as the real engine registers itself.
#
#   engine_prepare        before the test programs: a prefix that runs 32-bit programs, and
#                         STARTORA_ENGINE32_DIR for tst_enginebridge
#   engine_launch_tests   after the smoke test: the zip's launcher, on the virtual display,
#                         launches a link through its bridge into the stand-in engine; then a
#                         launch without the bridge ends in the message and leaves it usable
#
# Uses test-windows.sh's variables: root, build, zip, display, work, wine, passed, failed.

engine_build="${STARTORA_WIN64_BUILD_DIR:-$root/build-win64}-engine32"
engine_key='HKLM\Software\Borland\Database Engine'

# Sets the engine's folder in the 32-bit view of the registry, as its installer does.
engine_register() {
    "$wine" reg add "$engine_key" /v DLLPATH /t REG_SZ /d "$1" /f /reg:32 >/dev/null 2>&1
}

engine_prepare() {
    # The bridge is a 32-bit program: the prefix needs its 32-bit half (wine32), which a prefix
    # made before wine32 was installed lacks until it is updated.
    if [[ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]]; then
        echo "updating the Wine prefix for 32-bit programs (once)"
        "$wine" wineboot -u >/dev/null 2>&1
    fi
    if [[ -f "$engine_build/startora-engine32.exe" ]]; then
        export STARTORA_ENGINE32_DIR="$(winpath "$engine_build")"
    fi
}

# Waits up to $2 seconds for a visible window whose name matches $1; prints its id.
engine_window() {
    local i id
    for i in $(seq "$2"); do
        id="$(DISPLAY="$display" xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)"
        [[ -n "$id" ]] && { printf '%s\n' "$id"; return 0; }
        sleep 1
    done
    return 1
}

# Starts the launcher of $1 on the display and launches its first link from the grid's pop-up
# menu ("Intrare", its first entry). Sets engine_pid and engine_main (the main window's id).
engine_start_and_launch() {
    local app="$1" window
    /usr/lib/wine/wineserver -k 2>/dev/null
    /usr/lib/wine/wineserver -w 2>/dev/null
    (cd "$app" && DISPLAY="$display" WINEPATH= WINEQT_PLUGIN_PATH= \
        "$wine" Startora.exe >"$work/engine-startora.out" 2>&1) &
    engine_pid=$!
    window="$(engine_window '^Kaldor Launch Norvale Edition$' 120)" || {
        echo "no main window after 120 s"
        return 1
    }
    sleep 3
    DISPLAY="$display" xdotool windowactivate --sync "$window" 2>/dev/null
    DISPLAY="$display" xdotool key --clearmodifiers Menu 2>/dev/null
    sleep 1
    DISPLAY="$display" xdotool key --clearmodifiers Down Return 2>/dev/null
    engine_main="$window"
}

engine_wait_end() {
    local i
    for i in $(seq "$1"); do
        kill -0 "$engine_pid" 2>/dev/null || return 0
        sleep 1
    done
    kill "$engine_pid" 2>/dev/null
    return 1
}

# Microseconds since the epoch; the locale's decimal mark does not matter.
engine_clock() { printf '%s\n' "${EPOCHREALTIME//[!0-9]/}"; }

# Waits for the main window to close and then for the launcher to end, both polled every 20 ms,
# and prints the time between the two. Fails when the window is still open after $1 seconds, or
# the launcher still runs $2 seconds after its window closed (a process that lingers after its
# window has gone looks ended to the user, who may start it again and find it still holding its
# files).
engine_closing_time() {
    local open_limit=$(($1 * 1000000)) end_limit=$(($2 * 1000000)) start closed="" now
    start="$(engine_clock)"
    while kill -0 "$engine_pid" 2>/dev/null; do
        now="$(engine_clock)"
        if [[ -z "$closed" ]]; then
            DISPLAY="$display" xwininfo -id "$engine_main" 2>/dev/null | grep -q IsViewable ||
                closed="$now"
            ((now - start < open_limit)) || { echo "the window still open after $1 s"; return 1; }
        elif ((now - closed >= end_limit)); then
            echo "still running $2 s after its window closed"
            return 1
        fi
        sleep 0.02
    done
    now="$(engine_clock)"
    [[ -n "$closed" ]] || closed="$now"
    local ms=$(((now - closed) / 1000))
    printf '%d.%03d s\n' $((ms / 1000)) $((ms % 1000))
}

# A launch configures the stand-in engine through the zip's bridge, in the launch's order, then
# starts the link's program, and the launcher closes by itself.
engine_e2e_launch() {
    local dir="$work/engine-e2e"
    rm -rf "$dir" && mkdir -p "$dir/engine"
    unzip -q "$zip" -d "$dir" || return 1
    local app="$dir/Startora-win64"
    [[ -f "$app/startora-engine32.exe" ]] || { echo "the zip has no startora-engine32.exe"; return 1; }
    [[ ! -e "$app/IDAPI32.DLL" ]] || { echo "the zip holds the stand-in engine"; return 1; }
    cp "$engine_build/fake-engine/IDAPI32.DLL" "$dir/engine/"
    printf 'alias\tKALDOR\tPARADOX\tPATH:C:\\old\r\nnode\tLANGDRIVER\tascii\r\nnode\tNET DIR\tC:\\old\r\n' \
        >"$dir/engine/fake-engine.cfg"
    engine_register "$(winpath "$dir/engine")"
    # The link's program: the marker, which writes "<its path>.ran" when it runs.
    cp "$build/startora_marker.exe" "$app/kaldoria.exe"
    printf 'Firma;8.5;D:\\Firma;%s;\\\\srv\\net;\r\n' "$(winpath "$app/kaldoria.exe")" >"$app/Setup.dat"

    engine_start_and_launch "$app" || return 1
    local i
    for i in $(seq 60); do
        [[ -f "$app/kaldoria.exe.ran" ]] && break
        sleep 1
    done
    [[ -f "$app/kaldoria.exe.ran" ]] || {
        echo "the link's program did not run; engine log: $(tr '\r\n' '  ' <"$dir/engine/fake-engine.log" 2>/dev/null)"
        return 1
    }
    local closing
    closing="$(engine_closing_time 30 10)" || {
        echo "the launcher did not close after the launch: $closing"
        kill "$engine_pid" 2>/dev/null
        return 1
    }

    # The calls in the launch's order, handles left out.
    local expected actual
    expected="$(printf '%s\n' \
        'DbiInit(NULL) = 0000' \
        'DbiDeleteAlias(NULL, "FIRMAALIAS") = 2208' \
        'DbiAddAlias(NULL, "FIRMAALIAS", "PARADOX", "PATH:D:\Firma\NEW\FIRMA", 1) = 0000' \
        'DbiDeleteAlias(NULL, "LUNAALIAS") = 2208' \
        'DbiAddAlias(NULL, "LUNAALIAS", "PARADOX", "PATH:D:\Firma\NEW\LUNA", 1) = 0000' \
        'DbiDeleteAlias(NULL, "KALDOR") = 0000' \
        'DbiAddAlias(NULL, "KALDOR", "PARADOX", "PATH:D:\Firma\DATA", 1) = 0000' \
        'DbiDeleteAlias(NULL, "KALDORALIAS") = 2208' \
        'DbiAddAlias(NULL, "KALDORALIAS", "PARADOX", "PATH:D:\Firma\NEW\DATA", 1) = 0000' \
        'DbiCfgSave(NULL, NULL, 1) = 0000' \
        'DbiInit(NULL) = 0000' \
        'DbiOpenCfgInfoList(NULL, 0, 0, "\DRIVERS\PARADOX\INIT" -> H) = 0000' \
        'DbiSetToBegin(H) = 0000' \
        'DbiGetNextRecord(H, 2, buffer, NULL) = 0000' \
        'DbiGetNextRecord(H, 2, buffer, NULL) = 0000' \
        'DbiModifyRecord(H, {"NET DIR", "\\srv\net"}, 1) = 0000' \
        'DbiExit() = 0000' \
        'DbiExit() = 0000')"
    actual="$(tr -d '\r' <"$dir/engine/fake-engine.log" | sed -E 's/\b[0-9a-f]{5,8}\b/H/g')"
    if [[ "$actual" != "$expected" ]]; then
        echo "engine calls differ:"
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | head -20
        return 1
    fi
    grep -q $'^node\tNET DIR\t\\\\\\\\srv\\\\net\r$' "$dir/engine/fake-engine.state" ||
        { echo "NET DIR not in the engine's configuration"; return 1; }
    echo "aliases and NET DIR configured through the bridge, then the program ran; the launcher ended $closing after its window closed"
}

# Without the bridge the launch ends in the engine message; the launcher stays usable and ends
# when its window is closed.
engine_e2e_no_bridge() {
    local dir="$work/engine-nobridge"
    rm -rf "$dir" && mkdir -p "$dir"
    unzip -q "$zip" -d "$dir" || return 1
    local app="$dir/Startora-win64"
    rm -f "$app/startora-engine32.exe"
    cp "$build/startora_marker.exe" "$app/kaldoria.exe"
    printf 'Firma;8.5;D:\\Firma;%s;\\\\srv\\net;\r\n' "$(winpath "$app/kaldoria.exe")" >"$app/Setup.dat"

    local box
    engine_start_and_launch "$app" || return 1
    box="$(engine_window '^Kaldor Launch Second Edition$' 60)" || {
        kill "$engine_pid" 2>/dev/null
        echo "no message box after a launch without the bridge"
        return 1
    }
    DISPLAY="$display" xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null
    sleep 2
    [[ ! -f "$app/kaldoria.exe.ran" ]] || { echo "the program ran without an engine"; return 1; }
    kill -0 "$engine_pid" 2>/dev/null || { echo "the launcher ended"; return 1; }
    DISPLAY="$display" xdotool windowactivate --sync "$engine_main" key --clearmodifiers alt+F4 2>/dev/null
    engine_wait_end 60 || { echo "the launcher did not close after the message"; return 1; }
    echo "message shown, launcher closed normally afterwards"
}

engine_launch_tests() {
    if [[ ! -f "$engine_build/startora-engine32.exe" || ! -f "$zip" ]]; then
        printf 'FAIL  %-28s %s\n' "engine: launch through bridge" "no bridge build or zip; run scripts/build-windows.sh"
        failed=$((failed + 1))
        return
    fi
    # The smoke test leaves its display running; without it, one is started here.
    start_display
    check "engine: launch" engine_e2e_launch
    check "engine: no_bridge" engine_e2e_no_bridge
}
