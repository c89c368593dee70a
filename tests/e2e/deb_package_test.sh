# The Debian package, built as make deb builds it, installed with dpkg -i
# into a root of its own (whose database is a copy of this machine's, so that
# the package's dependencies are checked against what is installed, while
# the machine's own /usr/bin and database are never touched): /usr/bin/ksm
# with the delivered data tail whole behind it, the manual page, copyright
# and changelog; run by an ordinary user; removed again with dpkg -r.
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

# Ordinary users, with no account: uids no account has, homes of their own.
chmod 711 "$E2E_WORK"
free_uid() {
    local uid=$1
    while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null; do uid=$((uid + 1)); done
    echo "$uid"
}
uid_a=$(free_uid 61000)
uid_b=$(free_uid $((uid_a + 1)))
for user in a b; do
    declare -n uid="uid_$user"
    mkdir -m 700 "$E2E_WORK/home-$user"
    chown "$uid:$uid" "$E2E_WORK/home-$user"
    # The installed program as that user, with nothing of root's environment.
    cat >"$E2E_WORK/ksm-$user" <<SCRIPT
#!/bin/sh
exec setpriv --reuid=$uid --regid=$uid --clear-groups env -i HOME="$E2E_WORK/home-$user" \
    PATH=/usr/bin:/bin TERM="\$TERM" LANG=C.UTF-8 LC_ALL=C.UTF-8 "$installed" "\$@"
SCRIPT
    chmod 755 "$E2E_WORK/ksm-$user"
done

"$E2E_WORK/ksm-a" --export-tables - >"$E2E_WORK/a.csv" || fail "the installed program exports no tables"
E2E_PROGRAM="$E2E_WORK/ksm-a"
start_program
to_main_menu
quit_program

in_root -r ksm
for file in usr/bin/ksm usr/share/man/man1/ksm.1.gz usr/share/doc/ksm; do
    [ ! -e "$root/$file" ] || fail "dpkg -r left /$file"
done
echo "deb package: ok"
