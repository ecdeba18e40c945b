#!/usr/bin/env bash
# Wall time and peak memory of every project type on one project (by default the
# large project of online_optimizing_bench), next to the bare parse of its feature
# text (bench/bare_parse), in turns: each round runs the bare parse and then every
# type once, and the fastest run of each counts (with the peak memory of that run).
# The first round's result files are hashed; with --before the hashes are compared
# with a list stored by an earlier version (--hashes writes the list).
#
#   bench/every_type_bench.sh CALVORIN BARE_PARSE [--project DIR] [--runs N]
#       [--hashes FILE] [--before FILE] [TYPE ...]
#
# A type that needs the results of another gets them from that type's run in the
# same round, so that type has to come earlier in the list:
#   OnlineTesting, OfflineTesting: the best thresholds stored by OnlineOptimizing,
#     OfflineOptimizing.
# Other types take their inputs from folders beside the project:
#   AlarmTesting: the crossings that an "OnlineOptimizing" run of the project writes
#     to breakThroughs.txt (one untimed run before the first round), as its alarms file;
#   VigilancePredictionOptimizing: a sleep file with every night from 23:00 to 07:00 UTC;
#   DiffOptimizing: PROJECT-diff/DiffOptimizing-offsets (the project's features under
#     names that tell the median files apart, offsets from -4 to 20.5 as thresholds),
#     as bench/diff_optimizing_bench makes it;
#   the combined types: PROJECT-combined (a second data source reading the same files
#     with thresholds of their own).
# Every run has TZ=UTC. Peak memory is the maximum resident set of the calvorin
# process (GNU time's %M).
set -euo pipefail
source "$(dirname "$0")/project_runs.sh"
if [ $# -lt 2 ]; then
    sed -n '2,17p' "$0" >&2
    exit 2
fi
calvorin=$(realpath "$1"); bare=$(realpath "$2"); shift 2
project=/tmp/calvorin-online-bench/large
runs=3; hashes=""; before=""; types=()
while [ $# -gt 0 ]; do
    case $1 in
        --project) project=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --hashes) hashes=$2; shift 2 ;;
        --before) before=$2; shift 2 ;;
        *) types+=("$1"); shift ;;
    esac
done
if [ ${#types[@]} -eq 0 ]; then
    types=(OnlineOptimizing OnlineOptimizingQuandel OnlineOptimizingDovid OfflineOptimizing OnlineTesting
           OfflineTesting DiffOptimizing AlarmTesting CircadianPredictionOptimizing VigilancePredictionOptimizing
           CombinedOptimizingOr CombinedOptimizingAnd DirectCombinedOptimizingOr DirectCombinedOptimizingAnd)
fi
project=$(realpath "$project")
export TZ=UTC
features_dir=$(sed -n 's#.*<FilesPath>\(.*\)</FilesPath>.*#\1#p' "$project/project.xml" | head -1)

work=$(mktemp -d /tmp/calvorin-every-type.XXXXXX)
trap 'rm -rf "$work"' EXIT
declare -A wall peak

# measure NAME COMMAND...: runs the command, keeps the fastest wall time of NAME.
measure() {
    local name=$1; shift
    local status=0
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" > "$work/out" 2>&1 || status=$?
    local w m
    read -r w m < <(tail -1 "$work/time")
    if [ -z "${wall[$name]:-}" ] || awk -v a="$w" -v b="${wall[$name]}" 'BEGIN { exit !(a < b) }'; then
        wall[$name]=$w; peak[$name]=$m
    fi
    return $status
}

# The project folder a type runs on.
project_of() {
    case $1 in
        DiffOptimizing) echo "$project-diff/DiffOptimizing-offsets" ;;
        *Combined*) echo "$project-combined" ;;
        *) echo "$project" ;;
    esac
}

# The results a type reads before its run.
seed_results() {
    local type=$1 dir=$2
    case $type in
        OnlineTesting) cp -r "$work/OnlineOptimizing/results/." "$dir/results/" ;;
        OfflineTesting) cp -r "$work/OfflineOptimizing/results/." "$dir/results/" ;;
        AlarmTesting) mkdir -p "$dir/results/alarms" && cp "$work/alarms" "$dir/results/alarms/pat1.alarms" ;;
        VigilancePredictionOptimizing)
            mkdir -p "$dir/results/sleep"
            awk 'BEGIN { for (d = 0; d < 40; ++d) print 1262304000 + d * 86400 - 3600, 1262304000 + d * 86400 + 7 * 3600 - 1 }' \
                > "$dir/results/sleep/pat1.sleep" ;;
    esac
}

if printf '%s\n' "${types[@]}" | grep -qx AlarmTesting; then
    make_project_copy "$project" "$work/alarms-source" OnlineOptimizing
    sed -i 's/saveBreakthroughs="0"/saveBreakthroughs="1"/' "$work/alarms-source/project.xml"
    "$calvorin" "$work/alarms-source" > /dev/null 2>&1
    cp "$work/alarms-source/results/pat1/SIM/breakThroughs.txt" "$work/alarms"
    rm -rf "$work/alarms-source"
fi

echo "$(nproc) cores; load at the start: $(cut -d' ' -f1-3 /proc/loadavg); $runs rounds"
: > "$work/hashes"
for round in $(seq 1 "$runs"); do
    measure "bare parse" "$bare" --runs 1 "$features_dir"
    for type in "${types[@]}"; do
        dir="$work/$type"
        make_project_copy "$(project_of "$type")" "$dir" "$type"
        seed_results "$type" "$dir"
        status=0
        measure "$type" "$calvorin" "$dir" || status=$?
        if [ "$round" = 1 ]; then
            cp "$work/out" "$work/$type.log"
            list_result_hashes "$type" "$dir" "$status" "$work/$type.log" >> "$work/hashes"
        fi
    done
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

printf '%-32s %9s %10s %8s\n' "run" "wall (s)" "peak (MB)" "/ parse"
for name in "bare parse" "${types[@]}"; do
    awk -v n="$name" -v w="${wall[$name]}" -v m="${peak[$name]}" -v b="${wall[bare parse]}" \
        'BEGIN { printf "%-32s %9.2f %10.0f %8.2f\n", n, w, m / 1024, w / b }'
done

[ -n "$hashes" ] && cp "$work/hashes" "$hashes"
if [ -n "$before" ]; then
    # Only the types of this run are compared.
    pattern=$(printf '%s\n' "${types[@]}" | sed 's/.*/^& /')
    if diff <(grep -f <(echo "$pattern") "$before") "$work/hashes" > "$work/diff"; then
        echo "result files: identical to $before"
    else
        echo "result files: DIFFERENT from $before:"
        cat "$work/diff"
        exit 1
    fi
fi
