#!/usr/bin/env bash
# Installs what is missing, builds calvorin and runs it on the example project.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCALVORIN_BENCH=OFF
cmake --build build/release -j"$(nproc)" --target calvorin
./build/release/calvorin examples/demo
echo "Results: $(pwd)/examples/demo/results/"
