#!/usr/bin/env bash
# Makes sure what a purpose needs is present, testing for each thing itself
# (a command, a pkg-config module, a header the compiler finds) rather than
# for a package. What is missing is installed with apt-get when run as root
# on a system that has it, and otherwise named.
#   check_deps.sh PURPOSE...   (build, test, bench, fuzz, deb)
set -euo pipefail

# Each need is CHECK:WHAT:DEBIAN-PACKAGE; a need starting with ? is only
# installed where that is possible, never required (the build falls back).
needs_build=(cmd:c++:g++ cmd:cmake:cmake cmd:pkg-config:pkg-config pc:tinfo:libncurses-dev
    pc:alsa:libasound2-dev hdr:cups/cups.h:libcups2-dev pc:libzip:libzip-dev pc:expat:libexpat1-dev
    ?cmd:ninja:ninja-build)
needs_test=(pc:gtest:libgtest-dev pc:vterm:libvterm-dev cmd:tmux:tmux cmd:pgrep:procps cmd:strace:strace cmd:mandoc:mandoc
    cmd:cupsd:cups cmd:lpstat:cups-client cmd:clang-format:clang-format ?cmd:soffice:libreoffice-calc-nogui
    ?cmd:Xvfb:xvfb ?cmd:xterm:xterm ?cmd:xdotool:xdotool ?cmd:xrefresh:x11-xserver-utils ?cmd:compare:imagemagick
    "?font:DejaVu Sans Mono:fonts-dejavu-core" ?cmd:dpkg-buildpackage:dpkg-dev ?cmd:dh:debhelper
    ?cmd:lintian:lintian)
needs_bench=(cmd:cmatrix:cmatrix pc:vterm:libvterm-dev cmd:tmux:tmux cmd:pgrep:procps cmd:python3:python3
    cmd:taskset:util-linux ?cmd:vim:vim ?cmd:mlr:miller
    ?cmd:vd:visidata)
needs_fuzz=(cmd:clang++:clang)
needs_deb=(cmd:dpkg-buildpackage:dpkg-dev cmd:dh:debhelper cmd:lintian:lintian)

present() {
    local check=$1 what=$2
    case $check in
    cmd) PATH=$PATH:/usr/sbin:/sbin command -v "$what" >/dev/null 2>&1 ;;
    pc) pkg-config --exists "$what" 2>/dev/null ;;
    hdr) printf '#include <%s>\n' "$what" | c++ -E -x c++ - >/dev/null 2>&1 ;;
    font) fc-list : family 2>/dev/null | grep -F "$what" >/dev/null ;;
    esac
}

[ $# -gt 0 ] || set -- build
missing=() optional=() names=()
for purpose in "$@"; do
    declare -n needs="needs_$purpose"
    for need in "${needs[@]}"; do
        wanted=required
        [ "${need:0:1}" = "?" ] && wanted=optional need=${need:1}
        IFS=: read -r check what package <<<"$need"
        present "$check" "$what" && continue
        [[ " ${missing[*]} ${optional[*]} " == *" $package "* ]] && continue
        if [ $wanted = required ]; then
            missing+=("$package")
            names+=("$what")
        else
            optional+=("$package")
        fi
    done
done
[ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    echo "Installing missing packages: ${missing[*]} ${optional[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [ ${#missing[@]} -gt 0 ]; then
        apt-get update -q
        apt-get install -y -q "${missing[@]}"
    fi
    # The optional ones where they can be had (an offline build goes on
    # without them).
    if [ ${#optional[@]} -gt 0 ]; then
        { [ ${#missing[@]} -gt 0 ] || apt-get update -q; } && apt-get install -y -q "${optional[@]}" ||
            echo "Going on without ${optional[*]}" >&2
    fi
    exit 0
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Missing for $*: ${names[*]}" >&2
if command -v apt-get >/dev/null; then
    echo "Install them with:  sudo apt-get install ${missing[*]}" >&2
else
    echo "(Debian's packages: ${missing[*]})" >&2
fi
exit 1
