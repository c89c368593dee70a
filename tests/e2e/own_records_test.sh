# A system install: a program file in a folder of root's, run by ordinary
# users. Each keeps settings and tables of their own under
# $XDG_DATA_HOME/ksm/ (said once, where), the program file is never
# written by them, and the administrator's later change of a cell reaches a
# user who did not change it while one who did keeps theirs, said once.
source "$(dirname "$0")/lib.sh"

[ "$(id -u)" -eq 0 ] || { echo "SKIP: running the program as other users needs root"; exit 77; }
command -v setpriv >/dev/null || { echo "SKIP: no setpriv"; exit 77; }

system="$E2E_WORK/system/ksm"
mkdir -m 755 "$E2E_WORK/system"
cp "$E2E_SOURCE" "$system"
chmod 755 "$system"
cp -p "$system" "$E2E_WORK/delivered"

make_ordinary_users "$system" 62000
records_a="$E2E_WORK/home-a/.local/share/ksm/records"

# Girls' sit-ups, 2 repetitions, at ages 5 and 6: the first two points.
cells() { "$@" --export-tables - 2>/dev/null | sed -n 2p | cut -d, -f4,5; }
with_cells() { # FILE AGE5 AGE6
    sed "2s/^Sit-Ups,Girl,2,[^,]*,[^,]*,/Sit-Ups,Girl,2,$2,$3,/" "$E2E_WORK/delivered.csv" >"$1"
    chmod 644 "$1"
}
"$system" --export-tables "$E2E_WORK/delivered.csv"
delivered=$(cells "$system")

# A's import goes to A's own file, said once; B and the program file keep
# the delivered tables.
with_cells "$E2E_WORK/a.csv" 77 "${delivered#*,}"
"$E2E_WORK/ksm-a" --import-tables "$E2E_WORK/a.csv" 2>"$E2E_WORK/said" || fail "A's import: $(cat "$E2E_WORK/said")"
grep -qF "so your settings and tables are kept in $records_a" "$E2E_WORK/said" ||
    fail "the first import did not say where: $(cat "$E2E_WORK/said")"
"$E2E_WORK/ksm-a" --import-tables "$E2E_WORK/a.csv" 2>"$E2E_WORK/said" || fail "A's second import"
[ ! -s "$E2E_WORK/said" ] || fail "the second import said: $(cat "$E2E_WORK/said")"
[ "$(cells "$E2E_WORK/ksm-a")" = "77,${delivered#*,}" ] || fail "A exports $(cells "$E2E_WORK/ksm-a")"
[ "$(cells "$E2E_WORK/ksm-b")" = "$delivered" ] || fail "B exports $(cells "$E2E_WORK/ksm-b")"
cmp -s "$system" "$E2E_WORK/delivered" || fail "a user's import wrote the program file"

# A failed import names the file it left as it was: A's own.
cp -p "$records_a" "$E2E_WORK/records-a-before"
"$E2E_WORK/ksm-a" --import-tables "$E2E_WORK/no-such.csv" 2>"$E2E_WORK/said" && fail "an import of no file succeeded"
grep -qxF "ksm: nothing was imported; your records file $records_a is unchanged" "$E2E_WORK/said" ||
    fail "the failed import said: $(cat "$E2E_WORK/said")"
cmp -s "$records_a" "$E2E_WORK/records-a-before" || fail "a failed import changed A's records"

# A's setting, kept at quit in A's file.
E2E_PROGRAM="$E2E_WORK/ksm-a"
run_choosing_laser_printer
expect_laser_printer_kept
cmp -s "$system" "$E2E_WORK/delivered" || fail "a user's settings wrote the program file"

# The administrator changes both cells in the program file: A keeps the
# cell A changed and takes the other, said once; B takes both.
with_cells "$E2E_WORK/admin.csv" 88 66
"$system" --import-tables "$E2E_WORK/admin.csv" || fail "the administrator's import"
[ "$(cells "$E2E_WORK/ksm-b")" = "88,66" ] || fail "B exports $(cells "$E2E_WORK/ksm-b") after the change"
"$E2E_WORK/ksm-a" --export-tables - >"$E2E_WORK/a-now.csv" 2>"$E2E_WORK/said"
[ "$(sed -n 2p "$E2E_WORK/a-now.csv" | cut -d, -f4,5)" = "77,66" ] ||
    fail "A exports $(sed -n 2p "$E2E_WORK/a-now.csv" | cut -d, -f4,5) after the change"
grep -q "kept yours: 1 of Sit-Ups" "$E2E_WORK/said" || fail "A was not told of the cell both changed: $(cat "$E2E_WORK/said")"
"$E2E_WORK/ksm-a" --export-tables - >/dev/null 2>"$E2E_WORK/said"
[ ! -s "$E2E_WORK/said" ] || fail "the cell both changed was said again: $(cat "$E2E_WORK/said")"
echo "own records: ok"
