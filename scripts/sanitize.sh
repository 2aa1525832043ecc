#!/usr/bin/env bash
# Builds the launcher under the sanitizers, each in a folder of its own, and runs the tests:
# the whole suite under AddressSanitizer + UndefinedBehaviorSanitizer, and the tests of the code
# that runs on two threads under ThreadSanitizer. Prints one line per suite; fails when a suite
# does. Extra CMake options may follow, e.g. -DCMAKE_BUILD_TYPE=Debug.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
asan_build="${STARTORA_ASAN_DIR:-$root/build-asan}"
tsan_build="${STARTORA_TSAN_DIR:-$root/build-tsan}"
jobs="${STARTORA_JOBS:-$(nproc)}"

# The download worker T1, the upgrade window, DownloadToFile, the version check beside the main
# window, the main window's timers, and a second copy waiting for the running one.
tsan_tests=(tst_t1 tst_veriunenoua_form tst_downloadtofile tst_versioncheck tst_curllibrary
    tst_singleinstance tst_mainflow tst_mainform)

export QT_QPA_PLATFORM=offscreen
# Any report fails the test that made it; leaks are reported when a test ends.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A race report makes the test exit with a failure when it ends. The tests under tests/update
# set the same options through CTest.
export TSAN_OPTIONS="suppressions=$root/tests/update/tsan.supp die_after_fork=0"

"$root/scripts/install-deps.sh"

extra_options=("$@")
status=0
summaries=()

# run_suite <name> <build folder> <CMake option> <targets (empty: all)> <ctest regex (empty: all)>
run_suite()
{
    local name="$1" build="$2" option="$3" targets="$4" regex="$5"
    local log="$build/sanitize.log"
    mkdir -p "$build"
    echo "== $name: building in $build"
    if ! cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$option" \
            -DSTARTORA_BUILD_BENCH=OFF "${extra_options[@]}" >"$log" 2>&1 ||
        ! cmake --build "$build" -j"$jobs" ${targets:+--target $targets} >>"$log" 2>&1; then
        tail -n 30 "$log"
        summaries+=("$name: build failed (log: $log)")
        status=1
        return
    fi
    echo "== $name: running tests"
    (cd "$build" && ctest --output-on-failure -j"$jobs" ${regex:+-R "$regex"}) >>"$log" 2>&1
    local result=$?
    local line
    line="$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)"
    if [[ $result -ne 0 ]]; then
        # Show what failed: the sanitizer's report is in the failed test's output.
        sed -n '/The following tests FAILED/,$p' "$log"
        status=1
    fi
    summaries+=("$name: ${line:-no tests ran} (log: $log)")
}

run_suite "ASan+UBSan" "$asan_build" -DSTARTORA_SANITIZE=ON "" ""
tsan_regex="^($(IFS='|'; echo "${tsan_tests[*]}"))\$"
run_suite "TSan" "$tsan_build" -DSTARTORA_TSAN=ON "${tsan_tests[*]}" "$tsan_regex"

echo
for line in "${summaries[@]}"; do
    echo "$line"
done
exit $status
