#!/usr/bin/env bash
# Sums up the test passes of scripts/test.sh from the JUnit files that ctest wrote
# (ctest --output-junit): names every failed and every skipped test with its pass and
# the reason it gave for the skip, then ends with one line over all passes:
#
#   N passed, N failed[, N skipped]
#
#   scripts/test-verdict.sh LABEL JUNIT_FILE [LABEL JUNIT_FILE ...]
#
# Exits with 1 when a test failed, a pass left no results or no test passed.
set -euo pipefail
if [ $# -eq 0 ] || [ $(($# % 2)) -ne 0 ]; then
    echo "usage: $0 LABEL JUNIT_FILE [LABEL JUNIT_FILE ...]" >&2
    exit 2
fi

passed=0 failed=0 skipped=0 missing=0
while [ $# -gt 0 ]; do
    label=$1 file=$2
    shift 2
    if [ ! -r "$file" ]; then
        echo "No test results from the $label: $file is missing."
        missing=$((missing + 1))
        continue
    fi
    # A line for every test that failed or did not run, the latter with its reason:
    # GoogleTest's skip message, else the test's own first line of output, else what
    # ctest noted; then the counts of the pass.
    results=$(awk -v label="$label" '
        function unescape(s) {
            gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
            gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
            return s
        }
        function attribute(line, name,    m) {
            if (match(line, " " name "=\"[^\"]*\"")) {
                m = substr(line, RSTART + length(name) + 3, RLENGTH - length(name) - 4)
                return unescape(m)
            }
            return ""
        }
        function finish() {
            if (status == "") return
            if (status == "run") ++run
            else if (status == "fail") { ++fail; printf "Failed in the %s: %s\n", label, name }
            else {
                reason = gtestReason != "" ? gtestReason : (firstLine != "" ? firstLine : note)
                if (status == "disabled" && reason == "Disabled") reason = "disabled"
                ++skip
                printf "Skipped in the %s: %s: %s\n", label, name, reason
            }
            status = ""
        }
        /<testcase / {
            finish()
            name = attribute($0, "name"); status = attribute($0, "status")
            note = ""; gtestReason = ""; firstLine = ""; afterSkipped = 0; inOut = 0
        }
        /<skipped / { note = attribute($0, "message") }
        {
            line = $0
            if (!inOut && index(line, "<system-out>")) { inOut = 1; sub(/.*<system-out>/, "", line) }
            if (!inOut) next
            last = 0
            if (index(line, "</system-out>")) { last = 1; sub(/<\/system-out>.*/, "", line) }
            line = unescape(line)
            if (afterSkipped) {
                if (line == "" || line ~ /^\[/) afterSkipped = 0
                else gtestReason = gtestReason == "" ? line : gtestReason " " line
            } else if (line ~ /: Skipped$/) {
                afterSkipped = 1
            } else if (firstLine == "" && line != "" && line !~ /^\[/ && line !~ /^(Running main|Note: Google Test filter)/) {
                firstLine = line
            }
            if (last) inOut = 0
        }
        END { finish(); printf "counts %d %d %d\n", run, fail, skip }
    ' "$file")
    printf '%s\n' "$results" | grep -v '^counts ' || true
    read -r _ r f s <<< "$(printf '%s\n' "$results" | tail -n 1)"
    passed=$((passed + r)) failed=$((failed + f)) skipped=$((skipped + s))
done

verdict="$passed passed, $failed failed"
[ "$skipped" -gt 0 ] && verdict+=", $skipped skipped"
echo "$verdict"
[ "$failed" -eq 0 ] && [ "$missing" -eq 0 ] && [ "$passed" -gt 0 ]
