#!/usr/bin/env bash
# Installs what is missing, builds from scratch and runs every test twice: once
# normally and once with AddressSanitizer and UndefinedBehaviorSanitizer. Ends with
# one line over both passes, "N passed, N failed" (", N skipped" when any), after the
# name of every failed test and of every skipped one with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

build_and_test() {
    local dir=$1; shift
    rm -rf "$dir"
    # A failed build or test must not keep the other pass from running: the verdict
    # counts both, and names a pass whose build failed as one without results.
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" || return 0
    cmake --build "$dir" -j"$jobs" || return 0
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" --output-junit ctest-results.xml || true
}

echo "=== normal build ==="
build_and_test build/test -DCALVORIN_BENCH=ON
echo "=== AddressSanitizer + UndefinedBehaviorSanitizer build ==="
build_and_test build/asan -DCALVORIN_SANITIZE=ON -DCALVORIN_BENCH=OFF
echo "=== both passes ==="
bash scripts/test-verdict.sh "normal build" build/test/ctest-results.xml \
                             "sanitizer build" build/asan/ctest-results.xml
