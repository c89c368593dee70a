# The main menu with glittering on, left waiting: how much processor time the
# program takes and how many bytes it sends the terminal while the stars
# twinkle. Both stay small because a wait blocks until the next tick and only
# changed cells are sent (a full redraw every tick would be several hundred
# kilobytes a second).
source "$(dirname "$0")/lib.sh"

start_program
to_main_menu
sleep 1
pid=$(program_pid)
[ -n "$pid" ] || fail "no program process"
ticks_per_second=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
log_size() { stat -c %s "$E2E_WORK/output.log"; }
seconds=5
cpu_before=$(cpu "$pid")
bytes_before=$(log_size)
sleep $seconds
cpu_after=$(cpu "$pid")
bytes_after=$(log_size)
percent=$(( (cpu_after - cpu_before) * 100 / (ticks_per_second * seconds) ))
rate=$(( (bytes_after - bytes_before) / seconds ))
echo "main menu with glittering: ${percent}% of one core, ${rate} bytes a second to the terminal"
[ "$percent" -le 20 ] || fail "the waiting main menu takes ${percent}% of a core"
[ "$rate" -le 120000 ] || fail "the waiting main menu sends ${rate} bytes a second"
quit_program
