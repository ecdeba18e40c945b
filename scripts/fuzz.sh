#!/usr/bin/env bash
# Fuzzes one target of tests/fuzz for a time budget:
#
#   scripts/fuzz.sh TARGET SECONDS     (TARGET: project_xml, features_xml, patients_xml,
#                                       periods_file, feature_file, stored_thresholds,
#                                       sleep_file, feature_line, alarms_file, modules)
#
# Builds build/fuzz with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs the target on a working corpus in build/fuzz/corpus/TARGET, seeded from the
# target's corpus and regression folders. Findings land in build/fuzz/findings/TARGET/;
# once one is mended, copy it into tests/fuzz/TARGET/regression, which every test run
# replays. Uses at most one core; run several targets side by side for more.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ] || [ ! -f "tests/fuzz/$1/$1.cpp" ] || ! [[ $2 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 TARGET SECONDS, TARGET one of:" $(cd tests/fuzz && ls */*.cpp | sed 's|/.*||' | sort -u) >&2
    exit 2
fi
target=$1 seconds=$2

bash scripts/install-deps.sh
fuzz_packages=(clang libclang-rt-14-dev)
missing=()
for p in "${fuzz_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=build/fuzz
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVORIN_FUZZ=ON > /dev/null
cmake --build "$build" -j4 --target "fuzz_$target"

corpus=$build/corpus/$target findings=$build/findings/$target
mkdir -p "$corpus" "$findings"
options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1
         -artifact_prefix="$findings/")
[[ $target == *_xml ]] && options+=(-dict=tests/fuzz/xml.dict)
# New inputs go to the first folder; the repository's folders are only read.
exec "$build/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" \
     "tests/fuzz/$target/corpus" "tests/fuzz/$target/regression"
