# Ctrl-L on the real program: text another program wrote over the screen
# (as `wall` does, straight to the terminal) stays until Ctrl-L draws the
# whole screen again, at the main menu and in a field of Compute Scores,
# where it types nothing; the keys people try on the information pages; then
# Ctrl-L on the message that asks for a larger window.
source "$(dirname "$0")/lib.sh"

# Writes the text to the program's terminal behind its back, at row $1,
# column $2 (where no glitter comes to wipe it out).
write_over() {
    printf '\033[%d;%dH%s' "$1" "$2" "$3" >"$(tm display -p -t e2e '#{pane_tty}')"
    wait_for "$3"
}

start_program
to_main_menu
write_over 12 44 "Message from root"
keys C-l
wait_gone "Message from root"
shows "$(menu_text quitProgram)" || fail "the main menu is not whole after Ctrl-L"

keys Enter
wait_for "<ESC> When Done"
write_over 14 22 "[1]+ Done"
keys C-l
wait_gone "[1]+ Done"
# The field holds what is typed after Ctrl-L, and nothing of Ctrl-L itself.
gender_two() { [ "$(columns 8 36 46 | tr -d ' ')" = 2 ]; }
keys 2
wait_until "for the gender typed after Ctrl-L" gender_two
keys Escape
wait_for "MAIN MENU"

keys Down Enter
wait_for "Page 1 of 15"
keys End
wait_for "Page 15 of 15"
keys Home
wait_for "Page 1 of 15"
keys Space Down
wait_for "Page 3 of 15"
keys Up
wait_for "Page 2 of 15"
keys q
wait_for "MAIN MENU"
# And on the message that asks for a larger window.
tm resize-window -t e2e -x 80 -y 24
wait_for "Please make it at least 80 columns by 25 rows."
write_over 3 10 "Message from root"
keys C-l
wait_gone "Message from root"
shows "Please make it at least 80 columns by 25 rows." || fail "the message is not whole after Ctrl-L"
tm resize-window -t e2e -x 80 -y 25
wait_for "MAIN MENU"
quit_program
echo "repaint: ok"
