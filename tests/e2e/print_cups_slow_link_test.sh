#!/usr/bin/env bash
# A slow link is not a dead one: through a connection held to about 40 KB/s,
# 99 copies of the scoring sheet (412 KB) print whole into one job, without
# the problem box, though the document's end waits ten seconds for its
# bytes to get through.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

LINK_PID=""
trap '[ -z "$LINK_PID" ] || kill "$LINK_PID" 2>/dev/null; cups_stop; cleanup' EXIT

cups_start

# A TCP relay to the scheduler's socket that passes what the program sends
# at 40 KB/s, with a small window so that the program's side sees the bytes
# go as they go; answers come back at once.
python3 - "$E2E_WORK/link-port" "$CUPS_SERVER" <<'PY' &
import socket, sys, threading, time
port_file, upstream = sys.argv[1:]
RATE, CHUNK = 40 * 1024, 2048
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8192)
server.bind(("127.0.0.1", 0))
server.listen(16)
open(port_file, "w").write(str(server.getsockname()[1]))
def pipe(source, sink, throttled):
    try:
        while data := source.recv(CHUNK):
            sink.sendall(data)
            if throttled:
                time.sleep(len(data) / RATE)
    except OSError:
        pass
    for s in (source, sink):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
while True:
    conn, _ = server.accept()
    up = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    up.connect(upstream)
    threading.Thread(target=pipe, args=(conn, up, True), daemon=True).start()
    threading.Thread(target=pipe, args=(up, conn, False), daemon=True).start()
PY
LINK_PID=$!
wait_for_file "$E2E_WORK/link-port"
export CUPS_SERVER="127.0.0.1:$(cat "$E2E_WORK/link-port")"
start_program
to_main_menu
to_forms_item
print_scoring_sheets 99
begun=$(now)
wait_run_over_untroubled 90
awk -v a="$begun" -v b="$(now)" 'BEGIN { exit !(b - a >= 8) }' || fail "the run was over too soon for a slow link"
expect_sheets 99 1
[ "$(cups_job_count)" -eq 1 ] || fail "the run was printed more than once"
keys Escape
wait_for "MAIN MENU"
quit_program
echo "print over a slow link: ok"
