#!/usr/bin/env bash
# Builds, once per machine, what the Windows program is built against:
# qtbase 6.4.2 and libcurl 7.88.1 (Schannel TLS) for x86_64-w64-mingw32, from
# Debian's own source packages, plus cpp-httplib's single header for the
# update tests. Everything goes into a cache folder outside the work tree:
#
#   ${STARTORA_WIN64_SDK:-~/.cache/startora/win64-sdk}/
#       qt6-mingw/        the install prefix: Qt, curl, include/httplib.h
#       src/              the unpacked source packages
#       build-*/          the build folders (kept so a rerun is quick)
#
# Safe to run again: each part is skipped once it has been built. When a
# prebuilt copy of the same SDK lies in ../shared/win64-sdk beside the project
# (a machine-local cache) and its checksum matches, it is unpacked instead of
# building Qt and curl; --from-source (or STARTORA_WIN64_SDK_FROM_SOURCE=1)
# always builds them.
#
# Environment: STARTORA_WIN64_SDK (cache folder), STARTORA_WIN64_JOBS (build
# jobs, default: the number of cores).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
sdk="${STARTORA_WIN64_SDK:-$HOME/.cache/startora/win64-sdk}"
prefix="$sdk/qt6-mingw"
jobs="${STARTORA_WIN64_JOBS:-$(nproc)}"
from_source="${STARTORA_WIN64_SDK_FROM_SOURCE:-0}"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

for arg in "$@"; do
    case "$arg" in
    --from-source) from_source=1 ;;
    -h | --help)
        sed -n '2,/^set -euo/p' "$0" | sed '$d'
        exit 0
        ;;
    *)
        echo "windows-sdk.sh: unknown option $arg" >&2
        exit 2
        ;;
    esac
done

qt_version=6.4.2
curl_version=7.88.1
httplib_version=0.11.4
# The prebuilt copy is trusted only with this exact content.
prebuilt_name=qt6.4.2-curl7.88.1-mingw64.tar.xz
prebuilt_sha256=ee1f07a407bcc86458b1e904401485f7b024f450eefda6ad247f5cf1647c9a85
prebuilt_dir="$root/../shared/win64-sdk"

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    as_root=(sudo)
fi

say() { printf '[windows-sdk] %s\n' "$*"; }

# Runs one part, printing its name and how long it took.
part() {
    local name="$1"
    shift
    local start=$SECONDS
    say "$name ..."
    "$@"
    local took=$((SECONDS - start))
    say "$name: done in $((took / 60)) min $((took % 60)) s"
}

install_packages() {
    local packages=(
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 locales
        cmake ninja-build perl python3 dpkg-dev xz-utils zip unzip
        qt6-base-dev qt6-base-dev-tools
        xvfb xdotool x11-utils openbox
        # the installer (wixl, msiinfo), the program's icon (icotool) and its test (wrestool)
        msitools wixl icoutils
        # their copyright files are the licences shipped with the program
        libqt6core6 libcurl4 mingw-w64-x86-64-dev gcc-mingw-w64-x86-64-posix-runtime
        # The 32-bit engine bridge: its compiler, and Wine for 32-bit programs (multiarch).
        g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine32:i386
    )
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        say "adding the i386 architecture (for wine32)"
        "${as_root[@]}" dpkg --add-architecture i386
    fi
    local missing=() p
    for p in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if ((${#missing[@]})); then
        say "installing ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        "${as_root[@]}" apt-get update -qq
        "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    # The Windows tests run with code page 1250, which Wine takes from LANG.
    if ! locale -a 2>/dev/null | grep -qix 'ro_RO\.utf-\?8'; then
        say "generating the locale ro_RO.UTF-8"
        if ! grep -q '^ro_RO.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
            echo 'ro_RO.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
        fi
        "${as_root[@]}" locale-gen >/dev/null
    fi
}

# apt-get source needs deb-src entries. They are made from the machine's own
# apt sources (the same addresses and suites), so no mirror is named here.
src_list=/etc/apt/sources.list.d/startora-deb-src.sources
add_deb_src() {
    if [[ -e "$src_list" ]]; then
        return
    fi
    local entries=""
    local f
    shopt -s nullglob
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ "$f" == "$src_list" ]] && continue
        # deb822 stanzas: keep those of type deb, turned into deb-src.
        entries+="$(awk '
            BEGIN { RS = ""; ORS = "" }
            {
                n = split($0, lines, "\n")
                is_deb = 0
                for (i = 1; i <= n; i++)
                    if (lines[i] ~ /^Types:/ && (" " substr(lines[i], 7) " ") ~ /[ \t]deb[ \t]/)
                        is_deb = 1
                if (!is_deb) next
                for (i = 1; i <= n; i++) {
                    if (lines[i] ~ /^#/) continue
                    if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
                    print lines[i] "\n"
                }
                print "\n"
            }' "$f")"$'\n\n'
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -r "$f" ]] || continue
        # One-line entries: "deb [options] uri suite components".
        local line
        while read -r line; do
            [[ "$line" =~ ^deb[[:space:]] ]] || continue
            local rest="${line#deb}"
            local opts=""
            rest="${rest#"${rest%%[![:space:]]*}"}"
            if [[ "$rest" == \[* ]]; then
                opts="${rest%%]*}"
                opts="${opts#[}"
                rest="${rest#*]}"
            fi
            read -r -a words <<<"$rest"
            ((${#words[@]} >= 3)) || continue
            entries+="Types: deb-src"$'\n'"URIs: ${words[0]}"$'\n'"Suites: ${words[1]}"$'\n'
            entries+="Components: ${words[*]:2}"$'\n'
            if [[ "$opts" =~ signed-by=([^[:space:]]+) ]]; then
                entries+="Signed-By: ${BASH_REMATCH[1]}"$'\n'
            fi
            entries+=$'\n'
        done <"$f"
    done
    shopt -u nullglob
    if [[ -z "${entries//[[:space:]]/}" ]]; then
        echo "windows-sdk.sh: found no apt source to derive a deb-src entry from" >&2
        exit 1
    fi
    say "adding deb-src entries ($src_list)"
    printf '%s' "$entries" | "${as_root[@]}" tee "$src_list" >/dev/null
    "${as_root[@]}" apt-get update -qq
}

# Fetches and unpacks Debian's source package $1 into $sdk/src, checking that
# the upstream version is $2; prints the unpacked folder.
fetch_source() {
    local package="$1" version="$2"
    mkdir -p "$sdk/src"
    local dir
    dir="$(find "$sdk/src" -maxdepth 1 -type d -name "$package-$version*" | head -n1)"
    if [[ -z "$dir" ]]; then
        (cd "$sdk/src" && apt-get source -qq "$package" >&2)
        dir="$(find "$sdk/src" -maxdepth 1 -type d -name "$package-$version*" | head -n1)"
    fi
    if [[ -z "$dir" ]]; then
        echo "windows-sdk.sh: Debian's $package source is not version $version" >&2
        exit 1
    fi
    printf '%s\n' "$dir"
}

# Configures, builds and installs one source package with CMake and the mingw toolchain, at a
# low priority: $1 is the package, $2 its upstream version, the rest CMake's options.
cmake_package() {
    local package="$1" version="$2"
    shift 2
    add_deb_src
    local src
    src="$(fetch_source "$package" "$version")"
    nice -n 19 cmake -S "$src" -B "$sdk/build-$package" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON "$@" >"$sdk/build-$package.configure.log"
    nice -n 19 cmake --build "$sdk/build-$package" -j "$jobs"
    cmake --install "$sdk/build-$package" >/dev/null
}

build_qtbase() {
    # Shared libraries with bundled third-party code; off what the launcher
    # does not use and what Debian's tarball cannot build for Windows (the
    # tablet support needs wintab.h, which the tarball leaves out). The
    # Windows platform plugin needs OpenGL (it ends as dynamic OpenGL).
    cmake_package qt6-base "$qt_version" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF -DFEATURE_network=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_tabletevent=OFF \
        -DFEATURE_opengl=ON -DINPUT_opengl=desktop \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
        -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF \
        -DFEATURE_system_doubleconversion=OFF
    touch "$sdk/.qtbase-built"
}

build_curl() {
    # Schannel is Windows' own TLS, so no OpenSSL is shipped; every optional
    # codec and protocol library is left out.
    cmake_package curl "$curl_version" \
        -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_DISABLE_LDAP=ON -DUSE_LIBIDN2=OFF \
        -DCURL_ZLIB=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DCURL_BROTLI=OFF \
        -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DBUILD_TESTING=OFF
    touch "$sdk/.curl-built"
}

# Debian's installed httplib.h is the split header of its shared library; the
# Windows build takes the single header from the source package.
fetch_httplib() {
    add_deb_src
    local src
    src="$(fetch_source cpp-httplib "$httplib_version")"
    install -D -m 644 "$src/httplib.h" "$prefix/include/httplib.h"
    touch "$sdk/.httplib-fetched"
}

unpack_prebuilt() {
    local archive="$prebuilt_dir/$prebuilt_name"
    local sum
    sum="$(sha256sum "$archive" | cut -d' ' -f1)"
    if [[ "$sum" != "$prebuilt_sha256" ]]; then
        say "the prebuilt copy's checksum does not match; building from source"
        return 1
    fi
    # The archive holds qt6-mingw/; unpack beside a half-done copy, then swap.
    rm -rf "$sdk/unpack"
    mkdir -p "$sdk/unpack"
    tar -xJf "$archive" -C "$sdk/unpack"
    [[ -d "$sdk/unpack/qt6-mingw" ]] || return 1
    local keep=""
    if [[ -f "$prefix/include/httplib.h" ]]; then
        keep="$sdk/unpack/httplib.h"
        cp "$prefix/include/httplib.h" "$keep"
    fi
    rm -rf "$prefix"
    mv "$sdk/unpack/qt6-mingw" "$prefix"
    if [[ -n "$keep" ]]; then
        mv "$keep" "$prefix/include/httplib.h"
    fi
    rm -rf "$sdk/unpack"
    touch "$sdk/.qtbase-built" "$sdk/.curl-built"
}

total_start=$SECONDS
mkdir -p "$sdk"
say "cache folder: $sdk"
part "Debian packages and locale" install_packages

if [[ ! -f "$sdk/.qtbase-built" || ! -f "$sdk/.curl-built" ]]; then
    if [[ "$from_source" != 1 && -f "$prebuilt_dir/$prebuilt_name" ]]; then
        part "unpacking the prebuilt Qt and curl from $prebuilt_dir" unpack_prebuilt || true
    fi
fi
if [[ -f "$sdk/.qtbase-built" ]]; then
    say "qtbase $qt_version: already built"
else
    part "qtbase $qt_version for x86_64-w64-mingw32" build_qtbase
fi
if [[ -f "$sdk/.curl-built" ]]; then
    say "curl $curl_version: already built"
else
    part "curl $curl_version (Schannel) for x86_64-w64-mingw32" build_curl
fi
if [[ -f "$sdk/.httplib-fetched" && -f "$prefix/include/httplib.h" ]]; then
    say "cpp-httplib $httplib_version single header: already there"
else
    part "cpp-httplib $httplib_version single header" fetch_httplib
fi

took=$((SECONDS - total_start))
say "SDK ready in $prefix ($((took / 60)) min $((took % 60)) s)"
