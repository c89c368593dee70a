# Helpers for the end-to-end tests that print: a private CUPS scheduler on a
# socket of its own, started and stopped by the test, with one raw queue whose
# backend (ours) keeps every job's bytes and can play a printer out of paper.
# Source after lib.sh; needs root (cupsd runs its jobs as lp).

[ "$(id -u)" -eq 0 ] || { echo "SKIP: the private scheduler runs its jobs as lp and needs root"; exit 77; }
GOLDEN="$(cd "$(dirname "${BASH_SOURCE[0]}")/../golden" && pwd)"  # the printouts' golden files

CUPS_DIR="$E2E_WORK/cups"
CUPS_PID=""
trap 'cups_stop; cleanup' EXIT

# The backend notes in $CUPS_DIR/out/started-ID that it has the job. With
# $CUPS_DIR/out-of-paper present it reports media-empty, notes when it failed
# in $CUPS_DIR/out/failed-at and fails the job. With $CUPS_DIR/paper-wait
# present it reports media-empty and keeps printing the job until the file
# goes, as a printer waiting for paper does. With $CUPS_DIR/broken present
# it fails the job with that file's text for its message, and no reason. Then it clears that reason,
# unless $CUPS_DIR/keeps-reasons is there (CUPS then keeps the reason on the
# queue after the job, as it does with many backends); takes the seconds in
# $CUPS_DIR/slow, if any (a slow printer); and, once $CUPS_DIR/hold is gone
# (a printer still busy), copies the job to $CUPS_DIR/out/job-ID.
cups_write_backend() {
    cat >"$1" <<BACKEND
#!/bin/bash
[ \$# -eq 0 ] && { echo 'direct ksmcapture "Unknown" "ksm test capture"'; exit 0; }
touch "$CUPS_DIR/out/started-\$1"
if [ -e "$CUPS_DIR/out-of-paper" ]; then
    echo "STATE: +media-empty-error" >&2
    echo "ERROR: out of paper" >&2
    date +%s.%N >"$CUPS_DIR/out/failed-at"
    exit 1
fi
if [ -e "$CUPS_DIR/broken" ]; then
    echo "ERROR: \$(cat "$CUPS_DIR/broken")" >&2
    exit 1
fi
if [ -e "$CUPS_DIR/paper-wait" ]; then
    echo "STATE: +media-empty-error" >&2
    while [ -e "$CUPS_DIR/paper-wait" ]; do sleep 0.1; done
fi
[ -e "$CUPS_DIR/keeps-reasons" ] || echo "STATE: -media-empty-error" >&2
[ -e "$CUPS_DIR/slow" ] && sleep "\$(cat "$CUPS_DIR/slow")"
while [ -e "$CUPS_DIR/hold" ]; do sleep 0.1; done
cat "\${6:--}" >"$CUPS_DIR/out/job-\$1.tmp" && mv "$CUPS_DIR/out/job-\$1.tmp" "$CUPS_DIR/out/job-\$1"
BACKEND
    chmod 755 "$1"
}

# Starts the scheduler and makes queue $1 (default ksm) the default
# destination; CUPS_SERVER points the program and the tools at it.
cups_start() {
    local queue=${1:-ksm}
    mkdir -p "$CUPS_DIR"/{bin,spool,cache,state,tmp,log,out}
    chmod 755 "$E2E_WORK" "$CUPS_DIR"
    chmod 1777 "$CUPS_DIR/out" "$CUPS_DIR/tmp"
    local f
    for f in /usr/lib/cups/*; do
        case "$(basename "$f")" in backend | filter) ;; *) ln -s "$f" "$CUPS_DIR/bin/" ;; esac
    done
    mkdir -p "$CUPS_DIR/bin/backend" "$CUPS_DIR/bin/filter"
    for f in /usr/lib/cups/backend/*; do ln -s "$f" "$CUPS_DIR/bin/backend/"; done
    for f in /usr/lib/cups/filter/*; do ln -s "$f" "$CUPS_DIR/bin/filter/"; done
    cups_write_backend "$CUPS_DIR/bin/backend/ksmcapture"
    cat >"$CUPS_DIR/cupsd.conf" <<CONF
Listen $CUPS_DIR/cups.sock
LogLevel debug
AccessLogLevel all
Browsing No
WebInterface No
DefaultAuthType None
JobRetryInterval 1
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
    cat >"$CUPS_DIR/cups-files.conf" <<CONF
User lp
Group lp
SystemGroup root
ServerRoot $CUPS_DIR
RequestRoot $CUPS_DIR/spool
CacheDir $CUPS_DIR/cache
StateDir $CUPS_DIR/state
TempDir $CUPS_DIR/tmp
ServerBin $CUPS_DIR/bin
AccessLog $CUPS_DIR/log/access_log
ErrorLog $CUPS_DIR/log/error_log
PageLog $CUPS_DIR/log/page_log
CONF
    cupsd -f -c "$CUPS_DIR/cupsd.conf" -s "$CUPS_DIR/cups-files.conf" &
    CUPS_PID=$!
    export CUPS_SERVER="$CUPS_DIR/cups.sock"
    wait_until "for the scheduler" cups_running
    lpadmin -p "$queue" -E -v "ksmcapture:$CUPS_DIR/out"
    lpadmin -d "$queue"
    CUPS_QUEUE=$queue
}

# The scheduler as cups_start makes it, and the program at its main menu.
cups_start_program() {
    cups_start
    start_program
    to_main_menu
}

cups_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

cups_stop() {
    [ -n "$CUPS_PID" ] || return 0
    kill "$CUPS_PID" 2>/dev/null || true
    kill -CONT "$CUPS_PID" 2>/dev/null || true  # a frozen scheduler ends too
    wait "$CUPS_PID" 2>/dev/null || true
    CUPS_PID=""
}

# The scheduler takes connections and requests but answers nothing, as a
# hung one does; cups_thaw lets it go on.
cups_freeze() { kill -STOP "$CUPS_PID"; }
cups_thaw() { kill -CONT "$CUPS_PID"; }

# Adds queue $1 whose driver renders text with a filter that fails, and
# makes it the default destination.
cups_add_failing_filter_queue() {
    printf '#!/bin/sh\necho "ERROR: ksmfail filter failed to convert the text" >&2\nexit 1\n' >"$CUPS_DIR/bin/filter/ksmfail"
    chmod 755 "$CUPS_DIR/bin/filter/ksmfail"
    cat >"$CUPS_DIR/ksmfail.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KSMFAIL.PPD"
*Manufacturer: "ksm"
*Product: "(ksm failing filter)"
*ModelName: "ksm failing filter"
*ShortNickName: "ksm failing filter"
*NickName: "ksm failing filter"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter: "text/plain 0 ksmfail"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "18 18 594 774"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
PPD
    lpadmin -p "$1" -E -v "ksmcapture:$CUPS_DIR/out" -P "$CUPS_DIR/ksmfail.ppd" 2>/dev/null
    lpadmin -d "$1"
    CUPS_QUEUE=$1
}

# Adds queue $1 with CUPS's text-only driver, so that CUPS renders what it
# gets, and makes it the default destination.
cups_add_rendering_queue() {
    lpadmin -p "$1" -E -v "ksmcapture:$CUPS_DIR/out" -m drv:///cupsfilters.drv/textonly.ppd 2>/dev/null
    lpadmin -d "$1"
    CUPS_QUEUE=$1
}

# Adds queue $1 with a driver that renders text into PDF on paper of size $2
# (A4, Letter) and makes it the default destination.
cups_add_pdf_queue() {
    lpadmin -p "$1" -E -v "ksmcapture:$CUPS_DIR/out" -m lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd \
        -o PageSize="$2" 2>/dev/null
    lpadmin -d "$1"
    CUPS_QUEUE=$1
}

# The document of job $1 as the scheduler received it (kept in its spool).
cups_spooled_document() { echo "$CUPS_DIR/spool/d$(printf %05d "$1")-001"; }

# The id of the newest job the scheduler knows, printed or not.
cups_last_job_id() { lpstat -W all -o "$CUPS_QUEUE" | sed -n "s/^$CUPS_QUEUE-\([0-9]*\) .*/\1/p" | sort -n | tail -n 1; }

# The scheduler knows a job newer than job $1 ("" for none).
cups_newer_job() { [ "$(cups_last_job_id)" != "$1" ]; }

# The number of jobs the backend has written.
cups_job_count() { find "$CUPS_DIR/out" -name 'job-*' ! -name '*.tmp' | wc -l; }

# Waits until the backend has job $1, its document whole at the scheduler.
cups_wait_started() { wait_for_file_present "$CUPS_DIR/out/started-$1"; }
wait_for_file_present() { wait_until "for $1" test -e "$1"; }

cups_has_jobs() { [ "$(cups_job_count)" -ge "$1" ]; }

# Waits for the n-th job file and prints its path.
cups_wait_for_job() {
    local n=$1
    wait_until "for job $n to reach the printer" cups_has_jobs "$n"
    find "$CUPS_DIR/out" -name 'job-*' ! -name '*.tmp' | sort -t- -k2 -n | sed -n "${n}p"
}

cups_alerts() { lpstat -l -p "$CUPS_QUEUE" | sed -n 's/^[[:space:]]*Alerts: //p'; }
cups_reports() { [ "$(cups_alerts)" = "$1" ]; }

# The printer runs out of paper: another user's job ("paper out", one line)
# fails with media-empty and waits to be retried, as CUPS does by default.
cups_paper_out() {
    touch "$CUPS_DIR/out-of-paper"
    echo "paper out" | lp -U someone -d "$CUPS_QUEUE" -o raw -t "paper out" >/dev/null
    wait_until "for the queue to report out of paper" cups_reports media-empty-error
}

# The printer is out of paper, and nothing else is waiting.
cups_no_paper() {
    rm -f "$CUPS_DIR/out/failed-at"
    touch "$CUPS_DIR/out-of-paper"
}

# Paper loaded: the waiting job goes through and the queue is clear again.
cups_paper_in() {
    rm -f "$CUPS_DIR/out-of-paper"
    wait_until "for the queue to clear" cups_reports none
}

# The printer ran out of paper and has paper again, but the reason stays on
# the idle queue, as CUPS keeps a reason no backend cleared.
cups_stale_paper_reason() {
    local jobs
    jobs=$(cups_job_count)
    touch "$CUPS_DIR/keeps-reasons"
    cups_paper_out
    rm -f "$CUPS_DIR/out-of-paper"
    wait_until "for the job that ran out of paper to print" cups_has_jobs $((jobs + 1))
    wait_until "for the queue to go idle" cups_idle
    cups_reports media-empty-error || fail "the kept reason went: $(cups_alerts)"
}
cups_idle() { lpstat -p "$CUPS_QUEUE" | grep -q " is idle"; }

# Another user's job waits at the printer for paper: it stays printing, the
# queue reports media-empty-error, and every job behind it waits.
cups_stuck_job() {
    touch "$CUPS_DIR/paper-wait"
    echo "stuck" | lp -U someone -d "$CUPS_QUEUE" -o raw -t stuck >/dev/null
    wait_until "for the queue to report out of paper" cups_reports media-empty-error
}

# The run's bytes for $1 scoring sheets: the set-up string once, then each
# copy as the one-copy golden file has it.
scoring_sheets_bytes() {
    local golden="$GOLDEN/print_scoring_sheet_form.bin" i
    head -c 9 "$golden"
    for ((i = 0; i < $1; i++)); do tail -c +10 "$golden"; done
}

# From the PRINT MENU with "Forms Menu" highlighted: $1 student scoring
# sheets, up to the confirmation box, then P.
print_scoring_sheets() {
    keys Enter
    wait_for "PRINT FORMS MENU"
    keys Down Enter  # "Student Scoring Sheet"
    wait_for "HOW MANY?"
    keys "$1" Enter
    wait_for "TO BEGIN PRINT"
    keys p
}

# From the main menu's first item to the PRINT MENU's "Forms Menu".
to_forms_item() {
    keys Down Down Down Enter
    wait_for "PRINT MENU"
    keys Down  # from "Main Menu" round to "Forms Menu"
}

# The problem box with the reason $1 on its free row, the rows around it as
# they always are, all in one look at the screen: a box that goes (on R)
# between two looks is not taken for one whose rows changed.
expect_problem() {
    wait_until "for the problem box with the reason: $1" problem_shows "$1"
}
problem_shows() {
    local now
    now=$(screen)
    screen_row_shows "$now" 12 "up properly and retry." && screen_row_shows "$now" 13 "$1" &&
        screen_row_shows "$now" 14 "<R>=Retry <Esc>=Main Menu"
}
screen_row_shows() { sed -n "${2}p" <<<"$1" | grep -qF -- "$3"; }

# R with the printer still out of paper: the job is tried again at once and
# fails again, then the box is back with the reason $1. The box R closed
# stays on the screen until the program draws again, which may be after that
# try: the box is looked for once the program has looked at the job twice
# since the scheduler held it again, and has drawn the screen in between.
retry_still_out_of_paper() {
    local id looks
    id=$(cups_last_job_id)
    rm -f "$CUPS_DIR/out/failed-at"
    keys r
    wait_for_file "$CUPS_DIR/out/failed-at"
    wait_until "for job $id to be held after its new try" cups_job_held "$id"
    looks=$(cups_job_looks)
    wait_until "for the program to look at job $id again" cups_job_looks_reach $((looks + 2))
    expect_problem "$1"
}
# The program's looks at its job (the tests' own tools ask for job lists).
cups_job_looks() { grep -c " Get-Job-Attributes " "$CUPS_DIR/log/access_log" || true; }
cups_job_looks_reach() { [ "$(cups_job_looks)" -ge "$1" ]; }
# R at the box for a queue that stops the run before its job is made: the
# program asks the scheduler for the printer again, then the box is back
# with the reason $1 (not the box R closed, still on the screen until the
# program draws again).
retry_queue_still_failing() {
    local asked
    asked=$(cups_requests_answered)
    keys r
    wait_until "for the program to ask for the printer again" cups_asked_since "$asked"
    expect_problem "$1"
}
# The requests the scheduler has answered (the test makes none meanwhile).
cups_requests_answered() { wc -l <"$CUPS_DIR/log/access_log"; }
cups_asked_since() { [ "$(cups_requests_answered)" -gt "$1" ]; }
# Job $1 waits for its printer to be ready again, held by the scheduler.
cups_job_held() { lpstat -l -o "$CUPS_QUEUE" | grep -A 2 "^$CUPS_QUEUE-$1 " | grep -q "Alerts: resources-are-not-ready"; }

# The run is over: neither the problem box nor its status box is up.
# After R the box goes at once and the status box is drawn only at the next
# tick, so a look in between sees neither: the run is over only when a look
# some ticks later still sees neither, or a key meant for the menu after the
# run would land in the run and cancel it.
wait_run_over() {
    local looks
    for ((looks = 0; looks < 50; looks++)); do
        wait_gone "PROBLEM"
        wait_gone "PLEASE WAIT"
        sleep 0.3
        hides "PROBLEM" && hides "PLEASE WAIT" && return
    done
    fail "the run's boxes kept coming back"
}

# The run ends without the problem box ever coming up.
wait_run_over_untroubled() {
    local deadline=$((SECONDS + ${1:-60}))
    while shows "PLEASE WAIT"; do
        hides "PROBLEM" || fail "the problem box came up: $(row 13)"
        [ $SECONDS -lt $deadline ] || fail "the run did not end"
        sleep 0.1
    done
    hides "PROBLEM" || fail "the problem box came up: $(row 13)"
}

# The n-th job the backend wrote ($2) holds the bytes of $1 scoring sheets.
expect_sheets() {
    scoring_sheets_bytes "$1" >"$E2E_WORK/expected.bin"
    cmp "$(cups_wait_for_job "$2")" "$E2E_WORK/expected.bin" || fail "job $2 differs from the channel's bytes"
}

# The newest job the scheduler made holds the bytes of $1 scoring sheets.
expect_last_job_sheets() {
    local id
    id=$(cups_last_job_id)
    wait_for_file "$CUPS_DIR/out/job-$id"
    scoring_sheets_bytes "$1" >"$E2E_WORK/expected.bin"
    cmp "$CUPS_DIR/out/job-$id" "$E2E_WORK/expected.bin" || fail "job $id lacks lines of the run"
}

# Monotonic enough for the tests' bounds: seconds with a fraction.
now() { date +%s.%N; }
# Fails with $3 unless at most $1 seconds passed since $2.
within() { awk -v a="$2" -v b="$(now)" -v s="$1" 'BEGIN { exit !(b - a <= s) }' || fail "$3"; }

# Job $1 is no longer pending, held or printing.
lpstat_done() { ! lpstat -W not-completed -o "$CUPS_QUEUE" | grep -q "^$CUPS_QUEUE-$1 "; }
