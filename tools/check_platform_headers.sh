#!/usr/bin/env bash
# Fails when a source outside a platform layer includes that platform's
# system headers. CMake keeps our own headers of src/terminal and src/cups
# out of reach of the screens, but libcups's, ALSA's and the terminal's
# headers sit in /usr/include, where any file could reach them.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
check() {
    local home=$1 pattern=$2 found
    found=$(grep -rlE "#include <($pattern)" src | grep -v "^$home/" || true)
    if [ -n "$found" ]; then
        echo "Only $home may include <$pattern>:" >&2
        echo "$found" | sed 's/^/  /' >&2
        status=1
    fi
}
check src/cups 'cups/'
check src/terminal 'alsa/|termios\.h|term\.h|curses\.h|ncurses\.h'
[ "$status" = 0 ] && echo "platform headers: only src/cups and src/terminal include them"
exit "$status"
