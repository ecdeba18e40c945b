#!/usr/bin/env bash
# Runs calvorin on a copy of a project folder's configuration once per project type and
# prints one line per result file: type, file (below the results path), SHA-256. Two
# builds or two versions of the code write the same results when their outputs match:
#
#   bench/result_hashes.sh CALVORIN PROJECT_DIR TYPE [TYPE ...] > hashes.txt
#
# Paths in the project's files are taken from the folder this script is started in, as
# calvorin takes them. Each type's results go to a fresh folder (the project's ResultsPath
# is replaced); set EXHAUSTIVE=1 to also ask for "saveExhaustiveResults" and
# "saveBreakthroughs". The log of each run is kept beside its results as run.log.
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 CALVORIN PROJECT_DIR TYPE [TYPE ...]" >&2
    exit 2
fi
source "$(dirname "$0")/project_runs.sh"
calvorin=$(realpath "$1"); project=$2; shift 2
work=$(mktemp -d /tmp/calvorin-hashes.XXXXXX)
trap 'rm -rf "$work"' EXIT
for type in "$@"; do
    dir="$work/$type"
    make_project_copy "$project" "$dir" "$type"
    status=0
    "$calvorin" "$dir" > "$dir/run.log" 2>&1 || status=$?
    list_result_hashes "$type" "$dir" "$status" "$dir/run.log"
done
