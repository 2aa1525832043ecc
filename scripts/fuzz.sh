#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan in a build folder of their own and
# runs each, one after another, for a bounded time on a scratch copy of its seed corpus.
#
#   scripts/fuzz.sh [seconds per target] [target...]     (default 60 s, every target)
#
# STARTORA_FUZZ_BUILD_DIR picks the build folder (default ./build-fuzz), STARTORA_FUZZ_JOBS
# the build's parallelism (default: every core). Inputs that break a target are kept in
# <build>/fuzz-findings/<target>/ and each run's output in <build>/fuzz-logs/<target>.log;
# the exit status is 1 when a run found anything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${STARTORA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(listfile inifile kitlist versionline engineconfig)
fi
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [seconds per target] [target...]" >&2
    exit 2
fi

STARTORA_FUZZ_DEPS=1 "$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSTARTORA_FUZZ=ON -DSTARTORA_BUILD_TESTS=OFF -DSTARTORA_BUILD_BENCH=OFF >/dev/null
if ! cmake --build "$build" --target help | grep -c startora_fuzzers >/dev/null; then
    echo "$build has no fuzz targets: the top CMakeLists.txt must add fuzz/ when STARTORA_FUZZ is on" >&2
    exit 2
fi
cmake --build "$build" --target startora_fuzzers -j"${STARTORA_FUZZ_JOBS:-$(nproc)}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

summary=()
found_any=0
for target in "${targets[@]}"; do
    binary="$build/fuzz/fuzz_$target"
    seeds="$root/fuzz/corpus/$target"
    if [[ ! -x "$binary" || ! -d "$seeds" ]]; then
        echo "unknown target: $target" >&2
        exit 2
    fi
    # New inputs go to the copy: the committed seeds stay a handful of small files.
    cp -r "$seeds" "$scratch/$target"
    findings="$build/fuzz-findings/$target"
    mkdir -p "$findings" "$build/fuzz-logs"
    log="$build/fuzz-logs/$target.log"
    touch "$scratch/$target.start"
    echo "== fuzz_$target for ${seconds}s"
    # One process on one core: the machine is shared, and the targets run one at a time.
    status=0
    "$binary" "$scratch/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || status=$?
    grep -E '^(#[0-9]+[[:space:]]+DONE|==[0-9]+== ?ERROR|SUMMARY|.*Test unit written|.*property broken)' "$log" || true
    runs="$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || true)"
    if [[ -z "$runs" ]]; then
        # A run that stops at a finding prints no final figures; its last status line counts.
        runs="$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#' || true)"
    fi
    count="$(find "$findings" -type f -newer "$scratch/$target.start" | wc -l)"
    if ((status != 0 || count != 0)); then
        found_any=1
    fi
    summary+=("$(printf '%-14s %12s executions  %s finding(s)  exit %s' \
        "$target" "${runs:-?}" "$count" "$status")")
done

echo
echo "Fuzzing summary (${seconds}s per target):"
printf '  %s\n' "${summary[@]}"
if ((found_any)); then
    echo "See $build/fuzz-logs/; reproduce a finding with $build/fuzz/fuzz_<target> <file>."
    exit 1
fi
