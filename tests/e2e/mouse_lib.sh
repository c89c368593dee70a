# Helpers for the end-to-end tests that use the mouse through tmux with its
# mouse on, as a user's terminal sends it: a client attached on a terminal
# of its own (script's), whose input carries the SGR reports that tmux reads
# and passes to the program. Source after lib.sh.
command -v script >/dev/null || { echo "mouse: script(1) is missing, skipped"; exit 77; }

# The client's terminal: its input comes from a pipe kept open by this shell.
attach_client() {
    mkfifo "$E2E_WORK/client.in"
    TERM=xterm-256color script -qfc "stty rows 25 cols 80; exec tmux -S '$E2E_SOCKET' attach -t e2e" /dev/null \
        <"$E2E_WORK/client.in" >"$E2E_WORK/client.out" 2>&1 &
    exec 7>"$E2E_WORK/client.in"
    wait_until "for the client" client_attached
}
client_attached() { [ -n "$(tm list-clients -t e2e 2>/dev/null)" ]; }

# The first button pressed and let go on a cell (row, column), or the wheel
# turned towards the user, as the client's terminal reports it.
click() { printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$2" "$1" "$2" "$1" >&7; }
wheel_down() { printf '\033[<65;%d;%dM' "$2" "$1" >&7; }

# Keys typed on the client's terminal, in order with the reports.
type_keys() { printf '%s' "$1" >&7; }

