#!/usr/bin/env bash
# The class screen as an instructor uses it: `ksm FILE` on a class list not
# there yet, in a folder whose name has a space; five pupils typed in by
# keys, one corrected with a double click, the wheel; saved with F3 and the
# file the same as --score-class writes for the same list; opened in
# LibreOffice and saved by it again with the same cells; printed with F5 on a
# private scheduler, the job the bytes --print-to writes; a printer out of
# paper, and its problem box's Main Menu asking about a change not saved.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/mouse_lib.sh"
source "$(dirname "$0")/cups_lib.sh"

folder="$E2E_WORK/class room"
class="$folder/4b.csv"
mkdir -p "$folder"
cups_start
start_program "$class"
tm set -g mouse on
attach_client
wait_for "CLASS 4b.csv"
wait_for "A new class"

# The rows as typed, then what the file should hold for them.
pupils=(
    "Ann Lee|Girl|10|30|20|5'10\"|5|1:05"
    "Bob Ray|Boy|12|40|30|6-0|10|0:48"
    "Cara Diaz|G|11|25|15|4-8|3|1:10"
    "Dan Wu|B|14|45|35|6'6\"|12|52"
    "Eve Hart|girl|9|20|10|4'2\"|2|1:15"
)
for pupil in "${pupils[@]}"; do
    IFS='|' read -r -a cells <<<"$pupil"
    for ((i = 0; i < ${#cells[@]}; i++)); do
        type_keys "${cells[i]}"
        [ "$i" -lt $((${#cells[@]} - 1)) ] && type_keys $'\t'
    done
    type_keys $'\r\e[H'  # Enter, then Home: the next pupil's name
    wait_for "${cells[0]}"
done
wait_for "Pupils 5  Scored 5"

# Bob's age corrected: a click selects the cell, a second one edits it.
click 4 21
click 4 21
type_keys $'\x7f\x7f13\r'
bob_corrected() { [ "$(columns 4 15 22)" = "Boy  13 " ]; }
wait_until "for Bob's age of 13" bob_corrected
wheel_down 10 40
type_keys $'\eOR'  # F3
wait_for "Saved 4b.csv."
sed "s/|Boy|12|/|Boy|13|/" <<<"$(printf '%s\n' "${pupils[@]}")" |
    python3 -c 'import csv, sys
w = csv.writer(sys.stdout, lineterminator="\n")
w.writerow("Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run".split(","))
for line in sys.stdin: w.writerow(line.rstrip("\n").split("|"))' >"$E2E_WORK/typed.csv"
"$E2E_PROGRAM" --score-class "$E2E_WORK/typed.csv" --output "$E2E_WORK/scored.csv" 2>"$E2E_WORK/details" ||
    fail "the class command refused the typed class"
cmp "$class" "$E2E_WORK/scored.csv" || fail "the saved class differs from --score-class: $(diff "$class" "$E2E_WORK/scored.csv")"

# The spreadsheet opens the saved file with the same cells, every column as text.
if command -v soffice >/dev/null; then
    columns=$(seq -s/ 1 16 | sed 's|/|/2/|g')/2
    HOME="$E2E_WORK" soffice "-env:UserInstallation=file://$E2E_WORK/lo" --headless --infilter="CSV:44,34,76,1,$columns" \
        --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir "$E2E_WORK/calc" "$class" \
        >"$E2E_WORK/details" 2>&1 || fail "LibreOffice did not open the saved class"
    python3 -c 'import csv, sys
a, b = (list(csv.reader(open(f, newline=""))) for f in sys.argv[1:])
sys.exit(a != b)' "$class" "$E2E_WORK/calc/4b.csv" || fail "LibreOffice reads other cells: $(cat "$E2E_WORK/calc/4b.csv")"
fi

# Printed: the scoring sheets as the class command prints them.
"$E2E_PROGRAM" --score-class "$class" --output /dev/null --print-to "$E2E_WORK/sheets.prn" 2>"$E2E_WORK/details" ||
    fail "the class command did not print the saved class"
type_keys $'\e[15~'  # F5
wait_for "TO BEGIN PRINT"
type_keys p
job=$(cups_wait_for_job 1)
cmp "$job" "$E2E_WORK/sheets.prn" || fail "the printed sheets differ from --print-to's"
wait_for "scoring sheet(s) were printed"

# The printer out of paper, with a change not saved: the problem box's
# Main Menu asks about the change before the class goes.
type_keys $'\e[HZed\r'
wait_for "CLASS 4b.csv (changed)"
cups_paper_out
type_keys $'\e[15~'
wait_for "TO BEGIN PRINT"
type_keys p
wait_for "PROBLEM"
type_keys $'\e'
wait_for "<L>=Leave without saving"
type_keys l
wait_for "MAIN MENU"
cmp -s "$class" "$E2E_WORK/scored.csv" || fail "the change left unsaved was written"
click 13 12  # Quit Program
wait_for "(PRESS ANY KEY)"
click 12 40
expect_clean_exit 0
echo "class screen: ok"
