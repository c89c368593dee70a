#!/usr/bin/env bash
# A scored class printed from the shell through a real scheduler: the job
# holds the two sheets of the class of 25 byte for byte as the golden writer
# lays them out; a printer out of paper is said on standard error with its
# reason and exit status 1, with nothing waiting for a key; a queue that is
# not there is named.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

# Runs the program as "${run_as[@]}" says (nothing: as it is).
run_as=()
score_and_print() {
    status=0
    "${run_as[@]}" "$E2E_PROGRAM" --score-class "$GOLDEN/class_25.csv" --print \
        --school "Brookside Elementary School of the Arts" --season fall \
        >"$E2E_WORK/scored.csv" 2>"$E2E_WORK/details" </dev/null || status=$?
}

cups_start
score_and_print
[ "$status" -eq 1 ] || fail "exit status $status; one pupil's sit-ups are out of range"
grep -qF 'class_25.csv:14:20: D14 (Sit-Ups): sit-ups "150" is refused' "$E2E_WORK/details" || fail "no refusal said"
[ "$(grep -c ',YES,' "$E2E_WORK/scored.csv")" -eq 21 ] || fail "the scored list: $(head -3 "$E2E_WORK/scored.csv")"
job=$(cups_wait_for_job 1)
cmp "$job" "$GOLDEN/print_class_line_printer.bin" || fail "the job differs from the sheets' bytes"

# A destination that is not there is named.
run_as=(env LPDEST=nosuch)
score_and_print
[ "$status" -eq 1 ] || fail "exit status $status for a queue that is not there"
grep -qF "ksm: the class was not printed: there is no printer queue named 'nosuch' (LPDEST;" "$E2E_WORK/details" ||
    fail "the missing queue was not named"
grep -qF "did not answer" "$E2E_WORK/details" && fail "a missing queue was said not to answer"
run_as=()

# Out of paper: the run is refused with the reason, nothing waits for a key,
# and the class's job does not print later once the paper is in, even when
# the program ends before its thread that talks to the scheduler has had a
# turn: one processor for both, and first in, first out where allowed, so
# that the thread runs only while the program waits.
cups_paper_out
run_as=(taskset -c "$(sed -n 's/^Cpus_allowed_list:[[:space:]]*\([0-9]*\).*/\1/p' /proc/self/status)")
if chrt -f 1 true 2>/dev/null; then run_as=(chrt -f 1 "${run_as[@]}"); fi
score_and_print
[ "$status" -eq 1 ] || fail "exit status $status with the printer out of paper"
grep -qF "ksm: the class was not printed: the printer is out of paper" "$E2E_WORK/details" ||
    fail "no printer problem said"
cups_paper_in
cups_wait_for_job 2 >/dev/null  # the job that ran out of paper
[ -z "$(lpstat -o "$CUPS_QUEUE")" ] || fail "the class's job waits to print: $(lpstat -o "$CUPS_QUEUE")"
[ "$(cups_job_count)" -eq 2 ] || fail "the class's job printed after all"
echo "class print through cups: ok"
