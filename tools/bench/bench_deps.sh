#!/usr/bin/env bash
# The benchmark's own dependencies, beyond the build's: cmatrix, the yardstick
# it runs beside the program, and tmux, the terminal both run in. Installs
# them when run as root, otherwise names them.
set -euo pipefail

packages=(cmatrix tmux procps)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages for the benchmark: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q "${missing[@]}"
else
    echo "The benchmark needs these Debian packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
