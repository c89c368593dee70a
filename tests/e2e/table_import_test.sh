# New norms brought in from the shell reach the program: the shuttle run of a
# boy of 12 at 1:05 changed from 84 to 99 points in the exported file,
# imported, then scored on the Compute Scores screen.
source "$(dirname "$0")/lib.sh"

csv="$E2E_WORK/tables.csv"
"$E2E_PROGRAM" --export-tables "$csv" >/dev/null || fail "export exited $?"
age12=$((3 + 12 - 5 + 1))
grep -qx "Shuttle-Run,Boy,1:05,.*" "$csv" || fail "no row for the boys' 1:05"
[ "$(awk -F, -v c=$age12 '$1 == "Shuttle-Run" && $2 == "Boy" && $3 == "1:05" { print $c }' "$csv")" = 84 ] ||
    fail "the delivered boys' 1:05 at 12 is not 84"
awk -F, -v OFS=, -v c=$age12 '$1 == "Shuttle-Run" && $2 == "Boy" && $3 == "1:05" { $c = 99 } { print }' \
    "$csv" >"$E2E_WORK/new.csv"
"$E2E_PROGRAM" --import-tables "$E2E_WORK/new.csv" >/dev/null || fail "import exited $?"
cmp -s "$E2E_SOURCE" "$E2E_PROGRAM" && fail "the import changed nothing"
[ "$(cmp -l "$E2E_SOURCE" "$E2E_PROGRAM" | wc -l)" = 1 ] || fail "the import changed more than one byte"

start_program
to_main_menu
keys Enter
wait_for "COMPUTE SCORES"
keys 2 Enter
wait_for "BOY"
keys 1 2 Enter
keys Enter Enter Enter Enter  # four events left empty
keys 1 0 5 Enter
wait_for "PRESS ANY KEY FOR NEXT SCORE"
columns 20 35 47 | grep -qF "1:05" || fail "shuttle run: $(row 20)"
[ "$(columns 20 49 62 | tr -d ' ')" = 99 ] || fail "shuttle run points: $(row 20)"
keys Escape
wait_for "MAIN MENU"
quit_program
echo "table import: ok"
