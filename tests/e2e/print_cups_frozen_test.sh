#!/usr/bin/env bash
# A scheduler that stops answering, and what the program then says. Esc a
# moment after P, while the run's first request waits on a frozen scheduler
# or on a server that never answers: the run is cancelled at once, no problem
# box. Esc while a frozen scheduler holds the run's whole job, then Quit: the
# program says on the way out that the job may still print and how to stop
# it (and it does print once the scheduler answers again). The same from the
# command line, whose time-out names the job; and SIGINT or SIGTERM during a
# --print cancels its job.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

SILENT_PID=""
trap '[ -z "$SILENT_PID" ] || kill "$SILENT_PID" 2>/dev/null; cups_stop; cleanup' EXIT

# P, then Esc once the status box is up: the print menu within 2 s, and the
# problem box never.
esc_while_first_request_waits() {
    print_scoring_sheets 1
    wait_for "PLEASE WAIT"
    local pressed
    pressed=$(now)
    keys Escape
    wait_for "PRINT MENU"
    hides "PLEASE WAIT" || fail "the status box stayed"
    within 2 "$pressed" "Esc took more than 2 s while the scheduler was silent"
    hides "PROBLEM" || fail "the problem box came up after Esc"
}

# The screen with its wrapped lines joined.
joined_shows() { tm capture-pane -p -J -t "$E2E_TARGET" | tr -d '\n' | grep -qF -- "$1"; }

class_print_in_background() {
    "$E2E_PROGRAM" --score-class "$GOLDEN/class_25.csv" --print >/dev/null 2>"$E2E_WORK/details" </dev/null &
    class_pid=$!
}
class_print_status() {
    status=0
    wait "$class_pid" || status=$?
}

cups_start_program
to_forms_item

cups_freeze
esc_while_first_request_waits
cups_thaw

# A server that takes connections and never answers.
python3 - "$E2E_WORK/silent-port" <<'PY' &
import socket, sys, time
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(16)
open(sys.argv[1], "w").write(str(server.getsockname()[1]))
held = []
while True:
    held.append(server.accept()[0])
PY
SILENT_PID=$!
wait_for_file "$E2E_WORK/silent-port"
scheduler=$CUPS_SERVER
export CUPS_SERVER="127.0.0.1:$(cat "$E2E_WORK/silent-port")"
restart_program
to_main_menu
to_forms_item
esc_while_first_request_waits
export CUPS_SERVER=$scheduler
restart_program
to_main_menu
to_forms_item

# The whole job at a frozen scheduler, Esc, Quit.
touch "$CUPS_DIR/hold"
print_scoring_sheets 2
wait_until "for the job" cups_newer_job ""
id=$(cups_last_job_id)
cups_wait_started "$id"
cups_freeze
keys Escape
wait_for "PRINT MENU"
keys Escape
wait_for "MAIN MENU"
quit_program
wait_until "for the word on the job left to print" joined_shows "to stop it: cancel $id"
joined_shows "ksm: print job $id was cancelled but the print server did not confirm it: it may still print" ||
    fail "the unconfirmed cancel was not said"
cups_thaw
rm "$CUPS_DIR/hold"
wait_for_file "$CUPS_DIR/out/job-$id"

# The command line's time-out at a frozen scheduler names the job.
touch "$CUPS_DIR/hold"
class_print_in_background
wait_until "for the class's job" cups_newer_job "$id"
id=$(cups_last_job_id)
cups_wait_started "$id"
cups_freeze
class_print_status
[ "$status" -eq 1 ] || fail "exit status $status at a frozen scheduler"
grep -qF "print job $id was cancelled but the print server did not confirm it: it may still print; to stop it: cancel $id" \
    "$E2E_WORK/details" || fail "the job left to print was not named"
cups_thaw
rm "$CUPS_DIR/hold"
wait_for_file "$CUPS_DIR/out/job-$id"

# A signal cancels the class's job.
for signal in INT TERM; do
    touch "$CUPS_DIR/hold"
    class_print_in_background
    wait_until "for the class's job" cups_newer_job "$id"
    id=$(cups_last_job_id)
    cups_wait_started "$id"
    kill -"$signal" "$class_pid"
    class_print_status
    [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "exit status $status after SIG$signal"
    grep -qF "ksm: the class was not printed: stopped by SIG$signal; nothing was left to print" "$E2E_WORK/details" ||
        fail "SIG$signal: the cancel was not said"
    rm "$CUPS_DIR/hold"
    wait_until "for job $id to end" lpstat_done "$id"
    [ ! -e "$CUPS_DIR/out/job-$id" ] || fail "the class's job printed after SIG$signal"
done
echo "print at a silent scheduler: ok"
