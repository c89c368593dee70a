#!/usr/bin/env bash
# A scheduler that stops answering in the middle of a long run: the problem
# box within six seconds, the glitter moving meanwhile (and while the window
# is resized each second), Esc at the box back at the main menu within a
# second; after it answers again, Retry completes the run with every line.
# A job purged in the middle of the run: Retry prints the run whole. A
# job whose answer comes late: Retry waits for it. A server that trickles
# its answers: the box within six seconds.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

# The rows the print boxes never cover, where the glitter runs.
outside_boxes() { screen | sed -n '1,5p;16,25p'; }

# Freezes the scheduler in the middle of a 999-copy run (the printer holds
# the job, should all of it have gone out already) and waits for the box,
# checking the glitter each second and resizing as a user does.
freeze_mid_run() {
    touch "$CUPS_DIR/hold"
    print_scoring_sheets 999
    wait_for "Printing"
    cups_freeze
    local frozen before after pid
    frozen=$(now)
    pid=$(program_pid)
    before=$(outside_boxes)
    until shows "<R>=Retry <Esc>=Main Menu"; do
        within 6 "$frozen" "no problem box within 6 s of the scheduler stopping"
        sleep 1
        kill -WINCH "$pid"
        after=$(outside_boxes)
        [ "$after" != "$before" ] || fail "the glitter stood still while the scheduler was asked"
        before=$after
    done
    expect_problem "No answer from the server."
}

cups_start_program

# Esc at the box, the scheduler still frozen: the main menu within a second.
to_forms_item
freeze_mid_run
pressed=$(now)
keys Escape
wait_for "MAIN MENU"
within 1 "$pressed" "Esc at the problem box took more than a second"
cups_thaw
cancel -a -x "$CUPS_QUEUE"  # the run left behind is no concern here

# Retry once it answers again: the job holds every line of the run.
to_forms_item
freeze_mid_run
cups_thaw
keys r
rm "$CUPS_DIR/hold"
wait_run_over
expect_last_job_sheets 999

# The job purged in the middle of the run: the box, and Retry prints the run
# whole into a new job.
touch "$CUPS_DIR/hold"
print_scoring_sheets 999
wait_for "Printing"
purged=$(cups_last_job_id)
cancel -x "$purged"
wait_for "<R>=Retry <Esc>=Main Menu"
keys r
rm "$CUPS_DIR/hold"
wait_run_over
[ "$(cups_last_job_id)" != "$purged" ] || fail "no new job after the purge"
expect_last_job_sheets 999
keys Escape
wait_for "MAIN MENU"
quit_program

# The scheduler takes the whole document and prints it, but its answer to
# the document's end comes late: the box, then Retry finds the job whole and
# waits for it, and the run is printed once.
cat >"$E2E_WORK/late.py" <<'PY'
import os, socket, sys, threading, time
path, upstream, flag = sys.argv[1:]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
os.chmod(path, 0o777)
server.listen(8)
def relay(conn):
    up = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    up.connect(upstream)
    late = [0.0]
    def ask():
        tail = b""
        while data := conn.recv(65536):
            if b"\r\n0\r\n\r\n" in tail + data and os.path.exists(flag):
                late[0] = time.time() + 8  # the last chunk of a document
            tail = (tail + data)[-8:]
            up.sendall(data)
    def answer():
        while data := up.recv(65536):
            time.sleep(max(0.0, late[0] - time.time()))
            conn.sendall(data)
        conn.close()
    def quietly(part):
        try:
            part()
        except OSError:
            pass
    for part in (ask, answer):
        threading.Thread(target=quietly, args=(part,), daemon=True).start()
while True:
    relay(server.accept()[0])
PY
python3 "$E2E_WORK/late.py" "$E2E_WORK/late.sock" "$CUPS_SERVER" "$E2E_WORK/answer-late" &
LATE_PID=$!
trap 'kill "$LATE_PID" 2>/dev/null; cups_stop; cleanup' EXIT
wait_until "for the relay" test -S "$E2E_WORK/late.sock"
export CUPS_SERVER="$E2E_WORK/late.sock"  # the tools go through it too
restart_program
to_main_menu
to_forms_item
jobs=$(cups_job_count)
touch "$E2E_WORK/answer-late"
print_scoring_sheets 2
expect_problem "No answer from the server."
rm "$E2E_WORK/answer-late"
keys r
wait_run_over
expect_sheets 2 $((jobs + 1))
[ "$(cups_job_count)" -eq $((jobs + 1)) ] || fail "the run whose answer came late printed twice"
keys Escape
wait_for "MAIN MENU"
quit_program

# A server that answers one byte every two seconds.
cat >"$E2E_WORK/trickle.py" <<'PY'
import os, socket, sys, threading, time
path = sys.argv[1]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
os.chmod(path, 0o777)
server.listen(8)
def trickle(conn):
    try:
        conn.recv(65536)
        for byte in b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 9\r\n\r\n":
            conn.send(bytes([byte]))
            time.sleep(2)
    except OSError:
        pass
while True:
    conn, _ = server.accept()
    threading.Thread(target=trickle, args=(conn,), daemon=True).start()
PY
python3 "$E2E_WORK/trickle.py" "$E2E_WORK/trickle.sock" &
TRICKLE_PID=$!
trap 'kill "$TRICKLE_PID" "$LATE_PID" 2>/dev/null; cups_stop; cleanup' EXIT
wait_until "for the trickling server" test -S "$E2E_WORK/trickle.sock"
export CUPS_SERVER="$E2E_WORK/trickle.sock"
restart_program
to_main_menu
to_forms_item
print_scoring_sheets 1
asked=$(now)
wait_for "<R>=Retry <Esc>=Main Menu"
within 6 "$asked" "no problem box within 6 s of a trickling server"
keys Escape
wait_for "MAIN MENU"
quit_program
