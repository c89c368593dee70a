# Every cell of the window is drawn in explicit colours, never in the
# terminal's default ones (on a light-themed terminal those would make a
# patchwork): at 80 x 25, in larger windows with margins around the screen,
# after resizes, and around the message of a window too small. The pane's
# output is replayed through the test terminal (libvterm), which knows where
# each cell's colours came from.
source "$(dirname "$0")/lib.sh"

REPLAY="$(dirname "$E2E_SOURCE")/replay_screen"

explicit() { "$REPLAY" colours "$1" "$2" "$3" >"$E2E_WORK/details"; }

# Records the pane's output afresh, resizes the window and waits until what
# the program drew since covers every cell in explicit colours.
resize_and_check() {
    local rows=$1 columns=$2 log="$E2E_WORK/resized-$1x$2.log"
    tm pipe-pane -t e2e
    tm pipe-pane -t e2e "cat >>'$log'"
    tm resize-window -t e2e -x "$columns" -y "$rows"
    wait_until "for every cell of the $columns x $rows window in explicit colours" explicit "$rows" "$columns" "$log"
}

# The whole round at 256 colours, then at 8 (where bright colours are bold).
for term in tmux-256color screen; do
    E2E_TERM=$term
    rm -f "$E2E_WORK"/*.log
    restart_program
    wait_for "PLEASE PRESS ANY KEY TO BEGIN PROGRAM"
    wait_until "for the title screen in explicit colours ($term)" explicit 25 80 "$E2E_WORK/output.log"
    keys Space
    wait_for "MAIN MENU"
    wait_until "for the main menu in explicit colours ($term)" explicit 25 80 "$E2E_WORK/output.log"

    resize_and_check 30 100
    wait_for "MAIN MENU"
    resize_and_check 41 121
    resize_and_check 20 70
    wait_for "Please make it at least 80 columns by 25 rows."
    resize_and_check 27 90
    wait_for "MAIN MENU"
    resize_and_check 25 80
    rm -f "$E2E_WORK/details"
    quit_program
done
