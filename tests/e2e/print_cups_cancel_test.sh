#!/usr/bin/env bash
# Esc is seen in time at the default escape delay: typed with P at the
# booklet box, the job holds the set-up string, the booklet's first line and
# one form feed, and nothing of the forms or tables follows (at a scheduler
# too slow to make the job at once, nothing goes out at all); during a 500-copy form run, the job stops at a line of
# the copy being printed with one form feed (or is cancelled at the
# scheduler when the run had all gone out).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

cups_start_program

# P and Esc in one go at the booklet box.
to_forms_item
keys Down Enter  # "ORV Program Booklet"
wait_for "TO BEGIN PRINT"
tm send-keys -t e2e -l $'p\e'
wait_gone "PLEASE WAIT"
wait_for "PRINT MENU"
# A scheduler too busy to make the job at once sees the Esc before any line
# went out: then there is no job, or the one being made is cancelled once
# it is, and nothing waits at the scheduler.
id=$(cups_last_job_id)
if [ -n "$id" ]; then
    wait_until "for job $id to end" lpstat_done "$id"
    if [ -e "$CUPS_DIR/out/job-$id" ]; then
        python3 - "$CUPS_DIR/out/job-$id" "$GOLDEN/print_booklet_run_first_kb.bin" <<'PY' || fail "the cancelled booklet run printed more than its first line"
import sys
job, golden = (open(p, "rb").read() for p in sys.argv[1:])
first_line_end = golden.index(b"\r\n", 9) + 2
sys.exit(job != golden[:first_line_end] + b"\x0c")
PY
    fi
fi

# Esc during 500 copies of the scoring sheet: whole copies, then lines of
# the next one and a form feed, and no more.
keys Up  # back to "Forms Menu"
touch "$CUPS_DIR/hold"
print_scoring_sheets 500
wait_for "Printing"
keys Escape
wait_gone "PLEASE WAIT"
wait_for "PRINT MENU"
id=$(cups_last_job_id)
rm "$CUPS_DIR/hold"
wait_until "for job $id to end" lpstat_done "$id"
if [ -e "$CUPS_DIR/out/job-$id" ]; then
    python3 - "$CUPS_DIR/out/job-$id" "$GOLDEN/print_scoring_sheet_form.bin" <<'PY' || fail "the cancelled form run is not whole copies, part of one and a form feed"
import sys
job, golden = (open(p, "rb").read() for p in sys.argv[1:])
setup, copy = golden[:9], golden[9:]
assert job.startswith(setup)
body = job[9:]
copies = 0
while body.startswith(copy):
    body, copies = body[len(copy):], copies + 1
assert copies < 500, copies
if body:  # the lines sent of the copy being printed, then the cancel's form feed
    assert body.endswith(b"\x0c") and copy.startswith(body[:-1]) and body[-3:-1] == b"\r\n", body[-40:]
PY
fi
keys Escape
wait_for "MAIN MENU"
quit_program
