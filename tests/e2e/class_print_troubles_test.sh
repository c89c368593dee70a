#!/usr/bin/env bash
# The class printed from the shell, stopped at the print server: each stop is
# said under what it is, with the number of its kind. A refusing queue, a
# cancel by the user, and a hold the user's own printer settings ask for:
# that job is left queued, held, with how to release it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

export HOME="$E2E_WORK/home"  # lpoptions writes the user's file here
mkdir -p "$HOME"

print_class() {
    "$E2E_PROGRAM" --score-class "$GOLDEN/class_25.csv" --print >/dev/null 2>"$E2E_WORK/details" </dev/null
}
# Runs the class print to its end; the status in $status.
print_to_end() {
    status=0
    print_class || status=$?
}
said() { grep -qF -- "$1" "$E2E_WORK/details" || fail "not said: $1"; }

cups_start

cupsreject "$CUPS_QUEUE"
print_to_end
[ "$status" -eq 1 ] || fail "exit status $status on a refusing queue"
said "ksm: the class was not printed: the printer refuses jobs (error 57): The printer refuses jobs;"
cupsaccept "$CUPS_QUEUE"

# A cancel at the print server while the printer is busy with the job.
touch "$CUPS_DIR/hold"
print_class &
pid=$!
wait_until "for the class's job" cups_newer_job ""
id=$(cups_last_job_id)
cups_wait_started "$id"
cancel "$CUPS_QUEUE-$id"
status=0
wait "$pid" || status=$?
rm -f "$CUPS_DIR/hold"
[ "$status" -eq 1 ] || fail "exit status $status after the job was cancelled"
said "the print job was cancelled at the print server (error 25): The job was cancelled;"

# The user's own settings hold every job: this one stays, to be released.
lpoptions -d "$CUPS_QUEUE" -o job-hold-until=indefinite
before=$(cups_job_count)
print_to_end
[ "$status" -eq 1 ] || fail "exit status $status for a held job"
id=$(cups_last_job_id)
said "the print job is held (error 25): The print job is held; print job $id stays queued"
said "to print it: lp -i $id -H resume"
lpstat -o "$CUPS_QUEUE" | grep -q "^$CUPS_QUEUE-$id " || fail "the held job was not left queued"
lp -i "$id" -H resume
wait_until "for the released job to print" cups_has_jobs $((before + 1))
"$E2E_PROGRAM" --score-class "$GOLDEN/class_25.csv" --print-to "$E2E_WORK/sheets.bin" >/dev/null 2>&1 || true
cmp "$CUPS_DIR/out/job-$id" "$E2E_WORK/sheets.bin" || fail "the released job lacks the sheets"
echo "class print troubles: ok"
