#!/usr/bin/env bash
# Cross-builds the Windows program and its tests with mingw-w64 against the SDK that
# scripts/windows-sdk.sh made, then lays out the program folder and zips it:
#
#   build-win64/                    the build (Startora.exe, tst_*.exe)
#   build-win64-engine32/           the 32-bit engine bridge startora-engine32.exe and the
#                                   stand-in engine of its tests (fake-engine/IDAPI32.DLL)
#   dist/Startora-win64/            Startora.exe, the Qt, curl and mingw runtime DLLs it
#                                   imports, platforms/qwindows.dll, styles/qwindowsvistastyle.dll,
#                                   startora-engine32.exe, README.txt and licenses/; nothing else
#   dist/Startora-win64.zip
#   dist/Startora-win64.msi         the installer (packaging/windows/Startora.wxs)
#
# The DLLs are found by reading the import tables (objdump -p), so the folder holds exactly what
# the program loads; every program and DLL in it is stripped. Extra CMake options may follow.
#
# Environment: STARTORA_WIN64_SDK (the SDK's cache folder), STARTORA_WIN64_BUILD_DIR,
# STARTORA_WIN64_JOBS (build jobs, default: the number of cores), STARTORA_HOST_RENDERER (a
# render_pictures built natively; by default one is built in <build dir>-host).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
sdk="${STARTORA_WIN64_SDK:-$HOME/.cache/startora/win64-sdk}"
prefix="$sdk/qt6-mingw"
build="${STARTORA_WIN64_BUILD_DIR:-$root/build-win64}"
jobs="${STARTORA_WIN64_JOBS:-$(nproc)}"
dist="$root/dist"
folder="$dist/Startora-win64"
mingw=x86_64-w64-mingw32

say() { printf '[build-windows] %s\n' "$*"; }

if [[ ! -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" || ! -f "$prefix/include/httplib.h" ]]; then
    echo "build-windows.sh: no Windows SDK in $sdk; run scripts/windows-sdk.sh first" >&2
    exit 1
fi

start=$SECONDS
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$root"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The pictures are drawn from SVG at build time by a program that runs here, built with the
# machine's own Qt Svg (the Windows SDK has none).
renderer="${STARTORA_HOST_RENDERER:-}"
if [[ -z "$renderer" ]]; then
    host="$build-host"
    say "building the picture renderer for this machine in $host"
    cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DSTARTORA_BUILD_TESTS=OFF -DSTARTORA_BUILD_BENCH=OFF "${launcher[@]}" \
        >"$host.configure.log" 2>&1 || {
        cat "$host.configure.log" >&2
        exit 1
    }
    cmake --build "$host" -j "$jobs" --target render_pictures
    renderer="$host/tools/render_pictures"
fi
say "configuring $build"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DSTARTORA_BUILD_BENCH=OFF \
    -DSTARTORA_HOST_RENDERER="$renderer" "${launcher[@]}" "$@" >"$build.configure.log" 2>&1 || {
    cat "$build.configure.log" >&2
    exit 1
}
say "building Startora.exe and the test programs"
cmake --build "$build" -j "$jobs"

# ---- the 32-bit engine bridge ----------------------------------------------------------------
# The database engine is a 32-bit library, which the 64-bit launcher cannot load: the bridge
# that loads it is its own CMake project (src/engine32), built with the i686 compiler. It is
# linked statically and needs no DLL beside it.
bridge_build="$build-engine32"
build_bridge() {
    say "configuring $bridge_build (32-bit)"
    cmake -S "$root/src/engine32" -B "$bridge_build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DSTARTORA_ICON="$build/startora.ico" \
        -DSTARTORA_PUBLISHER="$(sed -n 's/^STARTORA_PUBLISHER:[A-Z]*=//p' "$build/CMakeCache.txt")" \
        "${launcher[@]}" >"$bridge_build.configure.log" 2>&1 || {
        cat "$bridge_build.configure.log" >&2
        exit 1
    }
    say "building startora-engine32.exe and the stand-in engine"
    cmake --build "$bridge_build" -j "$jobs"
}
build_bridge
# ----------------------------------------------------------------------------------------------
took=$((SECONDS - start))
say "built in $((took / 60)) min $((took % 60)) s"

# Where the DLLs a program imports come from; anything found nowhere here is part of Windows.
search=(
    "$prefix/bin"
    "$(dirname "$("$mingw-g++-posix" -print-libgcc-file-name)")"
    "/usr/$mingw/lib"
)

find_dll() {
    local name="$1" dir found
    for dir in "${search[@]}"; do
        found="$(find "$dir" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null)"
        if [[ -n "$found" ]]; then
            printf '%s\n' "$found"
            return 0
        fi
    done
    return 1
}

imports() {
    "$mingw-objdump" -p "$1" | awk '/DLL Name:/ { print $3 }'
}

# Copies the DLLs that the given files import, and those that those import, into the folder.
copy_imports() {
    local queue=("$@") file name dll
    local -A seen=()
    while ((${#queue[@]})); do
        file="${queue[0]}"
        queue=("${queue[@]:1}")
        while read -r name; do
            [[ -n "$name" ]] || continue
            local key="${name,,}"
            [[ -z "${seen[$key]:-}" ]] || continue
            seen[$key]=1
            if dll="$(find_dll "$name")"; then
                cp "$dll" "$folder/"
                queue+=("$folder/$(basename "$dll")")
            fi
        done < <(imports "$file")
    done
}

# The programs, with the plugins Qt loads by folder: the Windows platform, and the Windows style,
# so that what the skins do not draw looks like the rest of Windows.
lay_out_programs() {
    mkdir -p "$folder/platforms" "$folder/styles"
    cp "$build/Startora.exe" "$folder/"
    cp "$prefix/plugins/platforms/qwindows.dll" "$folder/platforms/"
    cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
    # libcurl is not imported: the first transfer loads it from the program's folder.
    local curl
    curl="$(find_dll libcurl.dll)" || { echo "libcurl.dll is not in $prefix/bin" >&2; return 1; }
    cp "$curl" "$folder/"
    copy_imports "$folder/Startora.exe" "$folder/platforms/qwindows.dll" \
        "$folder/styles/qwindowsvistastyle.dll" "$folder/libcurl.dll"
    # The engine bridge beside the launcher (linked statically); its stand-in engine stays in
    # the build.
    cp "$bridge_build/startora-engine32.exe" "$folder/"
}

# Symbols and debugging sections are no use to a user: without them the zip is about half the
# size and the process maps less.
strip_binaries() {
    find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) \
        -exec "$mingw-strip" --strip-unneeded {} +
}

# README.txt (with Windows line ends, for Notepad) and the licences of what is shipped: Debian's
# copyright files of the packages the DLLs are built from, and the licence texts they refer to
# (those of documentation and build tools left out, as nothing of them is shipped).
add_documents() {
    sed 's/\r*$/\r/' "$root/packaging/windows/README.txt" >"$folder/README.txt"
    local licenses="$folder/licenses" doc=/usr/share/doc common=/usr/share/common-licenses
    mkdir -p "$licenses"
    cp "$doc/libqt6core6/copyright" "$licenses/Qt.txt"
    cp "$doc/libcurl4/copyright" "$licenses/curl.txt"
    cp "$doc/mingw-w64-$mingw_package_arch-dev/copyright" "$licenses/mingw-w64.txt"
    cp "$doc/gcc-mingw-w64-$mingw_package_arch-posix-runtime/copyright" "$licenses/gcc-runtime.txt"
    local text
    for text in LGPL-3 GPL-3 GPL-2 LGPL-2.1 Apache-2.0; do
        cp "$common/$text" "$licenses/$text.txt"
    done
}

# The installer, from the finished folder. Its version is the project's, as CMake read it.
build_msi() {
    local version publisher
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")"
    publisher="$(sed -n 's/^STARTORA_PUBLISHER:[A-Z]*=//p' "$build/CMakeCache.txt")"
    rm -f "$dist/Startora-win64.msi"
    "$root/packaging/windows/make-msi.sh" "$folder" "$version" "$publisher" "$build/startora.ico" \
        "$dist/Startora-win64.msi"
}

say "laying out $folder"
rm -rf "$folder" "$dist/Startora-win64.zip"
mingw_package_arch=x86-64
lay_out_programs
strip_binaries
add_documents

(cd "$dist" && zip -q -r -X Startora-win64.zip Startora-win64)
say "dist/Startora-win64.zip:"
(cd "$folder" && find . -type f -printf '%P\t%s\n' | sort | awk -F'\t' '{ printf "    %-28s %9d bytes\n", $1, $2 }')
say "zip: $(stat -c %s "$dist/Startora-win64.zip") bytes"
say "building dist/Startora-win64.msi"
build_msi
say "msi: $(stat -c %s "$dist/Startora-win64.msi") bytes; done in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"
