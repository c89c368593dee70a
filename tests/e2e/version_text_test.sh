# The version text of a checkout that another user owns, as root reads it
# when it installs from a user's checkout: the same commit as its owner
# sees, and nothing written into the checkout (a new version text would
# relink the user's build copy, a root-owned index would lock the user out).
source "$(dirname "$0")/lib.sh"

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "version_text: skipped, needs root to own a checkout as another user"; exit 77; }
repo="$E2E_WORK/checkout"
git init -q "$repo"
echo one >"$repo/file"
git -C "$repo" add file
git -C "$repo" -c user.name=t -c user.email=t@example.org commit -q -m one
commit=$(git -C "$repo" rev-parse --short=12 HEAD)
chown -R nobody "$repo"
HOME="$E2E_WORK" cmake -DSOURCE_DIR="$repo" -DVERSION=9.9 -DOUTPUT="$E2E_WORK/version.cpp" \
    -P "$SOURCE_DIR/tools/version.cmake" || fail "version.cmake failed"
grep -qF "\"9.9 (commit $commit)\"" "$E2E_WORK/version.cpp" ||
    fail "another user's checkout gave $(grep -o '"9.9[^"]*"' "$E2E_WORK/version.cpp")"
[ -z "$(find "$repo" ! -user nobody)" ] || fail "reading the version wrote $(find "$repo" ! -user nobody)"
echo "version_text: ok"
