#!/usr/bin/env bash
# The problem box keeps no reason that is no longer so: once the paper is
# in and the job prints again, or the held job is released, the box goes by
# itself and the status box is back while the job is still printing.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

export HOME="$E2E_WORK/home"  # lpoptions writes the user's file here
mkdir -p "$HOME"

# The problem box is gone, the status box up, and the job not printed yet.
expect_printing_again() {
    wait_until "for the problem box to go by itself" hides "PROBLEM"
    shows "PLEASE WAIT" || fail "the status box did not come back"
    [ "$(cups_job_count)" -eq "$1" ] || fail "the job printed before the box went"
}

cups_start_program
to_forms_item

# Out of paper while the job prints; the paper comes back and the printer
# goes on with the job, which takes a while yet.
touch "$CUPS_DIR/paper-wait" "$CUPS_DIR/hold"
print_scoring_sheets 1
expect_problem "Out of paper."
rm "$CUPS_DIR/paper-wait"
expect_printing_again 0
rm "$CUPS_DIR/hold"
expect_sheets 1 1
wait_run_over

# Held as the user's settings ask; released from the shell.
lpoptions -d "$CUPS_QUEUE" -o job-hold-until=indefinite
touch "$CUPS_DIR/hold"
print_scoring_sheets 1
expect_problem "The print job is held."
lp -i "$(cups_last_job_id)" -H resume
expect_printing_again 1
rm "$CUPS_DIR/hold"
expect_sheets 1 2
wait_run_over
echo "reasons that cleared: ok"
