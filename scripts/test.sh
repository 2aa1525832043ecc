#!/usr/bin/env bash
# Every test: the Linux build and its tests, then the Windows program:
# its SDK (from ../shared/win64-sdk when that prebuilt copy is there, from source otherwise), its
# cross-build with the zip and the installer, and its tests under Wine. Any failure fails the run.
#
#   scripts/test.sh               both parts (what CI runs)
#   scripts/test.sh --linux-only  the Linux part alone (the same as scripts/test-linux.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

windows=1
for arg in "$@"; do
    case "$arg" in
    --linux-only) windows=0 ;;
    *)
        echo "test.sh: unknown option $arg (known: --linux-only)" >&2
        exit 2
        ;;
    esac
done

times=()
part() {
    local name="$1" start=$SECONDS
    shift
    echo "=== $name"
    "$@"
    local took=$((SECONDS - start))
    times+=("$(printf '%-28s %2d min %2d s' "$name" $((took / 60)) $((took % 60)))")
}
summary() {
    echo "=== time of each part"
    printf '    %s\n' "${times[@]}"
}
trap summary EXIT

part "Linux build and tests" bash scripts/test-linux.sh
if ((windows)); then
    part "Windows SDK" bash scripts/windows-sdk.sh
    # The Linux build has already made a picture renderer for this machine.
    part "Windows build" env STARTORA_HOST_RENDERER="${STARTORA_BUILD_DIR:-$root/build}/tools/render_pictures" \
        bash scripts/build-windows.sh
    # A Wine prefix of the work tree's own: a fresh clone starts from a new one, so nothing an
    # earlier run left in a prefix (an installed MSI, a lock) can decide the outcome.
    part "Windows tests under Wine" env \
        STARTORA_WINEPREFIX="${STARTORA_WINEPREFIX:-$root/build-win64-wine}" \
        bash scripts/test-windows.sh
fi
