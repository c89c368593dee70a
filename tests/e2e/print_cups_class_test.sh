#!/usr/bin/env bash
# Printing to a CUPS class, whose own state stays idle whatever its printer
# meets: the trouble of the printer the job went to is the run's. A class
# whose one printer is stopped stops the class command at once; out of paper
# brings the problem box with its reason, and the run prints once the paper
# is in.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_lib.sh"

cups_start stuck
lpadmin -p stuck -c grp
cupsenable grp
cupsaccept grp
lpadmin -d grp
CUPS_QUEUE=grp

cupsdisable stuck
status=0
timeout 20 "$E2E_PROGRAM" --score-class "$GOLDEN/class_25.csv" --print >/dev/null 2>"$E2E_WORK/details" \
    </dev/null || status=$?
[ "$status" -eq 1 ] || fail "exit status $status with the class's printer stopped"
grep -qF "(error 25): The printer is stopped;" "$E2E_WORK/details" || fail "the stopped printer was not said"
cupsenable stuck

start_program
to_main_menu
to_forms_item
cups_no_paper
print_scoring_sheets 1
expect_problem "Out of paper."
rm "$CUPS_DIR/out-of-paper"
keys r
expect_sheets 1 1
wait_run_over
echo "print to a class: ok"
