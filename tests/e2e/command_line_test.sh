# The options on the real program file: output, exit status, no terminal
# needed, and the terminal's modes left alone when there is one.
source "$(dirname "$0")/lib.sh"

# Without a terminal: standard input from /dev/null, no TERM.
out=$(env -u TERM "$E2E_PROGRAM" --help </dev/null) || fail "--help exited $?"
grep -qF "Usage: ksm" <<<"$out" || fail "--help printed: $out"
out=$(env -u TERM "$E2E_PROGRAM" --version </dev/null) || fail "--version exited $?"
grep -qE '^ksm [0-9]+\.[0-9]+\.[0-9]+' <<<"$out" || fail "--version printed: $out"
for short in -h:--help -V:--version; do
    [ "$("$E2E_PROGRAM" "${short%%:*}")" = "$("$E2E_PROGRAM" "${short#*:}")" ] || fail "${short%%:*} is not ${short#*:}"
done
status=0
out=$(env -u TERM "$E2E_PROGRAM" --bogus 2>&1 >/dev/null </dev/null) || status=$?
[ $status = 2 ] || fail "an unknown option exited $status"
[ "$out" = "ksm: unknown option '--bogus'"$'\n'"Try 'ksm --help'." ] || fail "an unknown option printed: $out"
# Read as the system's tools read theirs: any order, short forms, prefixes,
# values after "=".
[ "$("$E2E_PROGRAM" --vers)" = "$("$E2E_PROGRAM" --version)" ] || fail "--vers is not --version"
"$E2E_PROGRAM" -o "$E2E_WORK/template.csv" --class-t </dev/null || fail "-o before --class-t exited $?"
"$E2E_PROGRAM" --score-class "$E2E_WORK/template.csv" -o "$E2E_WORK/first.csv" </dev/null || fail "scoring exited $?"
"$E2E_PROGRAM" --output="$E2E_WORK/second.csv" --sco "$E2E_WORK/template.csv" </dev/null || fail "scoring exited $?"
cmp -s "$E2E_WORK/first.csv" "$E2E_WORK/second.csv" || fail "the options' order changed the scored list"
grep -qx "Example Boy,.*,279,YES," "$E2E_WORK/first.csv" || fail "scored: $(cat "$E2E_WORK/first.csv")"
status=0
"$E2E_PROGRAM" --help >/dev/full 2>/dev/null || status=$?
[ $status = 1 ] || fail "help that could not be written exited $status"

# The tables out and back in: the program file byte for byte as it was; a
# faulty file and a read-only program file are refused and change nothing.
"$E2E_PROGRAM" --export-tables "$E2E_WORK/tables.csv" >/dev/null </dev/null || fail "export exited $?"
head -n 1 "$E2E_WORK/tables.csv" | grep -qx "table,gender,measurement,5,6,7,8,9,10,11,12,13,14,15,16,17,Coll,Meet" ||
    fail "the export's header is $(head -n 1 "$E2E_WORK/tables.csv")"
"$E2E_PROGRAM" --import-tables "$E2E_WORK/tables.csv" >/dev/null </dev/null || fail "import exited $?"
cmp -s "$E2E_SOURCE" "$E2E_PROGRAM" || fail "export then import changed the program file"
# A minus: the standard output and input.
"$E2E_PROGRAM" --export-tables - </dev/null >"$E2E_WORK/stdout.csv" || fail "export to - exited $?"
cmp -s "$E2E_WORK/tables.csv" "$E2E_WORK/stdout.csv" || fail "the export on standard output differs"
[ ! -e ./- ] && [ ! -e "$E2E_WORK/-" ] || fail "the export wrote a file named -"
"$E2E_PROGRAM" --import-tables - <"$E2E_WORK/tables.csv" || fail "import from - exited $?"
cmp -s "$E2E_SOURCE" "$E2E_PROGRAM" || fail "the import from standard input changed the program file"
sed '3s/,[0-9]*$/,101/' "$E2E_WORK/tables.csv" >"$E2E_WORK/bad.csv"
status=0
out=$("$E2E_PROGRAM" --import-tables "$E2E_WORK/bad.csv" 2>&1 </dev/null) || status=$?
[ $status = 1 ] || fail "a faulty import exited $status"
grep -qF "bad.csv:3:" <<<"$out" || fail "a faulty import said: $out"
# Other tables: an import of the same ones writes nothing and succeeds.
awk -F, -v OFS=, 'NR == 3 { $NF = ($NF == 50 ? 51 : 50) } { print }' "$E2E_WORK/tables.csv" >"$E2E_WORK/other.csv"
chmod a-w "$E2E_PROGRAM"
status=0
out=$("$E2E_PROGRAM" --import-tables "$E2E_WORK/other.csv" 2>&1 </dev/null) || status=$?
chmod u+w "$E2E_PROGRAM"
[ $status = 1 ] || fail "an import into a read-only program file exited $status"
grep -qF "ksm: cannot write the tables into $E2E_PROGRAM: the program file $E2E_PROGRAM is read-only" <<<"$out" ||
    fail "an import into a read-only program file said: $out"
cmp -s "$E2E_SOURCE" "$E2E_PROGRAM" || fail "a refused import changed the program file"

# A class list far too wide for the memory given: said in one line, exit 1,
# and no output file.
(echo "Gender,Age,Name,Sit-Ups,Push-Ups,Long Jump,Pull-Ups,Shuttle Run"; head -c 10000000 /dev/zero | tr '\0' ',') >"$E2E_WORK/wide.csv"
status=0
out=$( (ulimit -v 600000; "$E2E_PROGRAM" --score-class "$E2E_WORK/wide.csv" --output "$E2E_WORK/wide.out") 2>&1) ||
    status=$?
[ $status = 1 ] || fail "a class list beyond the memory exited $status: $out"
[ "$out" = "ksm: not enough memory for a file this large; nothing was written" ] || fail "it said: $out"
[ ! -e "$E2E_WORK/wide.out" ] || fail "an output was written"

# On a terminal: each option in turn in one pane, the settings compared
# around every run, and no switch to the alternate screen in what it wrote.
script="$E2E_WORK/options.sh"
cat >"$script" <<SCRIPT
read -r _
for option in --help --version --bogus "--help --version" "--export-tables $E2E_WORK/t.csv"; do
    stty -a >"$E2E_WORK/before"
    "$E2E_PROGRAM" \$option >/dev/null 2>&1
    echo "\$option EXIT=\$?"
    stty -a >"$E2E_WORK/after"
    cmp -s "$E2E_WORK/before" "$E2E_WORK/after" || echo "\$option CHANGED"
done
echo DONE
sleep 600
SCRIPT
start_pane "$script"
keys Enter
wait_for "DONE"
for expected in "--help EXIT=0" "--version EXIT=0" "--bogus EXIT=2" "--help --version EXIT=2" "t.csv EXIT=0"; do
    shows "$expected" || fail "expected $expected"
done
hides "CHANGED" || fail "an option changed the terminal's settings"
! grep -qF $'\e[?1049h' "$E2E_WORK/output.log" || fail "an option switched to the alternate screen"
echo "command line: ok"
