# make install into a temporary prefix: the program file as delivered,
# unstripped, and the manual page beside it, as cmake --install installs them;
# the installed program runs from there and keeps a changed setting and cell,
# through a second install too, until DELIVERED=1 asks for the delivered
# records; make uninstall removes both.
source "$(dirname "$0")/lib.sh"

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=$(cd "$(dirname "$E2E_SOURCE")" && pwd)
PREFIX="$E2E_WORK/prefix"
# The build is done; only the install recipe runs here.
make -s -C "$SOURCE_DIR" -o all install BUILD="$BUILD_DIR" PREFIX="$PREFIX" >"$E2E_WORK/install.log" 2>&1 ||
    fail "make install: $(cat "$E2E_WORK/install.log")"
cmp -s "$E2E_SOURCE" "$PREFIX/bin/ksm" || fail "the installed program file differs from the built one"
# cmake --install puts the same files in the same places.
cmake --install "$BUILD_DIR" --prefix "$E2E_WORK/cmake prefix" >"$E2E_WORK/cmake-install.log" 2>&1 ||
    fail "cmake --install: $(cat "$E2E_WORK/cmake-install.log")"
diff -r "$PREFIX" "$E2E_WORK/cmake prefix" >/dev/null || fail "cmake --install and make install differ"
[ -x "$PREFIX/bin/ksm" ] || fail "the installed program is not executable"
page=$(mandoc -T utf8 "$PREFIX/share/man/man1/ksm.1" | sed 's/.\x08//g') || fail "the manual page does not render"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" BUGS; do
    grep -qx "$section" <<<"$page" || fail "the manual page lacks $section"
done
release=$("$PREFIX/bin/ksm" --version | cut -d' ' -f2)
grep -qF "\"ksm $release\"" "$PREFIX/share/man/man1/ksm.1" || fail "the manual page is not of release $release"

E2E_PROGRAM="$PREFIX/bin/ksm"
run_choosing_laser_printer
expect_laser_printer_kept
cmp -s "$E2E_SOURCE" "$PREFIX/bin/ksm" && fail "the installed program file was not written"

install_again() {
    make -s -C "$SOURCE_DIR" -o all install BUILD="$BUILD_DIR" PREFIX="$PREFIX" "$@" >"$E2E_WORK/install.log" 2>&1 ||
        fail "make install $*: $(cat "$E2E_WORK/install.log")"
}
"$PREFIX/bin/ksm" --export-tables "$E2E_WORK/tables.csv"
sed -i '2s/^Sit-Ups,Girl,2,[0-9]*,/Sit-Ups,Girl,2,77,/' "$E2E_WORK/tables.csv"
"$PREFIX/bin/ksm" --import-tables "$E2E_WORK/tables.csv" || fail "the installed copy refused an import"
install_again
grep -q "keeping its settings and tables" "$E2E_WORK/install.log" || fail "installing again did not say it kept the records"
"$PREFIX/bin/ksm" --export-tables "$E2E_WORK/kept.csv"
grep -q "^Sit-Ups,Girl,2,77," "$E2E_WORK/kept.csv" || fail "installing again lost a saved cell"
expect_laser_printer_kept
install_again DELIVERED=1
cmp -s "$E2E_SOURCE" "$PREFIX/bin/ksm" || fail "DELIVERED=1 did not install the delivered records"

make -s -C "$SOURCE_DIR" -o all uninstall BUILD="$BUILD_DIR" PREFIX="$PREFIX" >/dev/null ||
    fail "make uninstall"
[ -z "$(find "$PREFIX" -type f)" ] || fail "make uninstall left $(find "$PREFIX" -type f)"
echo "install: ok"
