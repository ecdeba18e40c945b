# Shared by the benchmark scripts (sourced, not run): a copy of a project folder's
# configuration under another type and results folder, and the hashes of the
# result files a run wrote. Paths in the project's files are taken from the folder
# the script was started in, as calvorin takes them.

# make_project_copy PROJECT_DIR DIR TYPE: DIR gets features.xml, patients.xml and a
# project.xml of the given type whose results go to DIR/results (made empty); with
# EXHAUSTIVE=1 it also asks for "saveExhaustiveResults" and "saveBreakthroughs".
make_project_copy() {
    local project=$1 dir=$2 type=$3
    rm -rf "$dir"
    mkdir -p "$dir/results"
    cp "$project/features.xml" "$project/patients.xml" "$dir/"
    sed -e "s#<Project type=\"[A-Za-z]*\"#<Project type=\"$type\"#" \
        -e "s#<ResultsPath>[^<]*</ResultsPath>#<ResultsPath>$dir/results</ResultsPath>#" \
        "$project/project.xml" > "$dir/project.xml"
    if [ "${EXHAUSTIVE:-0}" = 1 ]; then
        sed -i -e 's/saveExhaustiveResults="0"/saveExhaustiveResults="1"/' \
               -e 's/saveBreakthroughs="0"/saveBreakthroughs="1"/' "$dir/project.xml"
    fi
}

# list_result_hashes TYPE DIR STATUS [LOG]: "TYPE exit-status STATUS", the SHA-256
# of the run's log LOG without the time that starts each line and with DIR as
# "DIR", then one line per
# file below DIR/results: type, file, SHA-256.
list_result_hashes() {
    local type=$1 dir=$2 status=$3 log=${4:-}
    echo "$type exit-status $status"
    # The folder of the copy differs from run to run; paths in the log name it.
    [ -n "$log" ] && echo "$type log $(cut -d' ' -f2- "$log" | sed "s#$dir#DIR#g" | sha256sum | cut -d' ' -f1)"
    (cd "$dir/results" && find . -type f | LC_ALL=C sort | xargs -r sha256sum) |
        while read -r sum file; do echo "$type $file $sum"; done
}
