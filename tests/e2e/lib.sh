# Helpers for the end-to-end tests: the real program file, copied fresh, run
# in its own tmux server at 80 x 25; the screen read back with capture-pane.
set -euo pipefail
export LC_ALL=C.UTF-8  # grep counts characters, not bytes

E2E_SOURCE=${1:?usage: test.sh PROGRAM_FILE}
E2E_WORK=$(mktemp -d /tmp/ksm-e2e.XXXXXX)
E2E_SOCKET="$E2E_WORK/tmux.socket"  # goes with the work folder
E2E_PROGRAM="$E2E_WORK/ksm"
cp -p "$E2E_SOURCE" "$E2E_PROGRAM"

tm() { tmux -S "$E2E_SOCKET" -f /dev/null "$@"; }

# The text of the menu item named $1, from the file the program is built
# with.
E2E_MENU_TEXTS="$(dirname "${BASH_SOURCE[0]}")/../../assets/menus/menu_texts.txt"
menu_text() {
    local line
    line=$(grep -m 1 -E "^$1 " "$E2E_MENU_TEXTS") || fail "no menu item named $1"
    echo "${line#* }"
}

# The session that screen, keys and the waits read and type into; a test
# that runs a second copy of the program sets it to that one's session.
E2E_TARGET=e2e

cleanup() {
    [ -n "${E2E_KEEP:-}" ] && { echo "kept $E2E_WORK"; tm kill-server 2>/dev/null; return; }
    tm kill-server 2>/dev/null || true
    rm -rf "$E2E_WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$E2E_WORK/details" ] && cat "$E2E_WORK/details" >&2
    echo "--- screen ---" >&2
    tm capture-pane -p -t "$E2E_TARGET" >&2 2>/dev/null || true
    exit 1
}

# Starts a tmux server whose one 80 x 25 pane (E2E_ROWS rows if set) runs the
# bash script $1; the pane's output is logged to $E2E_WORK/output.log.
start_pane() {
    local rows=${E2E_ROWS:-25}
    tm new-session -d -s e2e -x 80 -y "$rows" -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM="${E2E_TERM:-tmux-256color}" "bash $1"
    tm set -g status off
    tm set -g escape-time 0
    tm resize-window -t e2e -x 80 -y "$rows"
    tm pipe-pane -t e2e "cat >>'$E2E_WORK/output.log'"
}

# Starts a shell in an 80 x 25 pane that records the terminal settings, waits
# for Enter, runs the program (with the arguments given) and records how it
# ended.
start_program() {
    local script="$E2E_WORK/run.sh" args=""
    [ $# -eq 0 ] || args=$(printf ' %q' "$@")
    cat >"$script" <<SCRIPT
stty -a >"$E2E_WORK/stty.before"
read -r _
"$E2E_PROGRAM"$args
echo "EXIT=\$?"
stty -a >"$E2E_WORK/stty.after"
sleep 600
SCRIPT
    start_pane "$script"
    wait_for_file "$E2E_WORK/stty.before"
    tm send-keys -t e2e Enter
}

# Whether process $1 has ended; a zombie nobody reaps has.
ended() { [ ! -e "/proc/$1" ] || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }

# Ends the running session and starts the program again on the same file, in
# a new tmux server once the old one is gone: a client that reaches a server
# on its way out fails ("server exited unexpectedly").
restart_program() {
    local server
    server=$(tm display -p '#{pid}' 2>/dev/null || true)
    tm kill-server 2>/dev/null || true
    [ -z "$server" ] || wait_until "for the old tmux server to end" ended "$server"
    rm -f "$E2E_WORK/stty.before" "$E2E_WORK/stty.after"
    start_program
}

# The program's process id.
program_pid() { pgrep -f -x "$E2E_PROGRAM" | head -n 1; }

screen() { tm capture-pane -p -t "$E2E_TARGET"; }

# Polls until the command succeeds, at most 20 seconds; fails with the message.
wait_until() {
    local message=$1 deadline=$((SECONDS + 20))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "timed out waiting $message"
        sleep 0.05
    done
}

shows() { screen | grep -qF -- "$1"; }
hides() { ! shows "$1"; }

wait_for_file() { wait_until "for $1" test -s "$1"; }

# Waits until the screen shows the text (a fixed string).
wait_for() { wait_until "for: $1" shows "$1"; }

# Waits until the screen no longer shows the text.
wait_gone() { wait_until "for this to go: $1" hides "$1"; }

keys() { tm send-keys -t "$E2E_TARGET" "$@"; }

# From the title screen to the main menu.
to_main_menu() {
    wait_for "PLEASE PRESS ANY KEY TO BEGIN PROGRAM"
    keys Space
    wait_for "MAIN MENU"
}

# From the main menu to the settings menu ("Program Settings", two up from
# the bottom), and back.
open_settings_menu() {
    keys Up Up Enter
    wait_for "SETTINGS MENU"
}
close_settings_menu() {
    keys Escape
    wait_gone "SETTINGS MENU"
    wait_for "MAIN MENU"
}

# In the settings menu, on its first item: the printer type from the
# delivered line printer to the laser printer.
choose_laser_printer() {
    wait_for "Printer: Line Printer"
    keys Up Up Enter
    wait_for "Printer: Lazer"
}

# Runs the program from its start, chooses the laser printer in the settings
# menu and quits.
run_choosing_laser_printer() {
    start_program
    to_main_menu
    open_settings_menu
    choose_laser_printer
    close_settings_menu
    quit_program
}

# Starts the program again and finds the laser printer chosen before kept in
# the settings menu; quits.
expect_laser_printer_kept() {
    restart_program
    to_main_menu
    open_settings_menu
    wait_for "Printer: Lazer"
    close_settings_menu
    quit_program
}

# The background colour in force where the text starts on the screen.
background_at() {
    tm capture-pane -e -p -t "$E2E_TARGET" | grep -F -- "$1" | head -n 1 | sed "s/$1.*//" |
        grep -oE '\[(48;5;[0-9]+|4[0-7]|10[0-7])m' | tail -n 1
}

# The main menu's highlight bar stands on "Quit Program": its background is
# neither that of "Compute Scores" nor that of "Program Settings", and all
# three are on the screen (a capture taken while a frame is half drawn may
# lack one).
quit_highlighted() {
    local quit compute settings
    quit=$(background_at "$(menu_text quitProgram)")
    compute=$(background_at "$(menu_text computeScores)")
    settings=$(background_at "$(menu_text programSettings)")
    [ -n "$quit" ] && [ -n "$compute" ] && [ -n "$settings" ] && [ "$quit" != "$compute" ] && [ "$quit" != "$settings" ]
}

# Esc at the main menu moves the highlight to "Quit Program". The next key is
# sent once it has, since ESC followed at once by a key is Alt with it.
highlight_quit() {
    keys Escape
    wait_until 'for the highlight on "Quit Program"' quit_highlighted
}

# From the main menu through "Quit Program" and the closing image to the end.
quit_program() {
    highlight_quit
    keys Enter
    wait_for "(PRESS ANY KEY)"
    keys Space
    expect_clean_exit 0
}

# The row (1-25) of the screen, as text.
row() { screen | sed -n "${1}p"; }
# Columns $2 to $3 (1-80) of row $1, counted in characters. A full block is
# drawn as a blank on its colour, so frames read as spaces.
columns() {
    local LC_ALL=C.UTF-8 line
    line=$(row "$1")
    printf '%s\n' "${line:$(($2 - 1)):$(($3 - $2 + 1))}"
}

# The program ended with status $1, the terminal settings are as they were,
# the alternate screen is gone, the cursor is visible again and the mouse
# reports are off.
expect_clean_exit() {
    wait_for "EXIT=$1"
    wait_for_file "$E2E_WORK/stty.after"
    # The window's size is the test's to change, not a setting to restore.
    local size='s/rows [0-9]*; columns [0-9]*; //'
    diff <(sed "$size" "$E2E_WORK/stty.before") <(sed "$size" "$E2E_WORK/stty.after") >&2 ||
        fail "terminal settings changed"
    [ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
    [ "$(tm display -p -t e2e '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
    [ "$(tm display -p -t e2e '#{mouse_sgr_flag}#{mouse_standard_flag}')" = 00 ] || fail "mouse reports left on"
}

# Hex of the data tail's settings words in the program file.
settings_words() {
    local offset
    offset=$(tail_offset "$E2E_PROGRAM")
    od -An -tx1 -j "$offset" -N 8 "$E2E_PROGRAM" | tr -s ' ' | sed 's/^ //; s/ $//'
}

# Where the data tail starts: the end of the ELF section header table.
tail_offset() {
    local shoff shentsize shnum
    shoff=$(od -An -tu8 -j 40 -N 8 "$1" | tr -d ' ')
    shentsize=$(od -An -tu2 -j 58 -N 2 "$1" | tr -d ' ')
    shnum=$(od -An -tu2 -j 60 -N 2 "$1" | tr -d ' ')
    echo $((shoff + shentsize * shnum))
}

# Two ordinary users, a and b, with uids no account has (from $2 up) and homes
# of their own in the work folder; $E2E_WORK/ksm-a and ksm-b run the program
# file $1 as each, with nothing of root's environment. Needs root.
make_ordinary_users() {
    local program=$1 uid=$2 user
    chmod 711 "$E2E_WORK"
    for user in a b; do
        while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid + 1)); done
        mkdir -m 700 "$E2E_WORK/home-$user"
        chown "$uid:$uid" "$E2E_WORK/home-$user"
        cat >"$E2E_WORK/ksm-$user" <<SCRIPT
#!/bin/sh
exec setpriv --reuid=$uid --regid=$uid --clear-groups env -i HOME="$E2E_WORK/home-$user" \
    PATH=/usr/bin:/bin TERM="\$TERM" LANG=C.UTF-8 LC_ALL=C.UTF-8 "$program" "\$@"
SCRIPT
        chmod 755 "$E2E_WORK/ksm-$user"
        uid=$((uid + 1))
    done
}
