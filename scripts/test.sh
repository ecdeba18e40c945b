#!/usr/bin/env bash
# Installs what is missing, builds from scratch and runs every test twice: once
# normally and once with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

build_and_test() {
    local dir=$1; shift
    rm -rf "$dir"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j"$jobs"
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

echo "=== normal build ==="
build_and_test build/test -DCALVORIN_BENCH=ON
echo "=== AddressSanitizer + UndefinedBehaviorSanitizer build ==="
build_and_test build/asan -DCALVORIN_SANITIZE=ON -DCALVORIN_BENCH=OFF
