# The Debian package, built as make deb builds it, installed with dpkg -i
# into a root of its own (whose database is a copy of this machine's, so that
# the package's dependencies are checked against what is installed, while
# the machine's own /usr/bin and database are never touched): /usr/bin/ksm
# with the delivered data tail whole behind it, the manual page, copyright
# and changelog; run by two ordinary users, each keeping tables and settings
# of their own; upgraded to a package with one delivered cell changed, which
# reaches the user who did not change it; removed with dpkg -r, which leaves
# the users' records.
source "$(dirname "$0")/lib.sh"

[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing a package and running it as other users needs root"; exit 77; }
for tool in dpkg dpkg-buildpackage dh setpriv; do
    command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=$(cd "$(dirname "$E2E_SOURCE")" && pwd)

# Kept in the build folder, so that the next run rebuilds only what changed.
package=$("$SOURCE_DIR/tools/deb/make_deb.sh" "$SOURCE_DIR" "$BUILD_DIR/deb-package") ||
    fail "the package does not build"
contents=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sort | tr '\n' ' ')
[ "$contents" = "./usr/bin/ksm ./usr/share/doc/ksm/changelog.gz ./usr/share/doc/ksm/copyright ./usr/share/man/man1/ksm.1.gz " ] ||
    fail "the package holds $contents"
depends=$(dpkg-deb --field "$package" Depends)
for library in libtinfo6 libasound2 libstdc++6; do
    grep -q "$library" <<<"$depends" || fail "no dependency on $library: $depends"
done
dpkg-deb --field "$package" Recommends | grep -q '^libcups2' || fail "libcups is not recommended"
# The README lists what lintian still says: nothing above its notes.
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$package" >"$E2E_WORK/lintian.log" 2>&1 ||
        fail "lintian: $(grep -v '^I:' "$E2E_WORK/lintian.log")"
fi

# The root: the machine's package database without any ksm of its own.
root="$E2E_WORK/root"
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates"
awk -v RS= -v ORS='\n\n' '!/^Package: ksm\n/' /var/lib/dpkg/status >"$admin/status"
find /var/lib/dpkg/info -name '*.list' ! -name 'ksm.list' ! -name 'ksm:*' -exec cp -t "$admin/info" {} +
in_root() { dpkg --root="$root" "$@" >>"$E2E_WORK/dpkg.log" 2>&1 || fail "dpkg $*: $(tail -n 5 "$E2E_WORK/dpkg.log")"; }
in_root -i "$package"

installed="$root/usr/bin/ksm"
[ "$(stat -c '%U %a' "$installed")" = "root 755" ] || fail "/usr/bin/ksm is $(stat -c '%U %a' "$installed")"
tail -c +$(($(tail_offset "$installed") + 1)) "$installed" | cmp -s - "$BUILD_DIR/tail.bin" ||
    fail "/usr/bin/ksm does not end in the delivered data tail"
zcat "$root/usr/share/man/man1/ksm.1.gz" | grep -q '^\.TH KSM 1' || fail "no manual page"

make_ordinary_users "$installed" 61000

# The delivered tables, with the point of one cell (a table, gender and
# measurement, at age 5) put to another value.
delivered="$E2E_WORK/delivered.csv"
"$E2E_WORK/ksm-a" --export-tables - >"$delivered" || fail "the installed program exports no tables"
with_cell() { awk -F, -v OFS=, -v row="$1" -v points="$2" '$1 "," $2 "," $3 == row { $4 = points } 1' "$3"; }
cell() { awk -F, -v row="$1" '$1 "," $2 "," $3 == row { print $4 }' "$2"; }
changed=Sit-Ups,Girl,2
other=Sit-Ups,Girl,3
[ "$(cell $changed "$delivered")" = 9 ] && [ "$(cell $other "$delivered")" = 9 ] ||
    fail "the delivered cells are not as this test knows them"

# Both users' records are in ~/.local/share/ksm, or it fails with $1 (where
# %s is the user).
expect_records() {
    local user
    for user in a b; do
        [ -n "$(find "$E2E_WORK/home-$user/.local/share/ksm" -type f 2>/dev/null)" ] || fail "$(printf "$1" $user)"
    done
}

# Each user keeps tables and settings of their own: a changes the cell the
# next package changes, and the printer type; b another cell only.
with_cell $changed 77 "$delivered" | "$E2E_WORK/ksm-a" --import-tables - >/dev/null 2>"$E2E_WORK/import.err" ||
    fail "user a cannot keep tables: $(cat "$E2E_WORK/import.err")"
with_cell $other 55 "$delivered" | "$E2E_WORK/ksm-b" --import-tables - >/dev/null 2>"$E2E_WORK/import.err" ||
    fail "user b cannot keep tables: $(cat "$E2E_WORK/import.err")"
E2E_PROGRAM="$E2E_WORK/ksm-a"
run_choosing_laser_printer
expect_records "user %s keeps nothing in ~/.local/share/ksm"
tail -c +$(($(tail_offset "$installed") + 1)) "$installed" | cmp -s - "$BUILD_DIR/tail.bin" ||
    fail "a user's change reached /usr/bin/ksm"

# Who sees what: user $1's cells of the two rows are $2 and $3, and the
# printer type $4.
expect_user() {
    local tables="$E2E_WORK/tables-$1.csv"
    "$E2E_WORK/ksm-$1" --export-tables - >"$tables" 2>"$E2E_WORK/said-$1" ||
        fail "user $1 cannot export: $(cat "$E2E_WORK/said-$1")"
    [ "$(cell $changed "$tables") $(cell $other "$tables")" = "$2 $3" ] ||
        fail "user $1 sees $(cell $changed "$tables") $(cell $other "$tables"), not $2 $3"
    E2E_PROGRAM="$E2E_WORK/ksm-$1"
    restart_program
    to_main_menu
    open_settings_menu
    wait_for "Printer: $4"
    close_settings_menu
    quit_program
}
expect_user a 77 9 Lazer
expect_user b 9 55 "Line Printer"

# The next package: the same but for one delivered cell, changed as an
# administrator changes the system copy's tables.
next="$E2E_WORK/next"
dpkg-deb --raw-extract "$package" "$next"
with_cell $changed 33 "$delivered" | "$next/usr/bin/ksm" --import-tables - >/dev/null ||
    fail "the next package's tables cannot be made"
sed -i 's/^Version: .*/&+1/' "$next/DEBIAN/control"
(cd "$next" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
dpkg-deb --root-owner-group --build "$next" "$E2E_WORK/next.deb" >/dev/null
in_root -i "$E2E_WORK/next.deb"
[ "$(dpkg-query --admindir="$admin" -W -f '${Version}' ksm)" = "$(dpkg-deb --field "$package" Version)+1" ] ||
    fail "the package was not upgraded"
# a keeps the cell a changed, and is told; b, who did not change it, gets
# the new one.
expect_user a 77 9 Lazer
grep -q "1 of Sit-Ups" "$E2E_WORK/said-a" || fail "user a was not told: $(cat "$E2E_WORK/said-a")"
expect_user b 33 55 "Line Printer"
[ ! -s "$E2E_WORK/said-b" ] || fail "user b was told: $(cat "$E2E_WORK/said-b")"

in_root -r ksm
for file in usr/bin/ksm usr/share/man/man1/ksm.1.gz usr/share/doc/ksm; do
    [ ! -e "$root/$file" ] || fail "dpkg -r left /$file"
done
expect_records "dpkg -r took the records of user %s"
echo "deb package: ok"
