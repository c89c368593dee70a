#!/usr/bin/env bash
# Printing through the real program and a real scheduler: the job arrives
# byte for byte as the printer channel makes it; a queue out of paper brings
# the problem box, Retry once the paper is in completes the run, Main Menu
# drops it and returns to the main menu; a scheduler that stops answering
# brings the problem box too; a queue with a driver gets the run as UTF-8
# text for CUPS to render.
source "$(dirname "$0")/lib.sh"
[ "$(id -u)" -eq 0 ] || { echo "SKIP: the private scheduler runs its jobs as lp and needs root"; exit 77; }
source "$(dirname "$0")/cups_lib.sh"
GOLDEN="$(cd "$(dirname "$0")/../golden" && pwd)"

# From the main menu's first item to the PRINT MENU's "Forms Menu".
to_forms_item() {
    keys Down Down Down Enter
    wait_for "PRINT MENU"
    keys Down  # from "Main Menu" round to "Forms Menu"
}

cups_start
start_program
to_main_menu

# One scoring sheet on the line printer the delivered settings choose.
to_forms_item
print_scoring_sheets 1
job=$(cups_wait_for_job 1)
cmp "$job" "$GOLDEN/print_scoring_sheet_form.bin" || fail "the job differs from the channel's bytes"
wait_gone "PLEASE WAIT"

# Out of paper: the run does not start; Retry with the paper in completes it.
cups_paper_out
print_scoring_sheets 1
wait_for "<R>=Retry <Esc>=Main Menu"
wait_for "A problem accured while"
keys r  # still out of paper: the box comes back
wait_for "<R>=Retry <Esc>=Main Menu"
[ "$(cups_job_count)" -eq 1 ] || fail "a job went out while the printer was out of paper"
cups_paper_in  # the waiting job goes through as job 2
keys r
job=$(cups_wait_for_job 3)
cmp "$job" "$GOLDEN/print_scoring_sheet_form.bin" || fail "the retried run differs"
wait_gone "PROBLEM"
wait_gone "PLEASE WAIT"

# Out of paper again; Main Menu abandons the run.
cups_paper_out
print_scoring_sheets 1
wait_for "<R>=Retry <Esc>=Main Menu"
keys Escape
wait_gone "PROBLEM"
wait_for "MAIN MENU"
# The highlight is back on the first item: one Enter runs Compute Scores.
keys Enter
wait_for "COMPUTE SCORES"
keys Escape
wait_for "MAIN MENU"
cups_paper_in
[ "$(cups_job_count)" -eq 4 ] || fail "the abandoned run left a job behind"

# A scheduler that takes the run's requests and answers none: the status box
# is up while it is asked, then the problem box; Retry once it answers again
# prints the run.
to_forms_item
cups_freeze
print_scoring_sheets 1
wait_for "PRINTING SCORE SHEET"
wait_for "<R>=Retry <Esc>=Main Menu"
cups_thaw
keys r
job=$(cups_wait_for_job 5)
cmp "$job" "$GOLDEN/print_scoring_sheet_form.bin" || fail "the run after the silent scheduler differs"
wait_gone "PROBLEM"
wait_gone "PLEASE WAIT"

# A queue with a driver gets the run as UTF-8 text without the set-up string;
# the PRINT MENU stands on "Forms Menu" again.
cups_add_rendering_queue text
print_scoring_sheets 1
cups_wait_for_job 6 >/dev/null
tail -c +10 "$GOLDEN/print_scoring_sheet_form.bin" | iconv -f CP437 -t UTF-8 >"$E2E_WORK/rendered.txt"
cmp "$(cups_spooled_document 6)" "$E2E_WORK/rendered.txt" || fail "the rendering queue got other text"
wait_gone "PLEASE WAIT"
keys Escape  # leaves the PRINT MENU
wait_for "MAIN MENU"
quit_program
