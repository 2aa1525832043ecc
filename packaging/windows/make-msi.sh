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
folder="$(realpath "$1")" version="$2" publisher="$3" icon="$(realpath "$4")"
output="$(realpath -m "$5")"
# wixl takes sources only by relative paths (an absolute one is not found): from the root folder,
# every path is relative.
cd /
wixl --arch x64 -D Version="$version" -D Publisher="$publisher" -D Dist="${folder#/}" \
    -D Icon="${icon#/}" -o "$output" "$here/Startora.wxs"
