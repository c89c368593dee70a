#!/usr/bin/env bash
# Removes what `cmake --install` puts under PREFIX: it installs into a
# scratch folder first to learn the files, so that what is installed and
# where is said only once (CMakeLists.txt).
#   uninstall.sh BUILD PREFIX [DESTDIR]
set -euo pipefail
build=$1 prefix=$2 destdir=${3:-}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$stage" && find . -type f -o -type l) | while read -r file; do
    target="$destdir/${file#./}"
    echo "-- Removing: $target"
    rm -f "$target"
done
