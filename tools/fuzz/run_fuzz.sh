#!/usr/bin/env bash
# Runs each fuzz target of a fuzz build for a bounded time on its seed
# corpus (tests/fuzz/<name>/) and a working corpus in the build, which keeps
# what it finds between runs, with its dictionary (tests/fuzz/<name>.dict,
# after those it names on "#include" lines) where it has one; says how many
# inputs each ran. A crash leaves its input in <build>/fuzz-findings/ and
# fails the run.
#   run_fuzz.sh BUILD SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$1 seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then  # every target of tests/fuzz
    for source in tests/fuzz/*_fuzz.cpp; do
        name=${source##*/}
        targets+=("${name%_fuzz.cpp}")
    done
fi
# The dictionary of target $1, its includes first, written to $2; false
# when the target has none.
dictionary() {
    local file=tests/fuzz/$1.dict included
    [ -f "$file" ] || return 1
    : >"$2"
    while read -r included; do
        cat "tests/fuzz/$included" >>"$2"
    done < <(sed -n 's/^#include //p' "$file")
    cat "$file" >>"$2"
}

findings=$build/fuzz-findings
mkdir -p "$findings"
failed=0
for t in "${targets[@]}"; do
    work=$build/fuzz-corpus/$t
    mkdir -p "$work"
    log=$build/fuzz-$t.log
    status=0
    options=()
    dict=$build/fuzz-$t.dict
    dictionary "$t" "$dict" && options+=(-dict="$dict")
    "$build/${t}_fuzz" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
        "${options[@]}" -artifact_prefix="$findings/$t-" "$work" "tests/fuzz/$t" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    if [ "$status" -ne 0 ]; then
        echo "fuzz $t: FAILED after ${runs:-?} runs (see $log, input in $findings)" >&2
        grep -m1 -E "ERROR|runtime error|deadly signal" "$log" >&2 || true
        failed=1
    else
        echo "fuzz $t: ${runs:-?} runs in ${seconds} s, corpus $(ls "$work" | wc -l) inputs, nothing found"
    fi
done
exit $failed
