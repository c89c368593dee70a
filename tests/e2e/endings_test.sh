# Every way the program can end leaves the terminal as it was: the error trap
# of a cut program file, SIGTERM, SIGHUP and a crash signal; and a program
# started without a terminal says so and stops.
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
cmp "$cut" "$E2E_PROGRAM" || fail "the error trap wrote to the program file"

# Signals that end the program, at the main menu.
cp -p "$intact" "$E2E_PROGRAM"
for signal in TERM HUP SEGV; do
    restart_program
    to_main_menu
    kill -s "$signal" "$(program_pid)"
    case $signal in
        TERM) expect_clean_exit 143 ;;
        HUP) expect_clean_exit 129 ;;
        SEGV) expect_clean_exit 139 ;;
    esac
    cmp "$intact" "$E2E_PROGRAM" || fail "SIG$signal changed the program file"
done
echo "endings: ok"
