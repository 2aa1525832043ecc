#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and running the
# launcher need. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ca-certificates ccache
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev
    libcurl4-openssl-dev libcpp-httplib-dev
    xvfb xauth fonts-dejavu-core desktop-file-utils
    libxcb1-dev curl
    # the launcher's windows are laid out for Tahoma; Wine's copy has its metrics
    fonts-wine
    # tests: the launcher under each of these window managers, driven from the keyboard
    x11-utils xdotool dbus-daemon
    openbox matchbox-window-manager icewm xfwm4 metacity
    # tests: the launcher under an X session manager made with libSM's manager side
    libsm-dev libice-dev
)
if [[ "${STARTORA_FUZZ_DEPS:-0}" == 1 ]]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi
# scripts/screenshots.sh: ImageMagick takes the pictures
if [[ "${STARTORA_SCREENSHOT_DEPS:-0}" == 1 ]]; then
    packages+=(imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
