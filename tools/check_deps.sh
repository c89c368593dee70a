#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are present:
# installs the missing ones when run as root, otherwise names them. Given
# package names, looks after those instead (the benchmark's, the fuzz build's).
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libncurses-dev libasound2-dev libcups2-dev libgtest-dev tmux procps mandoc cups clang-format)
[ $# -gt 0 ] && packages=("$@")
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q "${missing[@]}"
else
    echo "These Debian packages are missing; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
