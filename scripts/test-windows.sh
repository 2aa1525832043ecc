#!/usr/bin/env bash
# Runs the Windows build's test programs under Wine, checks the resources of the shipped programs
# (icon, version information, manifest), starts the launcher from dist/Startora-win64.zip on a
# virtual X display as a smoke test, and installs, upgrades and uninstalls
# dist/Startora-win64.msi. Run scripts/build-windows.sh first.
#
# The tests run on Qt's offscreen platform with LANG=ro_RO.UTF-8, which gives Wine the ANSI code
# page 1250, in a Wine prefix of their own. One line per program, then "N passed, N failed"; a
# program that cannot run on Windows passes as skipped, with its reason.
#
# Then the database engine's tests (scripts/test-engine-windows.sh): the zip's launcher launches
# a link through its 32-bit engine bridge into the stand-in engine, and without the bridge.
#
# Environment: STARTORA_WIN64_SDK, STARTORA_WIN64_BUILD_DIR (as for build-windows.sh),
# STARTORA_WINEPREFIX (default ~/.cache/startora/wine), STARTORA_TEST_DISPLAY (X display number
# for the smoke test, default 99), STARTORA_TEST_FILTER (a pattern for the program names).
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/xvfb.sh"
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
# The installer's Start-menu entry stays in the prefix: no Linux menu entry is made from it.
WINEDLLOVERRIDES+=";winemenubuilder.exe=d"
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

# The database engine's tests: the 32-bit bridge with the stand-in engine.
source "$root/scripts/test-engine-windows.sh"
engine_prepare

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

    start_display
    run_and_close "$dir/Startora-win64" || return 1
    local file
    for file in Setup.dat config.ini; do
        [[ -f "$dir/Startora-win64/$file" ]] || { echo "$file was not written"; return 1; }
    done
    grep -q '^\[BRNV\]' "$dir/Startora-win64/config.ini" || { echo "config.ini has no [BRNV]"; return 1; }
    echo "Setup.dat and config.ini written"
}

# A virtual display with a window manager, started once for the tests that show the launcher.
start_display() {
    [[ -z "${xvfb_pid:-}" ]] || return 0
    start_xvfb "$display" "$work/xvfb.log"
    DISPLAY="$display" openbox >"$work/wm.log" 2>&1 &
    wm_pid=$!
}

# Starts the launcher of folder $1 on the display, waits for its main window, and closes it with
# the window manager's close key; fails when it does not end.
run_and_close() {
    local folder="$1" i
    # Wine's desktop process, started by whatever ran before without a display (making the
    # prefix, the tests), would take the launcher's windows too and show them nowhere: the
    # server ends with everything it runs, and the launcher starts a new one on this display.
    /usr/lib/wine/wineserver -k 2>/dev/null
    /usr/lib/wine/wineserver -w 2>/dev/null

    # Nothing of the build on the path: the folder must be complete.
    (cd "$folder" && DISPLAY="$display" WINEPATH= WINEQT_PLUGIN_PATH= \
        "$wine" Startora.exe >>"$work/startora.out" 2>&1) &
    local program_pid=$!
    local window=""
    for i in $(seq 120); do
        window="$(DISPLAY="$display" xdotool search --onlyvisible --name '^Kaldor Launch Norvale Edition$' 2>/dev/null | head -n1)"
        [[ -n "$window" ]] && break
        sleep 1
    done
    if [[ -z "$window" ]]; then
        echo "no main window after 120 s; the program said: $(tail -c 600 "$work/startora.out" | tr "\n" " ")"
        kill "$program_pid" 2>/dev/null
        return 1
    fi
    echo "window \"$(DISPLAY="$display" xdotool getwindowname "$window")\""
    # Wine hands the window's icon to the window manager as _NET_WM_ICON.
    if ! DISPLAY="$display" xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon ([0-9]'; then
        echo "the main window has no icon"
        kill "$program_pid" 2>/dev/null
        return 1
    fi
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

# Prints one line for a check that is a shell function: pass with its last line, or FAIL with
# all it printed.
check() {
    local name="$1"
    shift
    if "$@" >"$work/check.txt" 2>&1; then
        printf 'pass  %-28s %s\n' "$name" "$(tail -n1 "$work/check.txt")"
        passed=$((passed + 1))
    else
        printf 'FAIL  %-28s %s\n' "$name" "$(tr '\n' ' ' <"$work/check.txt")"
        failed=$((failed + 1))
    fi
}

project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt"
}

# The resources of one shipped program, read from the file with icoutils' wrestool: the icon in
# the sizes Windows draws, the version information with the project's version, and a manifest
# that asks for the common controls 6, per-monitor DPI awareness and no elevation, names the
# supported Windows versions, and leaves the ANSI code page alone.
check_resources() {
    local exe="$1" name version out="$work/resources"
    name="$(basename "$exe")"
    version="$(project_version)"
    rm -rf "$out" && mkdir -p "$out"

    wrestool -x --type=14 --name=IDI_ICON1 -o "$out/icon.ico" "$exe" 2>/dev/null
    [[ -s "$out/icon.ico" ]] || { echo "$name has no icon IDI_ICON1"; return 1; }
    local sizes size
    sizes="$(icotool -l "$out/icon.ico" | sed -E 's/.*--width=([0-9]+).*/\1/' | sort -n | tr '\n' ' ' | sed 's/ $//')"
    for size in 16 24 32 48 256; do
        [[ " $sizes " == *" $size "* ]] || { echo "$name's icon lacks ${size} px (has $sizes)"; return 1; }
    done

    wrestool -x --raw --type=16 -o "$out/version.bin" "$exe" 2>/dev/null
    [[ -s "$out/version.bin" ]] || { echo "$name has no version information"; return 1; }
    # The strings of the version block, UTF-16 on disk, each key followed by its value.
    strings -n 2 -el "$out/version.bin" >"$out/version.txt"
    local key expected
    for key in ProductName:Startora FileVersion:"$version" ProductVersion:"$version" \
        OriginalFilename:"$name" CompanyName: FileDescription:; do
        expected="${key#*:}"
        key="${key%%:*}"
        local value
        value="$(grep -A1 -x "$key" "$out/version.txt" | sed -n 2p)"
        [[ -n "$value" ]] || { echo "$name's version information has no $key"; return 1; }
        if [[ -n "$expected" && "$value" != "$expected" ]]; then
            echo "$name: $key is \"$value\", not \"$expected\""
            return 1
        fi
    done
    # The numeric version (VS_FIXEDFILEINFO, after its signature 0xFEEF04BD) is the same.
    local fixed numbers
    fixed="$(od -An -tx4 -w4 -v "$out/version.bin" | tr -d ' ' | grep -A4 -x feef04bd | sed -n '3,4p')"
    numbers="$(printf '%d.%d.%d.%d' $((0x${fixed:0:4})) $((0x${fixed:4:4})) \
        $((0x${fixed:9:4})) $((0x${fixed:13:4})))"
    IFS=. read -r -a parts <<<"$version"
    local want="" i
    for i in 0 1 2 3; do
        want+="${want:+.}$((10#${parts[i]:-0}))"
    done
    [[ "$numbers" == "$want" ]] || { echo "$name's numeric file version is $numbers, not $want"; return 1; }

    wrestool -x --raw --type=24 --name=1 -o "$out/manifest.xml" "$exe" 2>/dev/null
    [[ -s "$out/manifest.xml" ]] || { echo "$name has no application manifest"; return 1; }
    local pattern
    for pattern in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
        '<dpiAwareness[^>]*>PerMonitorV2' '<dpiAware [^>]*>true/pm<' \
        'requestedExecutionLevel level="asInvoker"' \
        'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"'; do
        tr -s ' \n' ' ' <"$out/manifest.xml" | grep -q -- "$pattern" ||
            { echo "$name's manifest lacks $pattern"; return 1; }
    done
    if grep -qi '<activeCodePage' "$out/manifest.xml"; then
        echo "$name's manifest sets the ANSI code page"
        return 1
    fi
    echo "icon ($sizes px), version $version ($numbers), manifest"
}

# Every program the zip ships carries the resources.
check_shipped_programs() {
    local dir="$work/resources-zip" exe found=0
    rm -rf "$dir" && mkdir -p "$dir"
    unzip -q "$zip" -d "$dir" || return 1
    while IFS= read -r -d '' exe; do
        check_resources "$exe" || return 1
        found=$((found + 1))
    done < <(find "$dir" -iname '*.exe' -print0)
    ((found > 0)) || { echo "no program in the zip"; return 1; }
    echo "$found program(s): $(check_resources "$dir/Startora-win64/Startora.exe" | tail -n1)"
}

if [[ -z "$filter" || "resources" == $filter ]]; then
    if [[ -f "$zip" ]]; then
        check "resources of shipped .exe" check_shipped_programs
    else
        printf 'FAIL  %-28s %s\n' "resources of shipped .exe" "no $zip; run scripts/build-windows.sh"
        failed=$((failed + 1))
    fi
fi

# ---------------------------------------------------------------- the installer

msi="$root/dist/Startora-win64.msi"

# A folder of the prefix as Windows names it through an environment variable, as a Linux path.
wine_folder() {
    local windows
    windows="$("$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')"
    "$wine" winepath -u "$windows" 2>/dev/null | tr -d '\r' | sed 's:/*$::'
}

# The registry keys under the given keys (and their subkeys) that hold the value line $1
# ("name=data"), as "name=data" lines of each, keys separated by a line "--".
registry_entries() {
    local select="$1" key
    shift
    for key in "$@"; do
        "$wine" reg query "$key" /s 2>/dev/null
    done | tr -d '\r' | awk -v select="$select" '
        function flush() { if (index(block, "\n" select "\n")) printf "%s--\n", block; block = "\n" }
        /^HKEY_/ { flush(); next }
        NF >= 3 && $2 ~ /^REG_/ {
            value = $0
            sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]*/, "", value)
            block = block $1 "=" value "\n"
        }
        END { flush() }'
}

# The installed-programs entries of Startora (Wine keeps a per-user product's under HKLM too).
arp_entries() {
    registry_entries DisplayName=Startora \
        'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
}

arp_value() {
    arp_entries | sed -n "s/^$1=//p" | head -n1
}

# The per-user product registration, where the installed-programs list takes the icon from.
product_icon() {
    registry_entries ProductName=Startora 'HKCU\Software\Microsoft\Installer\Products' |
        sed -n 's/^ProductIcon=//p' | head -n1
}

msiexec() {
    "$wine" msiexec "$@" >>"$work/msiexec.out" 2>&1
}

# Lists the files under $1, relative to it, but for the user's own: Setup.dat, config.ini, Kit\.
files_under() {
    (cd "$1" && find . -type f ! -path './Kit/*' ! -path ./Setup.dat ! -path ./config.ini \
        -printf '%P\n' | LC_ALL=C sort)
}

# The folder $1 holds exactly the files of the program folder $2, byte for byte.
same_files() {
    local installed="$1" shipped="$2" f
    if ! diff <(files_under "$shipped") <(files_under "$installed") >"$work/files.diff"; then
        echo "the installed files differ from the zip's:" $(grep '^[<>]' "$work/files.diff")
        return 1
    fi
    while IFS= read -r f; do
        cmp -s "$shipped/$f" "$installed/$f" || { echo "installed $f differs from the zip's"; return 1; }
    done < <(files_under "$shipped")
}

user_files_sum() {
    (cd "$1" && sha256sum Setup.dat config.ini Kit/v.9.99/kit.txt)
}

# Installs the MSI for the current user, starts the installed launcher, upgrades to a later
# version of the same program, and uninstalls; the user's Setup.dat, config.ini and Kit\ survive
# the upgrade and the uninstall, and nothing the installer put there survives the uninstall.
msi_test() {
    local version upgrade_version local_appdata appdata target shortcut shipped="$work/msi-zip"
    version="$(project_version)"
    IFS=. read -r -a parts <<<"$version"
    upgrade_version="${parts[0]}.$(printf "%0${#parts[1]}d" $((10#${parts[1]:-0} + 1)))"
    mkdir -p "$shipped"
    unzip -q "$zip" -d "$shipped" || return 1
    shipped+=/Startora-win64

    local_appdata="$(wine_folder LOCALAPPDATA)"
    appdata="$(wine_folder APPDATA)"
    [[ -d "$local_appdata" && -d "$appdata" ]] || { echo "no LOCALAPPDATA or APPDATA in the prefix"; return 1; }
    target="$local_appdata/Programs/Startora"
    shortcut="$appdata/Microsoft/Windows/Start Menu/Programs/Startora.lnk"

    # What an earlier, interrupted run may have left in this prefix.
    local code
    for code in $(arp_entries | sed -n 's/^UninstallString=.*\({[0-9A-Fa-f-]*}\).*/\1/p'); do
        msiexec /x "$code" /qn
    done
    rm -rf "$target"

    msiexec /i "$(winpath "$msi")" /qn || { echo "msiexec /i failed"; return 1; }
    [[ -f "$target/Startora.exe" ]] || { echo "no Startora.exe in $target"; return 1; }
    same_files "$target" "$shipped" || return 1
    [[ -f "$shortcut" ]] || { echo "no Start-menu shortcut $shortcut"; return 1; }
    strings -a "$shortcut" | grep -qi 'Programs\\Startora\\Startora.exe' ||
        strings -a -el "$shortcut" | grep -qi 'Programs\\Startora\\Startora.exe' ||
        { echo "the shortcut does not lead to the installed Startora.exe"; return 1; }
    [[ "$(arp_value DisplayVersion)" == "$version" ]] ||
        { echo "installed-programs entry: version \"$(arp_value DisplayVersion)\", not $version"; return 1; }
    [[ -n "$(arp_value Publisher)" ]] || { echo "installed-programs entry without publisher"; return 1; }
    local icon
    icon="$(product_icon)"
    [[ -n "$icon" ]] && cmp -s "$("$wine" winepath -u "$icon" 2>/dev/null | tr -d '\r')" "$build/startora.ico" ||
        { echo "the per-user product registration has not the program's icon (\"$icon\")"; return 1; }
    start_display
    run_and_close "$target" || return 1
    [[ -f "$target/Setup.dat" && -f "$target/config.ini" ]] ||
        { echo "the installed launcher did not write Setup.dat and config.ini"; return 1; }
    mkdir -p "$target/Kit/v.9.99"
    echo "a downloaded kit" >"$target/Kit/v.9.99/kit.txt"
    printf 'Firma;9.99;C:\\Date\\;C:\\Kaldoria\\K.exe;C:\\Retea\\;\r\n' >>"$target/Setup.dat"
    local before
    before="$(user_files_sum "$target")"

    local upgrade="$work/Startora-upgrade.msi"
    "$root/packaging/windows/make-msi.sh" "$shipped" "$upgrade_version" "$(arp_value Publisher)" \
        "$build/startora.ico" "$upgrade" >"$work/wixl.out" 2>&1 || { cat "$work/wixl.out"; return 1; }
    msiexec /i "$(winpath "$upgrade")" /qn || { echo "msiexec /i of the upgrade failed"; return 1; }
    [[ "$(arp_entries | grep -c '^--$')" -eq 1 ]] ||
        { echo "$(arp_entries | grep -c '^--$') installed-programs entries after the upgrade"; return 1; }
    [[ "$(arp_value DisplayVersion)" == "$upgrade_version" ]] ||
        { echo "after the upgrade the version is \"$(arp_value DisplayVersion)\""; return 1; }
    [[ "$(user_files_sum "$target")" == "$before" ]] || { echo "the upgrade changed the user's files"; return 1; }
    same_files "$target" "$shipped" || return 1

    msiexec /x "$(winpath "$upgrade")" /qn || { echo "msiexec /x failed"; return 1; }
    local left
    left="$(files_under "$target")"
    [[ -z "$left" ]] || { echo "left after the uninstall:" $left; return 1; }
    [[ "$(user_files_sum "$target")" == "$before" ]] || { echo "the uninstall changed the user's files"; return 1; }
    [[ ! -e "$shortcut" ]] || { echo "the shortcut is left after the uninstall"; return 1; }
    [[ -z "$(arp_entries)" && -z "$(product_icon)" ]] ||
        { echo "the installed-programs entry is left after the uninstall"; return 1; }
    echo "installed $version, started, upgraded to $upgrade_version, uninstalled; user's files kept"
}

if [[ -z "$filter" || "msi" == $filter ]]; then
    if [[ -f "$msi" && -f "$zip" ]]; then
        check "installer: Startora-win64.msi" msi_test
    else
        printf 'FAIL  %-28s %s\n' "installer: Startora-win64.msi" "no $msi; run scripts/build-windows.sh"
        failed=$((failed + 1))
    fi
fi

if [[ -z "$filter" || "engine" == $filter ]]; then
    engine_launch_tests
fi

# The launcher in a Windows session (logout, a program folder it cannot write, a second start),
# kept in a script of its own that also runs alone.
if [[ -z "$filter" || "session" == $filter ]]; then
    session_log="$work/session.txt"
    STARTORA_SESSION_DISPLAY="$((${STARTORA_TEST_DISPLAY:-99} + 1))" \
        "$root/scripts/test-windows-session.sh" >"$session_log" 2>&1
    grep -E '^(pass|FAIL) ' "$session_log"
    passed=$((passed + $(grep -c '^pass ' "$session_log")))
    failed=$((failed + $(grep -c '^FAIL ' "$session_log")))
    grep -qE '^(pass|FAIL) ' "$session_log" || {
        printf 'FAIL  %-28s %s\n' "session checks" "$(tr '\n' ' ' <"$session_log")"
        failed=$((failed + 1))
    }
fi

took=$((SECONDS - start))
echo "took $((took / 60)) min $((took % 60)) s"
echo "$passed passed, $failed failed"
((failed == 0))
