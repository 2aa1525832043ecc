#!/usr/bin/env bash
# Installs what is needed, builds, and starts the launcher.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exe="${STARTORA_BUILD_DIR:-$root/build}/src/app/Startora"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No graphical display here (DISPLAY is not set), so the launcher cannot open its window."
    echo "It is built at: $exe"
    echo "Run it on a desktop, or under a virtual display:"
    echo "    xvfb-run -a $exe"
    exit 1
fi
exec "$exe"
