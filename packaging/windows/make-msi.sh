#!/usr/bin/env bash
# Builds the installer from a laid-out program folder with wixl (Debian's msitools):
#
#   make-msi.sh FOLDER VERSION PUBLISHER ICON OUTPUT.msi
#
# scripts/build-windows.sh makes dist/Startora-win64.msi with it; scripts/test-windows.sh makes a
# later version of the same program with it to try an upgrade.
set -euo pipefail
if (($# != 5)); then
    echo "usage: make-msi.sh FOLDER VERSION PUBLISHER ICON OUTPUT.msi" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
folder="$1" version="$2" publisher="$3" icon="$4" output="$5"
wixl --arch x64 -D Version="$version" -D Publisher="$publisher" -D Dist="$folder" \
    -D Icon="$icon" -o "$output" "$here/Startora.wxs"
