#!/usr/bin/env bash
# Trouble CUPS tells only in messages: a network printer switched off (the
# backend tries again without end, saying the printer is unavailable), a
# queue that retries the current job while its backend fails, and a filter
# that fails. Each ends the wait with a true reason, in the problem box and
# from the command line.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

print_class() {
    status=0
    timeout 60 "$E2E_PROGRAM" --score-class "$GOLDEN/class_25.csv" --print >/dev/null 2>"$E2E_WORK/details" \
        </dev/null || status=$?
}
said() { grep -qF -- "$1" "$E2E_WORK/details" || fail "not said: $1 (but: $(tail -n 1 "$E2E_WORK/details"))"; }
# The problem box's free row reads one of the texts given.
expect_problem_of() {
    wait_until "for the problem box with one of: $*" problem_shows_one_of "$@"
}
problem_shows_one_of() {
    local reason
    for reason in "$@"; do problem_shows "$reason" && return; done
    return 1
}

cups_start
start_program
to_main_menu
to_forms_item

# A printer on the network that is switched off: a port nothing listens on.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
lpadmin -p off -E -v "ipp://127.0.0.1:$port/ipp/print"
lpadmin -d off
CUPS_QUEUE=off
print_scoring_sheets 1
expect_problem "Printer is unavailable."
keys Escape
wait_for "MAIN MENU"
cancel -a off
print_class
[ "$status" -eq 1 ] || fail "exit status $status with the printer switched off"
said "the printer did not answer (error 24): Printer is unavailable;"

# Retrying the current job at once, again and again, while the backend fails.
lpadmin -d ksm
CUPS_QUEUE=ksm
lpadmin -p ksm -o printer-error-policy=retry-current-job
echo "The printer broke" >"$CUPS_DIR/broken"
to_forms_item
print_scoring_sheets 1
expect_problem_of "The printer broke." "The printer keeps failing."
keys Escape
wait_for "MAIN MENU"
cancel -a ksm
print_class
[ "$status" -eq 1 ] || fail "exit status $status with the backend failing"
grep -qE "\(error 25\): The printer (broke|keeps failing);" "$E2E_WORK/details" ||
    fail "the failing printer was not said: $(tail -n 1 "$E2E_WORK/details")"
rm "$CUPS_DIR/broken"

# A filter that fails: its cause, not only that the job stopped.
cups_add_failing_filter_queue bad
to_forms_item
print_scoring_sheets 1
expect_problem "A print filter failed."
echo "messages: ok"
