# Every way the program can end leaves the terminal as it was: the error trap
# of a cut program file, every signal whose default ends a process (ended by
# that signal), a crash signal, SIGPIPE and SIGXFSZ ignored, a file size limit
# at the quit; and a program started without a terminal, or on one that
# cannot address the cursor, says so and stops.
source "$(dirname "$0")/lib.sh"
intact="$E2E_WORK/ksm.intact"
cp -p "$E2E_PROGRAM" "$intact"

# Standard input or output not a terminal.
if "$E2E_PROGRAM" </dev/null >"$E2E_WORK/out" 2>"$E2E_WORK/err"; then fail "ran without a terminal"; fi
grep -q "terminal" "$E2E_WORK/err" || fail "no clear message without a terminal: $(cat "$E2E_WORK/err")"

# A program file cut short inside its data tail: error 62 over the title.
truncate -s -40 "$E2E_PROGRAM"
cut="$E2E_WORK/ksm.cut"
cp -p "$E2E_PROGRAM" "$cut"
start_program
wait_for "Error:  62 Happened."
wait_for "Press any key to end the program."
screen | grep -qF "PLEASE PRESS ANY KEY" && fail "the start-up went on after the error"
keys Space
expect_clean_exit 1
# Once the screen is gone, standard error keeps its words and says why.
joined_shows() { tm capture-pane -p -J -t e2e | grep -qF -- "$1"; }
wait_until "for the error line with its reason" joined_shows \
    "ksm: Error:  62 Happened. The data tail of $E2E_PROGRAM is cut short or damaged; rebuild or reinstall it."
cmp "$cut" "$E2E_PROGRAM" || fail "the error trap wrote to the program file"

# Signals at the main menu: each row is the signal and the exit status it
# ends the program with, or "ignored" when the program goes on.
cp -p "$intact" "$E2E_PROGRAM"
for row in TERM:143 HUP:129 INT:130 USR1:138 USR2:140 ALRM:142 VTALRM:154 RTMIN:162 SEGV:139 \
    PIPE:ignored XFSZ:ignored; do
    signal=${row%%:*} status=${row#*:}
    restart_program
    to_main_menu
    kill -s "$signal" "$(program_pid)"
    if [ "$status" = ignored ]; then
        quit_program  # it still answers
    else
        expect_clean_exit "$status"
    fi
    cmp "$intact" "$E2E_PROGRAM" || fail "SIG$signal changed the program file"
done

# A file size limit below the program file's size: the settings cannot be
# written at quit, which is said on standard error; no copy is left.
real="$E2E_PROGRAM"
E2E_PROGRAM="$E2E_WORK/limited"
printf '#!/bin/bash\nulimit -f 100\nexec "%s"\n' "$real" >"$E2E_PROGRAM"
chmod +x "$E2E_PROGRAM"
restart_program
to_main_menu
open_settings_menu
choose_laser_printer
close_settings_menu
quit_program
wait_for "ksm: the settings were not saved (error 61: cannot write"
cmp "$intact" "$real" || fail "the limited save changed the program file"
[ -z "$(find "$E2E_WORK" -name '.ksm.save-*')" ] || fail "a copy was left behind"

# A terminal type without cursor addressing is refused, as an unknown one is.
for type in dumb no-such-terminal; do
    printf '#!/bin/bash\nTERM=%s exec "%s"\n' "$type" "$real" >"$E2E_PROGRAM"
    restart_program
    expect_clean_exit 1
    shows "the terminal type \"$type\"" || fail "no clear message for TERM=$type"
done
echo "endings: ok"
