# What a person sees in a real xterm under a virtual display, started as a
# person starts it (DejaVu Sans Mono, no terminal type given: xterm says
# TERM=xterm, 8 colours, and the program asks it for more), read from
# screenshots: the main menu's walls are solid,
# without a line at each row boundary; and the closing screen, reached
# through Compute Scores, is the same picture before and after xterm paints
# the whole window again (no leftover pixels of the screens before it).
# Three font sizes, since each leaves seams and fringes of its own.
# Skipped where there is no virtual display, xterm or ImageMagick.
source "$(dirname "$0")/lib.sh"

for tool in Xvfb xterm xdotool xrefresh import identify compare; do
    command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
fc-list : family 2>/dev/null | grep -F "DejaVu Sans Mono" >/dev/null || { echo "skipped: no DejaVu Sans Mono"; exit 77; }

shots="$E2E_WORK/shots"
mkdir -p "$shots" "$E2E_WORK/a folder"
cp -p "$E2E_PROGRAM" "$E2E_WORK/a folder/ksm"
xvfb_pid= xterm_pid=
# An xterm that has already gone fails its kill; the display goes all the
# same, or it outlives the test and holds its number.
stop_display() {
    if [ -n "$xterm_pid" ]; then kill "$xterm_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    cleanup
}
trap stop_display EXIT

# A display of our own: the server picks a free number and tells it.
exec 3>"$E2E_WORK/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$E2E_WORK/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
deadline=$((SECONDS + 10))
until [ -s "$E2E_WORK/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "skipped: Xvfb does not start"; exit 77; }
    [ $SECONDS -lt $deadline ] || { echo "skipped: Xvfb does not start"; exit 77; }
    sleep 0.05
done
export DISPLAY=":$(cat "$E2E_WORK/display")"

# The window's cell geometry: 80 x 25 cells inside xterm's 2-pixel border.
window= cell_w= cell_h=
border=2
shot() { import -window "$window" "$shots/$1.png" 2>/dev/null; }
# The colour at the centre of cell (row, column), 1-based, in shot $1.
colour_at() {
    identify -format "%[pixel:p{$((border + ($3 - 1) * cell_w + cell_w / 2)),$((border + ($2 - 1) * cell_h + cell_h / 2))}]" \
        "$shots/$1.png" 2>/dev/null
}
# Waits until cell (row, column) shows colour $3, pressing key $5 meanwhile
# if given.
wait_for_colour() {
    local deadline=$((SECONDS + 20))
    until shot probe && [ "$(colour_at probe "$1" "$2")" = "$3" ]; do
        [ $SECONDS -lt $deadline ] || fail "timed out waiting for $3 at row $1, column $2 ($4)"
        [ -n "${5:-}" ] && xdotool key "$5"
        sleep 0.2
    done
}
# Colours of the program's 256-colour palette, as ImageMagick names them.
yellow="srgb(255,255,95)" blue="srgb(0,0,175)"
press() { xdotool key --delay 60 "$@"; }

# The rectangle of cells rows $2-$3, column $4 in shot $1 holds one colour alone.
solid() {
    local x=$((border + ($4 - 1) * cell_w)) y=$((border + ($2 - 1) * cell_h))
    import -window "$window" -crop "${cell_w}x$((($3 - $2 + 1) * cell_h))+$x+$y" "$shots/$1.png" 2>/dev/null
    [ "$(identify -format %k "$shots/$1.png")" = 1 ]
}

for size in 12 14 16; do
    xterm -fa "DejaVu Sans Mono" -fs "$size" -geometry 80x25+0+0 \
        -xrm "XTerm*cursorBlink: false" -e "$E2E_WORK/a folder/ksm" &
    xterm_pid=$!
    deadline=$((SECONDS + 10))
    until window=$(xdotool search --pid "$xterm_pid" 2>/dev/null | head -n 1) && [ -n "$window" ]; do
        [ $SECONDS -lt $deadline ] || fail "no xterm window at $size points"
        sleep 0.1
    done
    xdotool mousemove --window "$window" 40 40  # the keys go where the pointer is
    read -r width height < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    cell_w=$(((width - 2 * border) / 80)) cell_h=$(((height - 2 * border) / 25))

    wait_for_colour 10 6 "$yellow" "the title's wall"
    # The title takes a key only once it asks for one.
    wait_for_colour 7 28 "$blue" "the main menu's highlight" space
    # The menu box's side walls and the emblem panel's, full blocks all.
    solid "menu-left-$size" 5 15 8 || fail "seams in the menu box's left wall at $size points"
    solid "menu-right-$size" 5 15 32 || fail "seams in the menu box's right wall at $size points"
    solid "emblem-left-$size" 3 21 41 || fail "seams in the emblem panel's left wall at $size points"
    solid "emblem-right-$size" 3 21 74 || fail "seams in the emblem panel's right wall at $size points"

    press Return
    wait_for_colour 20 20 "$yellow" "the Compute Scores frame"
    press Escape
    wait_for_colour 7 28 "$blue" "the main menu again"
    press Down Down Down Down Down Down
    wait_for_colour 13 28 "$blue" "the highlight on Quit Program"
    press Return
    wait_for_colour 13 6 "$yellow" "the closing screen"
    # Drawn when two shots in a row agree; then xterm paints it all again.
    deadline=$((SECONDS + 10))
    shot "closing-$size"
    until sleep 0.2 && shot "closing-again-$size" &&
        [ "$(compare -metric AE "$shots/closing-$size.png" "$shots/closing-again-$size.png" null: 2>&1)" = 0 ]; do
        [ $SECONDS -lt $deadline ] || fail "the closing screen does not settle at $size points"
        mv "$shots/closing-again-$size.png" "$shots/closing-$size.png"
    done
    xrefresh
    sleep 0.3
    shot "repainted-$size"
    differ=$(compare -metric AE "$shots/closing-$size.png" "$shots/repainted-$size.png" null: 2>&1) || true
    [ "$differ" = 0 ] || fail "$differ pixels of the closing screen change when xterm repaints it at $size points"
    press space
    wait "$xterm_pid" || fail "the program in xterm ended badly at $size points"
    xterm_pid=
done
echo "xterm screens: ok"
