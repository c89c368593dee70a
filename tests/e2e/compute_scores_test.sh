# Compute Scores on the real program file: one boy of 12 scored from the main
# menu, his points, the total and the award answer read from the screen.
source "$(dirname "$0")/lib.sh"

start_program
to_main_menu
keys Enter
wait_for "<ESC> When Done"
wait_for "COMPUTE SCORES"
screen | grep -qF "USING MODIFIED TABLES" || fail "no banner"
keys 2 Enter
wait_for "BOY"
keys 1 2 Enter
keys Enter            # sit-ups left empty: skipped
keys 9 Enter          # push-ups: 16 points
keys 4 1 0 Enter      # long jump 4'10": 14 points
keys 1 5 Enter        # pull-ups: 100 points
keys 1 0 5 Enter      # shuttle run 1:05: 84 points
wait_for "PRESS ANY KEY FOR NEXT SCORE"
# The points column, between the frame's walls.
points() { columns "$1" 49 62 | tr -d ' '; }
[ "$(points 14)" = 16 ] || fail "push-up points: $(row 14)"
columns 16 35 47 | grep -qF "4'10\"" || fail "long jump: $(row 16)"
[ "$(points 16)" = 14 ] || fail "long jump points: $(row 16)"
[ "$(points 18)" = 100 ] || fail "pull-up points: $(row 18)"
columns 20 35 47 | grep -qF "1:05" || fail "shuttle run: $(row 20)"
[ "$(points 20)" = 84 ] || fail "shuttle run points: $(row 20)"
row 22 | grep -qF "NO " || fail "award answer: $(row 22)"
row 22 | grep -qE "TOTAL: +214" || fail "total: $(row 22)"
keys Escape
wait_for "MAIN MENU"
quit_program
echo "compute scores: ok"
