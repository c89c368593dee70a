# Two copies of the program on one program file, and imports beside them:
# the last saver wins, and no save waits on another's failure dialog.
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

two=$(girl_of_five_sit_ups "$E2E_PROGRAM" 2)
four=$(girl_of_five_sit_ups "$E2E_PROGRAM" 4)

# A and B on one file; A saves a cell and quits with the laser printer.
start_program
to_main_menu
start_second_copy "$E2E_PROGRAM"
E2E_TARGET=b
to_main_menu
E2E_TARGET=e2e
open_girls_sit_ups
enter_points 1 1
save_without_dialog 2 11
keys Escape
wait_for "TABLE MENU"
keys Up Enter
wait_for "MAIN MENU"
highlight_quit
keys Up Enter # "Program Settings"
wait_for "SETTINGS MENU"
choose_laser_printer
close_settings_menu
quit_program
[ "$(settings_words)" = "ff ff ff ff 00 00 ff ff" ] || fail "A's settings: $(settings_words)"

# Then B saves another cell: its whole block, A's cell as B had it.
E2E_TARGET=b
open_girls_sit_ups
keys Enter  # 2 sit-ups, as B loaded it
enter_points 2 2
save_without_dialog 3 22
[ "$(girl_of_five_sit_ups "$E2E_PROGRAM" 2)" = "$two" ] || fail "not B's whole block"
leave_editor_and_quit
[ "$(settings_words)" = "ff ff ff ff 03 59 ff ff" ] || fail "B's settings: $(settings_words)"
tm kill-session -t b

# An import while a copy runs, then that copy's F3: saved without a dialog.
E2E_TARGET=e2e
"$E2E_PROGRAM" --export-tables "$E2E_WORK/tables.csv"
restart_program
to_main_menu
open_girls_sit_ups
sed "s/^Sit-Ups,Girl,4,[0-9]*/Sit-Ups,Girl,4,44/" "$E2E_WORK/tables.csv" | "$E2E_PROGRAM" --import-tables - ||
    fail "the import beside a running copy exited $?"
[ "$(girl_of_five_sit_ups "$E2E_PROGRAM" 4)" = 44 ] || fail "the import was not saved"
enter_points 3 3
save_without_dialog 2 33
[ "$(girl_of_five_sit_ups "$E2E_PROGRAM" 4)" = "$four" ] || fail "not the copy's whole block after the import"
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
wait_until "for the retry to save over the import" cell_is 2 55
cell_is 4 "$four" || fail "not the whole block of the retried save"
wait_gone "The tables are not able to be"
[ -z "$(find "$disk" -name '.ksm.save-*')" ] || fail "a copy was left behind"
leave_editor_and_quit
echo "two copies: ok"
