#!/usr/bin/env bash
# Reasons on the queue that are not the run's, and trouble that clears by
# itself. The printer waits for paper while the run's job prints: the problem
# box says so and closes by itself once the job is printed. Another user's
# job is stuck waiting for paper ahead of the run's: that is the run's
# reason, in the box (which closes once both have printed) and on the command
# line (exit 1, the class's job cancelled). A reason an earlier job left on
# an idle queue, with a slow printer: nothing stops the run, on the screen or
# on the command line.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

score_and_print() {
    status=0
    timeout 60 "$E2E_PROGRAM" --score-class "$GOLDEN/class_25.csv" --print \
        --school "Brookside Elementary School of the Arts" --season fall \
        >/dev/null 2>"$E2E_WORK/details" </dev/null || status=$?
}
# The queue has nothing left to print.
queue_empty() { [ -z "$(lpstat -o "$CUPS_QUEUE")" ]; }

cups_start_program
to_forms_item

# Out of paper while the run's job prints; paper in: the box goes by itself.
touch "$CUPS_DIR/paper-wait"
print_scoring_sheets 1
expect_problem "Out of paper."
rm "$CUPS_DIR/paper-wait"
wait_run_over
expect_sheets 1 1

# Stuck behind another user's job that waits for paper.
cups_stuck_job
print_scoring_sheets 2
expect_problem "Out of paper."
rm "$CUPS_DIR/paper-wait"
wait_run_over
wait_until "for both jobs to print" cups_has_jobs 3
expect_last_job_sheets 2

# The same from the command line: said, exit 1, and the class never prints.
cups_stuck_job
score_and_print
[ "$status" -eq 1 ] || fail "exit status $status behind a stuck job"
grep -qF "ksm: the class was not printed: the printer is out of paper" "$E2E_WORK/details" ||
    fail "the stuck job's reason was not said"
grep -qF "nothing was left to print" "$E2E_WORK/details" || fail "the class's job was not said to be cancelled"
rm "$CUPS_DIR/paper-wait"
wait_until "for the stuck job to print" cups_has_jobs 4
wait_until "for the queue to empty" queue_empty
[ "$(cups_job_count)" -eq 4 ] || fail "the class's job printed after all"

# A reason kept from an earlier job on a slow printer: the run goes through.
cups_stale_paper_reason
jobs=$(cups_job_count)
echo 2 >"$CUPS_DIR/slow"
print_scoring_sheets 2
wait_run_over_untroubled
expect_sheets 2 $((jobs + 1))
score_and_print
grep -qF "not printed" "$E2E_WORK/details" && fail "the class was refused for a kept reason"
cmp "$(cups_wait_for_job $((jobs + 2)))" "$GOLDEN/print_class_line_printer.bin" ||
    fail "the class's job differs from the sheets' bytes"
keys Escape
wait_for "MAIN MENU"
quit_program
echo "print with reasons not the run's: ok"
