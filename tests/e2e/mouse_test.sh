# The mouse through tmux with its mouse on, as a user's terminal sends it: a
# client attached on a terminal of its own (script's), whose input carries the
# SGR reports that tmux reads and passes to the program. Reports on once the
# program runs and off when it ends; clicks on the title, on menu items and on
# a page's legend, stray clicks that change nothing, the wheel on a page, and
# no report ever typed into a field.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/mouse_lib.sh"

mouse_reported() { [ "$(tm display -p -t e2e '#{mouse_sgr_flag}#{mouse_standard_flag}')" = "$1" ]; }

# Clicks until the screen shows the text: a click during a page's transition
# is dropped, as it should be.
click_until() {
    local row=$1 column=$2 text=$3 deadline=$((SECONDS + 20))
    until shows "$text"; do
        [ $SECONDS -lt $deadline ] || fail "timed out clicking for: $text"
        click "$row" "$column"
        sleep 0.2
    done
}

start_program
tm set -g mouse on
attach_client
wait_for "PLEASE PRESS ANY KEY TO BEGIN PROGRAM"
wait_until "for the mouse reports turned on" mouse_reported 11
click 20 40
wait_for "MAIN MENU"

# Outside every item, on the box's frame, on its title: nothing is chosen,
# and Enter then opens the first item. A click on a field and the wheel type
# nothing into it.
click 20 20
click 12 8
click 5 15
type_keys $'\r'
wait_for "<ESC> When Done"
click 8 42
wheel_down 8 42
type_keys $'1\r'
wait_for "GIRL"
type_keys $'\e'
wait_for "MAIN MENU"

click 12 15  # Program Settings
wait_for "SETTINGS MENU"
click 11 8  # its Main Menu
wait_gone "SETTINGS MENU"
wait_for "MAIN MENU"

click 8 15  # About the ORV Program
wait_for "Page 1 of 15"
wheel_down 12 40
wait_for "Page 2 of 15"
click_until 23 5 "MAIN MENU"  # <ESC>=Main Menu

click 13 12  # Quit Program
wait_for "(PRESS ANY KEY)"
click 12 40
expect_clean_exit 0
wait_until "for the mouse reports turned off" mouse_reported 00
echo "mouse: ok"
