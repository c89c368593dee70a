#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage and debhelper from a copy
# of the checkout as it is (build folders and git left out), in a folder of
# its own: the package's build, which is kept there for the next run, and
# debian/'s working files go there, never into the checkout.
#   make_deb.sh CHECKOUT FOLDER   (prints the path of the package made)
set -euo pipefail
source=$(cd "$1" && pwd)
mkdir -p "$2"
work=$(cd "$2" && pwd)
rm -rf "$work/ksm"
mkdir "$work/ksm"
# The times are kept, so that the build folder rebuilds only what changed.
tar -C "$source" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./obj-*' --exclude='./*.deb' \
    --exclude=./debian/ksm --exclude=./debian/.debhelper -cf - . |
    tar -C "$work/ksm" -xf -
cd "$work/ksm"
KSM_BUILD=$work/build dpkg-buildpackage --build=binary --no-pre-clean --no-sign >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; exit 1; }
version=$(dpkg-parsechangelog -S Version)
echo "$work/ksm_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
