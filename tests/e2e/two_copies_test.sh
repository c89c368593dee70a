# Two copies of the program on one program file, and imports beside them:
# each save keeps the cells the other saved, the last saver wins only a cell
# both changed and says so at quit, each quit keeps the settings the other
# changed, and no save waits on another's failure dialog.
source "$(dirname "$0")/lib.sh"

# Starts a second copy of the program file $1 in session "b" of the same
# tmux server, on its own 80 x 25 screen; its exit status is echoed there.
start_second_copy() {
    cat >"$E2E_WORK/second.sh" <<SCRIPT
"$1"
echo "EXIT=\$?"
sleep 600
SCRIPT
    tm new-session -d -s b -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color \
        "bash $E2E_WORK/second.sh"
    tm resize-window -t b -x 80 -y 25
}

# The points for age 5 of the girls' sit-ups at $2 repetitions in program file $1.
girl_of_five_sit_ups() {
    "$1" --export-tables - | awk -F, -v reps="$2" '$1 == "Sit-Ups" && $2 == "Girl" && $3 == reps { print $4 }'
}

# From the main menu into the girls' sit-ups table, at age 5 and 2 sit-ups.
open_girls_sit_ups() {
    highlight_quit
    keys Up Up Enter # "Edit Score Table"
    wait_for "TABLE MENU"
    keys Down Enter # "Sit-Ups"
    wait_for "GENDER MENU"
    keys Down Enter # "Girls"
    wait_for "SIT-UPS TABLE"
}

# The points $1 for the cell shown, then on to the next one.
enter_points() {
    keys BSpace BSpace BSpace
    keys "$@" Enter
}

cell_is() { [ "$(girl_of_five_sit_ups "$E2E_PROGRAM" "$1")" = "$2" ]; }

# F3 saves, without the failure dialog, the points $2 at $1 sit-ups.
save_without_dialog() {
    keys F3
    wait_until "for $2 points at $1 sit-ups in the file" cell_is "$1" "$2"
    wait_for "<Esc>=Table Menu"
    hides "The tables are not able to be" || fail "a save failure dialog"
}

leave_editor_and_quit() {
    keys Escape
    wait_for "TABLE MENU"
    keys Up Enter
    wait_for "MAIN MENU"
    highlight_quit
    keys Enter
    wait_for "(PRESS ANY KEY)"
    keys Space
    wait_for "EXIT=0"
}

# The editor shows $1 points (the frame's wall after them reads as a blank,
# which the capture leaves out at the end of a row).
points_shown() { screen | grep -qE -- "POINTS:  $1( |$)"; }
shows_points() { wait_until "for $1 points" points_shown "$1"; }

# From the table editor through the table menu to the main menu, and into
# the settings menu.
editor_to_settings() {
    keys Escape
    wait_for "TABLE MENU"
    keys Up Enter
    wait_for "MAIN MENU"
    highlight_quit
    keys Up Enter # "Program Settings"
    wait_for "SETTINGS MENU"
}

# From the settings menu through "Quit Program" to the end.
settings_and_quit() {
    close_settings_menu
    highlight_quit
    keys Enter
    wait_for "(PRESS ANY KEY)"
    keys Space
    wait_for "EXIT=0"
}

# A and B on one file. A saves two girls' cells: 2 and 4 sit-ups.
start_program
to_main_menu
start_second_copy "$E2E_PROGRAM"
E2E_TARGET=b
to_main_menu
E2E_TARGET=e2e
open_girls_sit_ups
enter_points 1 1
keys Enter # 3 sit-ups as loaded
enter_points 4 4
save_without_dialog 4 44
cell_is 2 11 || fail "A's first cell was not saved"

# B saves 3 sit-ups and 4, which A changed too: A's cell at 2 is kept, B's
# at 4 replaces A's, and B's editor shows A's cell.
E2E_TARGET=b
open_girls_sit_ups
keys Enter # 2 sit-ups as B loaded it
enter_points 2 2
enter_points 4 5
save_without_dialog 4 45
cell_is 2 11 || fail "A's saved cell was lost when B saved"
cell_is 3 22 || fail "B's cell was not saved"
keys Down Down Down # back to 2 sit-ups
shows_points 11

# F3 in A with nothing changed puts nothing back, and shows B's cells.
E2E_TARGET=e2e
keys F3 Down Down # to 3 sit-ups once saved
shows_points 22
keys Up
shows_points 45
cell_is 3 22 || fail "A's save put its old cell back"
cell_is 4 45 || fail "A's save put its old cell back"

# A turns glittering off and quits; B turns the award music off and quits:
# both are kept, and only B says that it saved over a cell of A's.
editor_to_settings
keys Up Up Up Up Enter # from "Main Menu"
wait_for "Glittering OFF"
settings_and_quit
[ "$(settings_words)" = "ff ff 00 00 03 59 ff ff" ] || fail "A's settings: $(settings_words)"
hides "ksm:" || fail "A said it saved over another copy's changes"
E2E_TARGET=b
editor_to_settings
keys Up Enter
wait_for "Award Music: Not Played"
settings_and_quit
[ "$(settings_words)" = "ff ff 00 00 03 59 00 00" ] || fail "B did not keep A's setting: $(settings_words)"
tm capture-pane -p -J -t b | grep -qxF \
    "ksm: cells that another copy of the program had also changed were saved with this copy's points: 1 of Sit-Ups" ||
    fail "B did not say once that it saved over A's cell"
tm kill-session -t b

# An import while a copy runs, then that copy's F3 with nothing changed, and
# again after a cell: each saves without a dialog and keeps the import.
E2E_TARGET=e2e
"$E2E_PROGRAM" --export-tables "$E2E_WORK/tables.csv"
restart_program
to_main_menu
open_girls_sit_ups
sed "s/^Sit-Ups,Girl,4,[0-9]*/Sit-Ups,Girl,4,44/" "$E2E_WORK/tables.csv" | "$E2E_PROGRAM" --import-tables - ||
    fail "the import beside a running copy exited $?"
[ "$(girl_of_five_sit_ups "$E2E_PROGRAM" 4)" = 44 ] || fail "the import was not saved"
keys F3 Up Up # to 4 sit-ups once saved, which shows the import
shows_points 44
cell_is 4 44 || fail "F3 with nothing changed undid the import"
keys Down Down
enter_points 3 3
save_without_dialog 2 33
cell_is 4 44 || fail "the copy's save undid the import"
leave_editor_and_quit

# A failure dialog held open on a full disk: an import goes through once
# there is room, and R then saves over it. Needs a small file system of its
# own, which only root may mount: room for the running program's file, the
# import's and the retry's, whatever size the program file has grown to.
disk="$E2E_WORK/disk"
mkdir "$disk"
if ! mount -t tmpfs -o size=$(($(stat -c %s "$E2E_PROGRAM") * 3 / 1024 + 56))k tmpfs "$disk" 2>/dev/null; then
    echo "two copies: ok (the full disk left out: no tmpfs could be mounted)"
    exit 0
fi
unmount() {
    tm kill-server 2>/dev/null || true
    umount "$disk" 2>/dev/null || umount -l "$disk"
    cleanup
}
trap unmount EXIT
cp -p "$E2E_PROGRAM" "$disk/ksm"
E2E_PROGRAM="$disk/ksm"
restart_program
to_main_menu
open_girls_sit_ups
room=$(df --output=avail -k "$disk" | tail -n 1)
fallocate -l $(((room - 200) * 1024)) "$disk/filler"
enter_points 5 5
keys F3
wait_for "The tables are not able to be"
rm "$disk/filler"
sed "s/^Sit-Ups,Girl,4,[0-9]*/Sit-Ups,Girl,4,66/" "$E2E_WORK/tables.csv" | "$E2E_PROGRAM" --import-tables - ||
    fail "the import beside the dialog exited $?"
cell_is 4 66 || fail "the import beside the dialog was not saved"
keys r
wait_until "for the retry to save beside the import" cell_is 2 55
cell_is 4 66 || fail "the retried save undid the import"
wait_gone "The tables are not able to be"
[ -z "$(find "$disk" -name '.ksm.save-*')" ] || fail "a copy was left behind"
leave_editor_and_quit
echo "two copies: ok"
