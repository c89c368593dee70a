# A transfer that finds the program's folder locked by another copy's save
# waits at most 10 s, says so once, gives up and changes nothing. Apart from
# the two copies' test, so that its wait runs beside the others.
source "$(dirname "$0")/lib.sh"

"$E2E_PROGRAM" --export-tables "$E2E_WORK/tables.csv"
cp -p "$E2E_PROGRAM" "$E2E_WORK/before"
# This shell holds the lock, on a descriptor the import does not inherit.
exec 9<"$E2E_WORK"
flock 9
started=$SECONDS
status=0
"$E2E_PROGRAM" --import-tables "$E2E_WORK/tables.csv" 9<&- 2>"$E2E_WORK/err" || status=$?
took=$((SECONDS - started))
exec 9<&-
[ $status = 1 ] || fail "the import under a held lock exited $status"
[ $took -ge 9 ] && [ $took -le 13 ] || fail "the import gave up after $took s"
[ "$(grep -c "another copy of the program is saving" "$E2E_WORK/err")" = 1 ] || fail "said: $(cat "$E2E_WORK/err")"
grep -qF "is still saving into $E2E_WORK; try again when it has finished" "$E2E_WORK/err" ||
    fail "said: $(cat "$E2E_WORK/err")"
cmp -s "$E2E_WORK/before" "$E2E_PROGRAM" || fail "the refused import changed the program file"

echo "held lock: ok"
