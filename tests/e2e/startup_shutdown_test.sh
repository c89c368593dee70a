# Start-up to shutdown on the real program file: the title screen, the
# messages of row 20, the main menu, quitting, the closing image, and the
# terminal and the program file left as they were.
source "$(dirname "$0")/lib.sh"
original="$E2E_WORK/ksm.original"
cp -p "$E2E_PROGRAM" "$original"

start_program
wait_for "PLEASE PRESS ANY KEY TO BEGIN PROGRAM"
screen | grep -qF "NATIONAL ORVANE PROGRAM" || fail "no title image"
screen | grep -qF "Computer Program Written by" || fail "no credit on the title image"
row 20 | grep -qE "^.{21}PLEASE PRESS ANY KEY TO BEGIN PROGRAM" || fail "row 20 wrong: $(row 20)"
# The wait line shows only while the program loads: look for it in what was
# sent to the terminal (its blanks are sent apart from its words).
for word in "Please" "Wait...Initailizing" "Progam"; do
    grep -qaF "$word" "$E2E_WORK/output.log" || fail "the wait line was never drawn ($word)"
done

keys x
wait_for "MAIN MENU"
wait_for "$(menu_text quitProgram)"
highlight_quit
keys Enter
wait_for "(PRESS ANY KEY)"
screen | grep -qF "THIS COMPUTER PROGRAM WAS WRITTEN BY" || fail "no closing image"
keys q
expect_clean_exit 0
cmp "$original" "$E2E_PROGRAM" || fail "the program file changed"
echo "startup and shutdown: ok"
