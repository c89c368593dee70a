# A window smaller than 80 x 25 shows a message with its size instead of the
# screen. In a window that opened too small, Q or Esc leaves at once with
# nothing written, and enlarging it goes on to the title; a window made
# smaller while working shows the message until it is large enough again,
# and the program meanwhile goes on as it was.
source "$(dirname "$0")/lib.sh"

E2E_ROWS=24
for key in q Escape; do
    restart_program
    wait_for "This window is 80 columns by 24 rows."
    wait_for "Please make it at least 80 columns by 25 rows."
    wait_for "Press Q to quit."
    keys "$key"
    expect_clean_exit 0
    cmp -s "$E2E_SOURCE" "$E2E_PROGRAM" || fail "the program file changed after $key"
done

restart_program
wait_for "Press Q to quit."
tm resize-window -t e2e -x 80 -y 25
to_main_menu
tm resize-window -t e2e -x 70 -y 20
wait_for "This window is 70 columns by 20 rows."
wait_for "The program goes on where it was"
hides "Press Q" || fail "the window made smaller offers to quit"
wait_gone "MAIN MENU"
keys q Escape  # dropped: the menu keeps its highlight
tm resize-window -t e2e -x 80 -y 25
wait_for "MAIN MENU"
wait_for "$(menu_text quitProgram)"
quit_program
echo "small terminal: ok"
