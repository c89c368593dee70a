# Printing through the print menus of the real program to a private CUPS
# scheduler: a form in two copies and the pull-ups table arrive as one job
# each, byte for byte as the golden files say, first for the line printer and
# then, after the printer is switched in the settings menu with nothing
# restarted, for the laser printer; between them the booklet run as one job.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

LINE_PRINTER_SETUP='\x1b@\x1bP\x1b2\x1bx1'
LASER_SETUP='\x1bE\x1b(10U\x1b(sp10H\x1b&l6D'

# The golden form carries the line printer's nine set-up bytes; the rest is
# one copy.
expected_form() {
    printf "$1"
    tail -c +10 "$GOLDEN/print_scoring_sheet_form.bin"
    tail -c +10 "$GOLDEN/print_scoring_sheet_form.bin"
}

expected_table() {
    printf "$1"
    cat "$GOLDEN/print_pull_ups_pages.bin"
}

# $1: the job's number, $2: the file of the bytes it should hold.
expect_job() {
    local job
    job=$(cups_wait_for_job "$1")
    cmp "$job" "$2" >&2 || fail "job $1 differs from $(basename "$2")"
}

# From the PRINT MENU on "Main Menu": the score sheet in two copies, then
# the pull-ups table; jobs $1 and $1 + 1.
print_form_and_table() {
    local setup=$1 first=$2
    keys Down  # "Forms Menu"
    print_scoring_sheets 2
    expected_form "$setup" >"$E2E_WORK/form.expected"
    expect_job "$first" "$E2E_WORK/form.expected"
    wait_for "PRINT MENU"
    wait_gone "PLEASE WAIT"

    keys Down Down Enter  # from "Forms Menu" to "Point Scoring Tables"
    wait_for "Back To Print Menu"
    keys Up Up Up Up Up Enter  # "Pull-Ups"
    wait_for "TO BEGIN PRINT"
    keys p
    expected_table "$setup" >"$E2E_WORK/table.expected"
    expect_job $((first + 1)) "$E2E_WORK/table.expected"
    wait_gone "PLEASE WAIT"
    wait_for "$(menu_text printTables)"
    [ "$(cups_job_count)" -eq $((first + 1)) ] || fail "expected one job per print run"
}

cups_start_program
keys Down Down Down Enter  # "Printing Menu"
wait_for "PRINT MENU"
print_form_and_table "$LINE_PRINTER_SETUP" 1

# The booklet run: booklet, the four forms and the twelve table pages, asked
# for once and sent as one job.
keys Up Enter  # from "Point Scoring Tables" to "ORV Program Booklet"
wait_for "TO BEGIN PRINT"
keys p
job=$(cups_wait_for_job 3)
cmp <(head -c 1024 "$job") "$GOLDEN/print_booklet_run_first_kb.bin" >&2 || fail "the booklet run starts otherwise"
cmp <(tail -c 1024 "$job") "$GOLDEN/print_booklet_run_last_kb.bin" >&2 || fail "the booklet run ends otherwise"
wait_gone "PLEASE WAIT"
wait_for "$(menu_text printBooklet)"

keys Escape  # back to the main menu, then the printer switched
wait_for "MAIN MENU"
keys Down Down Enter
wait_for "SETTINGS MENU"
choose_laser_printer
close_settings_menu
keys Up Up Enter
wait_for "PRINT MENU"
print_form_and_table "$LASER_SETUP" 4

keys Escape
wait_for "MAIN MENU"
quit_program
echo "print menus: ok"
