#!/usr/bin/env bash
# Installs what the program needs, builds calvorin and runs it on the example project.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --program
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCALVORIN_TESTS=OFF -DCALVORIN_BENCH=OFF
cmake --build build/release -j"$(nproc)" --target calvorin
./build/release/calvorin examples/demo
echo "Results: $(pwd)/examples/demo/results/"
