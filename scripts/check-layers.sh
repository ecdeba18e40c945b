#!/usr/bin/env bash
# Keeps the sources layered: a file below src/<layer>/ may include only headers of
# its own layer and of the layers before it, in the order below, and every include
# of the program's own headers names its layer ("base/Log.h"). Prints each include
# that goes the wrong way or names no layer, with its file and line, and fails then.
#
#   scripts/check-layers.sh [SOURCE_DIR]      (default: the src/ beside this script)
set -euo pipefail
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
if [ ! -d "$src" ]; then
    echo "check-layers: no source folder $src" >&2
    exit 2
fi
src=${src%/}

find "$src" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 | LC_ALL=C sort -z |
    xargs -0 -r awk -v src="$src/" '
        BEGIN {
            layers = "base config input evaluation analyzers run"
            n = split(layers, order, " ")
            for (i = 1; i <= n; ++i) rank[order[i]] = i
            failed = 0
        }
        FNR == 1 {
            own = substr(FILENAME, length(src) + 1)
            sub(/\/.*/, "", own)
            if (!(own in rank)) {
                printf "%s: lies in no layer folder (%s)\n", FILENAME, layers
                failed = 1
            }
        }
        /^[ \t]*#[ \t]*include[ \t]*"/ && (own in rank) {
            included = $0
            sub(/^[^"]*"/, "", included)
            sub(/".*/, "", included)
            layer = included
            if (index(layer, "/") == 0) layer = ""
            sub(/\/.*/, "", layer)
            if (!(layer in rank)) {
                printf "%s:%d: \"%s\" names no layer (%s)\n", FILENAME, FNR, included, layers
                failed = 1
            } else if (rank[layer] > rank[own]) {
                printf "%s:%d: layer %s includes \"%s\" of the later layer %s\n", FILENAME, FNR, own, included, layer
                failed = 1
            }
        }
        END { exit failed }' || exit 1
