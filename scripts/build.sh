#!/usr/bin/env bash
# Configures and builds the launcher in ./build (extra CMake options may follow).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${STARTORA_BUILD_DIR:-$root/build}"
launcher=()
if command -v ccache >/dev/null; then
    # Paths below the work tree are hashed relative to it, so another clone of the project
    # on this machine reuses the compiled objects.
    export CCACHE_BASEDIR="$root"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
