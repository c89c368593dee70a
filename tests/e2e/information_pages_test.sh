# The two page viewers on the real program file: every about page and every
# exercise page forward with PgDn and back with PgUp, each label checked,
# keys typed during a transition kept, Esc back to the main menu.
source "$(dirname "$0")/lib.sh"

# Pages through a viewer that shows page 1 of $1, forward and back.
page_through() {
    local count=$1 n
    wait_for "Page 1 of $count"
    for ((n = 2; n <= count; n++)); do
        keys PageDown
        wait_for "Page $n of $count"
    done
    keys PageDown  # past the last page: nothing changes
    for ((n = count - 1; n >= 1; n--)); do
        keys PageUp
        wait_for "Page $n of $count"
    done
}

start_program
to_main_menu
keys Down Enter
wait_for "THE NATIONAL ORVANE PROGRAM"
page_through 15
row 23 | grep -qF "<ESC>=Main Menu  <PgUp>=Previous Page  <PgDn>=Next Page" || fail "no legend on row 23"
# Three PgDn at once: the second and third wait through the transitions.
keys PageDown PageDown PageDown
wait_for "Page 4 of 15"
wait_for "THE ORGANIZATION AND ADMINISTRATION OF"
keys Escape
wait_for "MAIN MENU"
hides "Page 4 of 15" || fail "the page is still on the screen"

keys Down Enter
wait_for "THE FIVE DISTINCTIVE EXERCISES FOR BETTER HEALTH"
page_through 16
keys PageDown PageDown Escape  # Esc typed during the transition is kept
wait_for "MAIN MENU"
screen | grep -qF "Exercise Descriptions" || fail "the main menu is not back"
quit_program
echo "information pages: ok"
