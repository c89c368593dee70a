# The two page viewers on the real program file: a few turns forward and back
# with their labels, both ends (PgUp on the first page and PgDn on the last
# change nothing), keys typed during a transition kept, Esc back to the main
# menu. The headless viewer tests turn every page frame by frame.
source "$(dirname "$0")/lib.sh"

# In a viewer showing page 1 of $1: two turns forward and back, PgUp at the
# first page, then every page to the last typed at once (the keyboard keeps
# them through the transitions) and PgDn past it.
turn_pages() {
    local count=$1 n
    wait_for "Page 1 of $count"
    keys PageUp
    keys PageDown
    wait_for "Page 2 of $count"
    keys PageDown
    wait_for "Page 3 of $count"
    keys PageUp
    wait_for "Page 2 of $count"
    keys PageUp
    wait_for "Page 1 of $count"
    for ((n = 2; n <= count; n++)); do keys PageDown; done
    wait_for "Page $count of $count"
    keys PageDown
    keys PageUp
    wait_for "Page $((count - 1)) of $count"
}

start_program
to_main_menu
keys Down Enter
wait_for "THE NATIONAL ORVANE PROGRAM"
turn_pages 15
row 23 | grep -qF "<ESC>=Main Menu  <PgUp>=Previous Page  <PgDn>=Next Page" || fail "no legend on row 23"
keys Escape
wait_for "MAIN MENU"
hides "of 15" || fail "the page is still on the screen"

keys Down Enter
wait_for "THE FIVE DISTINCTIVE EXERCISES FOR BETTER HEALTH"
turn_pages 16
keys PageUp PageUp Escape  # Esc typed during the transition is kept
wait_for "MAIN MENU"
screen | grep -qF "$(menu_text exercisePages)" || fail "the main menu is not back"
quit_program
echo "information pages: ok"
