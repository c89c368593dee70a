#!/usr/bin/env bash
# Printing through the real program and a real scheduler: the job arrives
# byte for byte as the printer channel makes it, and a run lasts until the
# job is printed. Out of paper during the run's own job brings the problem
# box with the reason; Retry once the paper is in prints the job once. A
# reason another user's job left behind stops nothing; a stopped queue
# brings the box until it is enabled; Main Menu leaves the held job to CUPS;
# a scheduler that answers nothing brings the box; a queue deleted and added
# again needs one Retry; a queue with a driver
# gets the run as UTF-8 text for CUPS to render.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

cups_start_program

# One scoring sheet on the line printer the delivered settings choose; the
# run ends once the job is printed.
to_forms_item
touch "$CUPS_DIR/hold"  # the printer is busy printing it
print_scoring_sheets 1
wait_until "for the job to reach the printer" cups_newer_job ""
shows "PLEASE WAIT" || fail "the run ended before its job was printed"
rm "$CUPS_DIR/hold"
expect_sheets 1 1
wait_gone "PLEASE WAIT"

# Out of paper during the run's own job: the box within two seconds of the
# printer failing, with its reason; Retry while still out brings it back;
# Retry with paper prints the two sheets, once.
cups_no_paper
print_scoring_sheets 2
expect_problem "Out of paper."
within 2 "$(cat "$CUPS_DIR/out/failed-at")" "the box came more than 2 s after the printer failed"
retry_still_out_of_paper "Out of paper."
rm "$CUPS_DIR/out-of-paper"
keys r
expect_sheets 2 2
wait_run_over
[ "$(cups_job_count)" -eq 2 ] || fail "the retried run printed more than once"

# Another user's job failed for want of paper and was given up; its reason
# stays on the idle queue. With the paper in, a run prints all the same.
cups_paper_out
cancel "$(cups_last_job_id)"
rm "$CUPS_DIR/out-of-paper"
cups_reports media-empty-error || fail "the queue forgot the reason"
print_scoring_sheets 1
expect_sheets 1 3
wait_gone "PLEASE WAIT"
shows "PROBLEM" && fail "the stale reason stopped the run"

# A stopped queue: the box at once; Retry once it is enabled prints the run.
cupsdisable "$CUPS_QUEUE"
print_scoring_sheets 1
expect_problem "The printer is stopped."
retry_queue_still_failing "The printer is stopped."
cupsenable "$CUPS_QUEUE"
keys r
expect_sheets 1 4
wait_run_over

# Out of paper again; Main Menu leaves the held job to CUPS and returns to
# the main menu with its first item highlighted.
cups_no_paper
print_scoring_sheets 1
expect_problem "Out of paper."
held=$(cups_last_job_id)
keys Escape
wait_gone "PROBLEM"
wait_for "MAIN MENU"
keys Enter  # one Enter runs Compute Scores
wait_for "COMPUTE SCORES"
keys Escape
wait_for "MAIN MENU"
rm "$CUPS_DIR/out-of-paper"
lp -i "$held" -H resume  # as the manual page says
expect_sheets 1 5

# A scheduler that takes the run's requests and answers none: the status box
# is up while it is asked, then the problem box; Retry once it answers again
# prints the run.
to_forms_item
cups_freeze
print_scoring_sheets 1
wait_for "PRINTING SCORE SHEET"
expect_problem "No answer from the server."
cups_thaw
keys r
expect_sheets 1 6
wait_run_over

# The queue deleted while its job waits to be printed, then added again
# under the same name: one R prints the run into a new job.
touch "$CUPS_DIR/hold"
before=$(cups_last_job_id)
print_scoring_sheets 1
wait_until "for the job to reach the printer" cups_newer_job "$before"
lpadmin -x "$CUPS_QUEUE"
expect_problem "No such printer."
rm "$CUPS_DIR/hold"
lpadmin -p "$CUPS_QUEUE" -E -v "ksmcapture:$CUPS_DIR/out"
lpadmin -d "$CUPS_QUEUE"
keys r
wait_run_over
expect_sheets 1 7

# A queue with a driver gets the run as UTF-8 text without the set-up string;
# the PRINT MENU stands on "Forms Menu" again.
cups_add_rendering_queue text
print_scoring_sheets 1
cups_wait_for_job 8 >/dev/null
tail -c +10 "$GOLDEN/print_scoring_sheet_form.bin" | iconv -f CP437 -t UTF-8 >"$E2E_WORK/rendered.txt"
cmp "$(cups_spooled_document "$(cups_last_job_id)")" "$E2E_WORK/rendered.txt" || fail "the rendering queue got other text"
wait_gone "PLEASE WAIT"
keys Escape  # leaves the PRINT MENU
wait_for "MAIN MENU"
quit_program
