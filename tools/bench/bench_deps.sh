#!/usr/bin/env bash
# The benchmark's own dependencies, beyond the build's: cmatrix, the yardstick
# it runs beside the program, libvterm, the terminal its output is replayed
# through, and tmux, the terminal both run in.
exec "$(dirname "$0")/../check_deps.sh" bench
