#!/usr/bin/env bash
# A class of 30 typed into a spreadsheet and saved by it as CSV (LibreOffice
# Calc, semicolons, its times of day for the shuttle runs), scored by the
# real program file; three pupils typed into Compute Scores in tmux show the
# same totals. Saved as .xlsx, .ods and tab-separated text it scores the same. The tables exported, saved again by the spreadsheet and
# imported leave the program file as it was.
source "$(dirname "$0")/lib.sh"
command -v soffice >/dev/null || { echo "SKIP: no LibreOffice (soffice) to write the class list"; exit 77; }

# The spreadsheet: opens a comma-separated file as an instructor's typing
# and saves it again as CSV with semicolons, as it does where the decimal
# mark is a comma.
spreadsheet_save() {
    local in=$1 out=$2
    mkdir -p "$E2E_WORK/calc"
    HOME="$E2E_WORK" soffice "-env:UserInstallation=file://$E2E_WORK/lo" --headless --infilter="CSV:44,34,76,1" \
        --convert-to 'csv:Text - txt - csv (StarCalc):59,34,76,1' --outdir "$E2E_WORK/calc" "$in" \
        >"$E2E_WORK/details" 2>&1 || fail "the spreadsheet did not save $in"
    mv "$E2E_WORK/calc/$(basename "$in")" "$out"
}

cat >"$E2E_WORK/typed.csv" <<'CLASS'
Name,Gender,Age,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run
Amy Baker,Girl,10,30,36,"4'8""",12,1:05
Bill Cole,Boy,12,40,15,"5'10""",8,0:58
Cara Dunn,Girl,18,45,100,"6'0""",,0:59
Dev Engel,Boy,11,35,12,5-10,5,62
Eve Ford,G,13,50,60,5 6,30,1:02
Fred Gill,B,14,60,30,80in,12,0:52
Gina Hale,F,8,12,20,"4'0""",9,1:15
Hugo Ives,M,7,18,8,"4'2""",2,1:20
Iris Jain,girl,19,45,100,"6'0""",60,0:59
Jon Kerr,boy,19,70,40,"8'2""",20,0:47
Kim Lang,Girl,5,10,16,"3'4""",4,1:40
Leo Marsh,Boy,6,15,6,"3'10""",1,1:35
Mae Nash,Girl,15,55,48,"5'9""",25,1:00
Ned Owen,Boy,16,75,44,"7'6""",16,0:49
Ona Pike,Girl,17,55,72,"5'11""",40,0:57
Pat Quill,Boy,17,80,50,"8'0""",22,0:46
Quin Rowe,Girl,12,33,52,"5'2""",28,1:02
Rex Shaw,Boy,13,44,24,"6'2""",10,0:55
Sue Tate,Girl,11,28,44,"4'11""",16,1:08
Tom Usher,Boy,10,30,14,"5'0""",6,1:00
Uma Vale,Girl,14,40,56,"5'4""",32,1:01
Vic Wynn,Boy,15,65,36,"7'0""",14,0:51
Wren Yates,Girl,16,48,64,"5'8""",36,0:58
Xan Zeller,Boy,9,26,10,"4'10""",4,1:06
Yael Abbot,Girl,7,16,24,"3'11""",10,1:22
Zack Brook,Boy,8,20,9,"4'4""",3,1:12
Ada Crane,Girl,9,24,30,"4'6""",14,1:09
Ben Drake,Boy,18,72,48,"7'10""",18,0:48
Cleo East,Girl,6,12,12,"3'8""",6,1:30
Dan Frost,Boy,5,8,4,"3'2""",1,1:45
CLASS
spreadsheet_save "$E2E_WORK/typed.csv" "$E2E_WORK/class.csv"
grep -qF "AM" "$E2E_WORK/class.csv" || fail "the spreadsheet kept the times as typed: $(sed -n 2p "$E2E_WORK/class.csv")"
head -n 1 "$E2E_WORK/class.csv" | grep -qF '"Name";"Gender"' || fail "not the spreadsheet's CSV: $(head -n 1 "$E2E_WORK/class.csv")"

before=$(md5sum <"$E2E_PROGRAM")
status=0
"$E2E_PROGRAM" --score-class "$E2E_WORK/class.csv" --output "$E2E_WORK/scored.csv" 2>"$E2E_WORK/details" || status=$?
[ "$status" -eq 0 ] || fail "scoring the class ended with $status"
[ ! -s "$E2E_WORK/details" ] || fail "the class was not scored quietly"
[ "$(md5sum <"$E2E_PROGRAM")" = "$before" ] || fail "scoring the class changed the program file"
[ "$(grep -c . "$E2E_WORK/scored.csv")" -eq 31 ] || fail "the scored list has not 30 pupils"
head -n 1 "$E2E_WORK/scored.csv" | grep -qF "Shuttle-Run Points;Points Total;Award Earned;Events Missing" || fail "header: $(head -n 1 "$E2E_WORK/scored.csv")"

# The total column of the pupil named $1 in the scored list.
list_total() { awk -F';' -v name="$1" '$1 == name { print $14 }' "$E2E_WORK/scored.csv"; }

# Types one pupil into Compute Scores ($1 gender, $2 age, then the five
# entries, "-" for one left empty) and gives the total the screen shows.
screen_total() {
    keys "$1" Enter "$2" Enter
    local entry
    for entry in "${@:3}"; do
        [ "$entry" = - ] || keys "$entry"
        keys Enter
    done
    wait_for "PRESS ANY KEY FOR NEXT SCORE"
    row 22 | sed -n 's/.*TOTAL: *\(-\?[0-9]*\).*/\1/p'
}

start_program
to_main_menu
keys Enter
wait_for "<ESC> When Done"
for pupil in "Amy Baker|1|10|30|36|48|12|105" "Bill Cole|2|12|40|15|510|8|058" "Cara Dunn|1|18|45|100|60|-|059" \
    "Dev Engel|2|11|35|12|510|5|102"; do
    IFS='|' read -r name gender age sit push jump pull run <<<"$pupil"
    shown=$(screen_total "$gender" "$age" "$sit" "$push" "$jump" "$pull" "$run")
    expected=$(list_total "$name")
    [ -n "$shown" ] && [ "$shown" = "$expected" ] || fail "$name: the screen shows $shown, the list $expected"
    keys Space
    wait_gone "PRESS ANY KEY FOR NEXT SCORE"
done
keys Escape
wait_for "MAIN MENU"
quit_program

# The same class saved by the spreadsheet as .xlsx, .ods and tab-separated
# text, read as they are: each pupil's points, total and award as the CSV's.
# (Each saved file's rows by name, with the added columns only.)
scores_of() {
    "$E2E_PROGRAM" --score-class "$1" 2>"$E2E_WORK/details" |
        awk -F'[,;\t]' 'NR > 1 { gsub(/"/, ""); n = NF; print $1, $(n-7), $(n-6), $(n-5), $(n-4), $(n-3), $(n-2), $(n-1) }'
}
scores_of "$E2E_WORK/class.csv" >"$E2E_WORK/scores.csv"
[ "$(wc -l <"$E2E_WORK/scores.csv")" -eq 30 ] || fail "the CSV's scores: $(head -3 "$E2E_WORK/scores.csv")"
for format in xlsx ods 'csv:Text - txt - csv (StarCalc):9,34,76,1'; do
    rm -rf "$E2E_WORK/calc"
    HOME="$E2E_WORK" soffice "-env:UserInstallation=file://$E2E_WORK/lo" --headless --infilter="CSV:44,34,76,1" \
        --convert-to "$format" --outdir "$E2E_WORK/calc" "$E2E_WORK/typed.csv" >"$E2E_WORK/details" 2>&1 ||
        fail "the spreadsheet did not save the class as $format"
    saved=$(ls "$E2E_WORK"/calc/typed.*)
    scores_of "$saved" >"$E2E_WORK/scores.saved"
    diff "$E2E_WORK/scores.csv" "$E2E_WORK/scores.saved" >"$E2E_WORK/differ" ||
        fail "$format scores otherwise than its CSV: $(head -5 "$E2E_WORK/differ")"
done

# The tables through the spreadsheet and back.
"$E2E_PROGRAM" --export-tables "$E2E_WORK/tables.csv" || fail "export"
spreadsheet_save "$E2E_WORK/tables.csv" "$E2E_WORK/tables-saved.csv"
cmp -s "$E2E_WORK/tables.csv" "$E2E_WORK/tables-saved.csv" && fail "the spreadsheet saved the tables unchanged"
before=$(md5sum <"$E2E_PROGRAM")
"$E2E_PROGRAM" --import-tables "$E2E_WORK/tables-saved.csv" 2>"$E2E_WORK/details" || fail "the saved tables do not import"
[ "$(md5sum <"$E2E_PROGRAM")" = "$before" ] || fail "the tables came back changed"
echo "class list: ok"
