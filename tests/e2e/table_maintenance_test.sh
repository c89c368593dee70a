# Table maintenance on the real program file: a sit-ups cell changed in the
# editor and saved with F3, then scored in Compute Scores, and scored again
# after a restart; only that cell's bytes of the program file changed.
source "$(dirname "$0")/lib.sh"
original="$E2E_WORK/ksm.original"
cp -p "$E2E_PROGRAM" "$original"

# Whether screen row $1 matches the extended regular expression $2.
row_is() { row "$1" | grep -qE -- "$2"; }
# The points column of Compute Scores, between the frame's walls.
points_are() { [ "$(columns "$1" 49 62 | tr -d ' ')" = "$2" ]; }

file_changed() { ! cmp -s "$original" "$E2E_PROGRAM"; }

# Girl, age 10, 2 sit-ups: the delivered 4 points become 77.
score_girl_of_ten_with_two_sit_ups() {
    keys Up Up Up Up Up Up Enter  # from "Quit Program" to "Compute Scores"
    wait_for "<ESC> When Done"
    keys 1 Enter
    wait_for "GIRL"
    keys 1 0 Enter 2 Enter
    wait_until "for the sit-up points" points_are 12 77
    keys Escape
    wait_for "MAIN MENU"
}

start_program
to_main_menu
keys Down Down Down Down Enter  # "Edit Score Table"
wait_for "TABLE MENU"
keys Down Enter                 # from "Main Menu" to "Sit-Ups"
wait_for "GENDER MENU"
keys Down Enter                 # from "Main Menu  " to "Girls"
wait_for "SIT-UPS TABLE"
row 12 | grep -qE "Girl │  5  │     2  " || fail "first cell: $(row 12)"
keys PageUp PageUp PageUp PageUp PageUp
wait_until "for age 10" row_is 12 "│  10 │"
row 14 | grep -qE "POINTS:  4  " || fail "delivered points: $(row 14)"
keys BSpace 7 7 Enter
wait_until "for the next cell" row_is 12 "│     3  "
row 17 | grep -qF "<→>= 77 " || fail "repeat text: $(row 17)"
keys F3
wait_for "<Esc>=Table Menu"
wait_until "for the saved file" file_changed
keys Escape
wait_for "TABLE MENU"
keys Up Enter                   # "Main Menu"
wait_for "MAIN MENU"
highlight_quit
score_girl_of_ten_with_two_sit_ups
quit_program

# Only the two bytes of that cell changed: girl, age 10, 2 sit-ups.
offset=$(tail_offset "$E2E_PROGRAM")
cell=$((offset + 8 + 5 * 920))
diffs=$( (cmp -l "$original" "$E2E_PROGRAM" || true) | awk '{print $1 - 1, $3}' | tr '\n' ' ')
[ "$diffs" = "$cell 115 " ] || fail "changed bytes (offset, octal value): $diffs; expected $cell 115"
[ "$(stat -c %a "$E2E_PROGRAM")" = "$(stat -c %a "$original")" ] || fail "mode changed"

restart_program
to_main_menu
highlight_quit
score_girl_of_ten_with_two_sit_ups
quit_program
echo "table maintenance: ok"
