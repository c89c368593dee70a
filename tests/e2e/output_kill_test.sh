#!/usr/bin/env bash
# A scored class written over an older, longer output and killed at random
# moments, and then at each system call that writes, syncs or renames: the
# output is always the old file or the new one, byte for byte, and what a
# killed run left beside it is gone after the next run.
source "$(dirname "$0")/lib.sh"

# A class of $1 pupils, the $2-th seed's.
make_class() {
    awk -v n="$1" -v seed="$2" 'BEGIN {
        srand(seed)
        print "Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run"
        for (i = 1; i <= n; i++) {
            printf "Pupil %d,%s,%d,%d,%d,%d-%d,%d,", i, rand() < 0.5 ? "Girl" : "Boy", 5 + int(rand() * 13),
                2 + int(rand() * 90), 4 + int(rand() * 50), 3 + int(rand() * 6), int(rand() * 12),
                1 + int(rand() * 30)
            t = 44 + int(rand() * 76)  # 0:44, the table'"'"'s fastest time, to 1:59
            printf "%d:%02d\n", int(t / 60), t % 60
        }
    }'
}

score() { "$E2E_PROGRAM" --score-class "$1" --output "$2" 2>"$E2E_WORK/details"; }

cd "$E2E_WORK"
make_class 120000 1 >class.csv
make_class 150000 2 >older.csv
score older.csv old.csv || fail "the older class was not scored"
score class.csv new.csv || fail "the class was not scored"
[ "$(stat -c %s old.csv)" -gt "$(stat -c %s new.csv)" ] || fail "the old output is not the longer one"

# How long one run over the old output takes, to kill within it.
cp old.csv out.csv
start=$(date +%s%N)
score class.csv out.csv
took=$((($(date +%s%N) - start) / 1000))
cmp -s out.csv new.csv || fail "a whole run did not write the new output"

# Whether out.csv is the old file or the new one; counts which.
olds=0 news=0
old_or_new() {
    if cmp -s out.csv old.csv; then
        olds=$((olds + 1))
    elif cmp -s out.csv new.csv; then
        news=$((news + 1))
    else
        fail "$1 left an output that is neither file: $(stat -c %s out.csv) bytes"
    fi
}

runs=40
for ((run = 0; run < runs; run++)); do
    cp old.csv out.csv
    "$E2E_PROGRAM" --score-class class.csv --output out.csv 2>"$E2E_WORK/details" &
    pid=$!
    # A moment anywhere in the run, or every other run near its end, where
    # the output is written.
    if ((run % 2)); then at=$((took * 8 / 10 + RANDOM * took / 32768 / 4)); else at=$((RANDOM * took / 32768 * 11 / 10)); fi
    sleep "$(awk -v us="$at" 'BEGIN { printf "%.6f", us / 1e6 }')"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    old_or_new "run $run"
done
[ "$olds" -gt 0 ] || fail "no run was killed before it finished ($news of $runs finished)"
random="$olds of $runs killed first, $news finished"

# The writing itself takes a millisecond of a run: killed at each call that
# touches the output (a write early and late, the syncs, a truncation, the
# rename), where a run that wrote in place would leave new rows over old.
command -v strace >/dev/null || fail "no strace (tools/check_deps.sh test installs it)"
calls=(write:when=2 write:when=100 fallocate ftruncate fsync rename)
if ! strace -o /dev/null true 2>"$E2E_WORK/details"; then
    echo "(the kills at each system call left out: this system lets nothing be traced)"
    calls=()
fi
for call in "${calls[@]}"; do
    cp old.csv out.csv
    { strace -f -o /dev/null -e trace="${call%%:*}" -e inject="$call:signal=SIGKILL" \
        "$E2E_PROGRAM" --score-class class.csv --output out.csv 2>"$E2E_WORK/details" || true; } 2>/dev/null
    old_or_new "a run killed at $call"
done

score class.csv out.csv || fail "the run after the killed ones failed"
cmp -s out.csv new.csv || fail "the run after the killed ones did not write the new output"
left=$(find . -name '.out.csv.new-*')
[ -z "$left" ] || fail "a killed run's copy was left: $left"
echo "output kill: ok ($random; a run took $((took / 1000)) ms)"
