#!/usr/bin/env bash
# make bench: the program's standing cost and its response times, measured.
# The program waits at the main menu with glittering on for 10 s in tmux at
# 80 x 25, beside `cmatrix -b` in the same tmux server over the same seconds,
# and a second copy in a 300 x 90 window (its screen centred in margins);
# printed: each one's share of a processor core, their ratios, the bytes a
# second the program sends, the changed-cell bound worked out from its
# recorded output, and their ratio, and how often the sound thread woke (the
# program gets ALSA's null device as its default one, so that it has a sound
# device on any machine); then the time from start to the title screen
# beside `vim -u NONE`'s to its first screen, their starts taking turns, from
# Esc in Compute Scores to the redrawn main menu, of a table save, of scoring
# a class list of 10,000 pupils (rows a second), of a 500,000-row class file
# beside a plain Python scorer of the same file, the peak memory of a
# 2,000,000-row one, and from a tone's call to its first samples on the
# device; and how soon a print run learns its end: a
# 25-pupil `--score-class ... --print` from start to exit beside `lp` of the
# same bytes and a wait for its job's completion, and three print runs from
# the screen (one scoring sheet, the booklet run, 999 scoring sheets) from P
# to the status box gone beside `lp` of each run's bytes and such a wait, on
# a private scheduler as the printing tests start it (as root only). The start and Esc are timed on a
# pseudo-terminal that answers the start-up queries as xterm does, Esc also on
# one that speaks the progressive keyboard protocol, the start also on one that
# answers nothing, beside vim's there. A benchmark, not a test: it judges
# nothing, the figures are for reading against the targets beside them.
set -euo pipefail

BUILD=${1:-build}
PROGRAM="$BUILD/ksm"
BENCH="$BUILD/ksm_bench"
MEASURED=10

work=$(mktemp -d /tmp/ksm-bench.XXXXXX)
socket="ksm-bench-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tm kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp -p "$PROGRAM" "$work/ksm"
cp -p "$PROGRAM" "$work/wide"
printf 'pcm.!default { type null }\n' >"$work/alsa.conf"

# Nanoseconds of processor time of every thread of the process.
cpu_ns() { awk '{ total += $1 } END { print total }' /proc/"$1"/task/*/schedstat; }
now() { date +%s.%N; }
# Times the sound thread of the process has been switched to, or "none".
sound_wakeups() {
    local task
    for task in /proc/"$1"/task/*; do
        [ "$(cat "$task/comm" 2>/dev/null)" = "ksm sound" ] || continue
        awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n }' "$task/status"
        return
    done
    echo none
}
wait_for_text() {
    local deadline=$((SECONDS + 20))
    until tm capture-pane -p -t "$1" | grep -qF -- "$2"; do
        [ $SECONDS -lt $deadline ] || { echo "bench: timed out waiting for \"$2\"" >&2; exit 1; }
        sleep 0.05
    done
}

# The program waits for Enter so that its output is recorded from its first byte.
tm new-session -d -s ksm -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color \
    -e ALSA_CONFIG_PATH="$work/alsa.conf" "read -r _; exec '$work/ksm'"
tm set -g status off
tm set -g escape-time 0
tm resize-window -t ksm -x 80 -y 25
tm pipe-pane -t ksm "exec '$BENCH' record '$work/ksm.rec'"
tm new-session -d -s matrix -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color "exec cmatrix -b"
tm resize-window -t matrix -x 80 -y 25
tm new-session -d -s wide -x 300 -y 90 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color \
    -e ALSA_CONFIG_PATH="$work/alsa.conf" "exec '$work/wide'"
tm resize-window -t wide -x 300 -y 90
tm send-keys -t ksm Enter
for session in ksm wide; do
    wait_for_text "$session" "PLEASE PRESS ANY KEY TO BEGIN PROGRAM"
    tm send-keys -t "$session" Space
    wait_for_text "$session" "MAIN MENU"
done
sleep 1  # the menu's first frames and cmatrix's first screens are not the standing cost

ksm_pid=$(tm display -p -t ksm '#{pane_pid}')
matrix_pid=$(tm display -p -t matrix '#{pane_pid}')
wide_pid=$(tm display -p -t wide '#{pane_pid}')
ksm_before=$(cpu_ns "$ksm_pid")
matrix_before=$(cpu_ns "$matrix_pid")
wide_before=$(cpu_ns "$wide_pid")
sound_before=$(sound_wakeups "$ksm_pid")
from=$(now)
sleep "$MEASURED"
ksm_after=$(cpu_ns "$ksm_pid")
matrix_after=$(cpu_ns "$matrix_pid")
wide_after=$(cpu_ns "$wide_pid")
sound_after=$(sound_wakeups "$ksm_pid")
to=$(now)
tm pipe-pane -t ksm
tm kill-server
sleep 0.2  # the recorder's last chunk

eval "$("$BENCH" output "$work/ksm.rec" 25 80 "$from" "$to" | sed 's/ /=/')"
eval "$("$BENCH" timings "$PROGRAM" | sed 's/ /=/')"
eval "$("$BENCH" save "$PROGRAM" | sed 's/ /=/')"
eval "$("$BENCH" class "$PROGRAM" | sed 's/ /=/')"

# A large class as a file, scored by the program and by a plain Python
# scorer (the csv module and dictionaries) on the same file, the median of 3
# runs each; then a class four times as large, for the program's peak memory.
"$BENCH" class-file 500000 "$work/class.csv"
"$work/ksm" --export-tables "$work/tables.csv"
median_cost() {  # NAME COMMAND...: NAME_seconds (median of 3) and NAME_peak_kb (largest)
    local name=$1 run seconds=() peak=0
    shift
    for run in 1 2 3; do
        eval "$("$BENCH" cost run "$@" | sed 's/ /=/')"
        [ "$run_status" -le 1 ] || { echo "bench: $name ended with $run_status" >&2; exit 1; }
        seconds+=("$run_seconds")
        [ "$run_peak_kb" -gt "$peak" ] && peak=$run_peak_kb
    done
    printf '%s_seconds=%s\n%s_peak_kb=%s\n' "$name" "$(printf '%s\n' "${seconds[@]}" | sort -n | sed -n 2p)" "$name" "$peak"
}
eval "$(median_cost ksm_class "$work/ksm" --score-class "$work/class.csv" --modified-tables off --output "$work/ksm.csv")"
eval "$(median_cost python_class python3 "$(dirname "$0")/class_scorer.py" "$work/tables.csv" "$work/class.csv" \
    "$work/python.csv")"
cmp -s <(cut -d, -f14 "$work/ksm.csv") <(cut -d, -f14 "$work/python.csv") ||
    { echo "bench: the program and the Python scorer disagree on the totals" >&2; exit 1; }
"$BENCH" class-file 2000000 "$work/class.csv"
eval "$("$BENCH" cost ksm_large "$work/ksm" --score-class "$work/class.csv" --modified-tables off \
    --output "$work/ksm.csv" | sed 's/ /=/')"
# The same on one core, beside a CSV tool that only reads and writes the
# file (Miller's cat, on one core too, where it is installed); and the
# same file printed to a file, for its peak memory.
eval "$(median_cost ksm_one_core taskset -c 0 "$work/ksm" --score-class "$work/class.csv" --modified-tables off \
    --output "$work/ksm.csv")"
mlr_seconds="not installed"
if command -v mlr >/dev/null; then
    eval "$(median_cost mlr_cat taskset -c 0 sh -c 'mlr --csv cat "$1" >"$2"' _ "$work/class.csv" "$work/mlr.csv")"
    mlr_seconds="$mlr_cat_seconds s"
    rm -f "$work/mlr.csv"
fi
eval "$("$BENCH" cost ksm_print_to "$work/ksm" --score-class "$work/class.csv" --modified-tables off \
    --output "$work/ksm.csv" --print-to "$work/class.prn" | sed 's/ /=/')"
rm -f "$work/class.prn"
# The class screen on the same 2,000,000 rows at 80 x 25: from the start to
# its first screen of pupils, from Ctrl-End to the last pupil shown, and its
# peak memory; beside VisiData on the same file where it is installed (its
# End, G, pressed again until the last row stands on the screen, since it
# loads as it shows).
grid_session() { # NAME COMMAND...: started in a fresh 80 x 25 window, its start time in grid_started
    local name=$1
    shift
    tm new-session -d -s "$name" -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e TERM=tmux-256color "$(printf '%q ' "$@")"
    grid_started=$(now)
    tm resize-window -t "$name" -x 80 -y 25
}
until_shown() { # SESSION PATTERN [KEY]: seconds until the pattern is on the screen, the key pressed meanwhile
    local deadline=$((SECONDS + 120)) from
    from=$(now)
    until tm capture-pane -p -t "$1" | grep -qE -- "$2"; do
        [ $SECONDS -lt $deadline ] || { echo "bench: timed out waiting for /$2/" >&2; exit 1; }
        [ -z "${3:-}" ] || tm send-keys -t "$1" "$3"
        sleep 0.01
    done
    awk -v f="${4:-$from}" -v t="$(now)" 'BEGIN { printf "%.0f", (t - f) * 1000 }'
}
peak_kb() { awk '/^VmHWM/ { print $2 }' /proc/"$(tm display -p -t "$1" '#{pane_pid}')"/status; }
grid_session classgrid "$work/ksm" "$work/class.csv"
class_first_ms=$(until_shown classgrid '^Pupil 0 ' "" "$grid_started")
tm send-keys -t classgrid C-End
class_end_ms=$(until_shown classgrid '^Pupil 1999999 ')
class_screen_peak_kb=$(peak_kb classgrid)
tm kill-session -t classgrid
vd_first_ms="not installed" vd_end_ms="" vd_peak_mb=""
if command -v vd >/dev/null; then
    grid_session vdgrid vd "$work/class.csv"
    vd_first_ms="$(until_shown vdgrid 'Pupil 0 ' "" "$grid_started") ms"
    tm send-keys -t vdgrid G
    vd_end_ms="$(until_shown vdgrid 'Boy +│ 9 +│ 101 +│ 44 +│ 4-7 +│ 20 +│ 63' G) ms"
    vd_peak_mb="$(($(peak_kb vdgrid) / 1024)) MB"
    tm kill-session -t vdgrid
fi
rm -f "$work/class.csv" "$work/ksm.csv" "$work/python.csv"
class_ratio=$(awk -v k="$ksm_class_seconds" -v p="$python_class_seconds" 'BEGIN { printf "%.2f", k / p }')
eval "$("$BENCH" tone | sed 's/ /=/')"
e2e="$(cd "$(dirname "$0")/../../tests/e2e" && pwd)"
print_end_ksm_median_ms="skipped" print_end_lp_median_ms="skipped" print_end_ratio="skipped"
print_end_ksm_worst_ms="" print_end_lp_worst_ms="" print_end_unprinted_median_ms="skipped"
# shellcheck disable=SC2016  # expanded by the inner shell
eval "$(bash -c 'source "$1/lib.sh" "$2" && source "$1/cups_lib.sh" && cups_start >/dev/null &&
    "$3" printend "$E2E_PROGRAM" "$GOLDEN/class_25.csv" "$CUPS_QUEUE"' _ "$e2e" "$PROGRAM" "$BENCH" 2>/dev/null |
    sed 's/ /=/' || true)"
for run in one_form booklet copies_999; do
    eval "print_run_${run}_ksm_ms=skipped print_run_${run}_lp_ms=skipped print_run_${run}_ratio=skipped"
done
# shellcheck disable=SC2016  # expanded by the inner shell
eval "$(bash -c 'source "$1/lib.sh" "$2" && source "$1/cups_lib.sh" && cups_start >/dev/null &&
    "$3" printruns "$E2E_PROGRAM" "$CUPS_QUEUE" "$CUPS_DIR/out"' _ "$e2e" "$PROGRAM" "$BENCH" 2>/dev/null |
    sed 's/ /=/' || true)"
if [ "$sound_before" = none ] || [ "$sound_after" = none ]; then
    sound_woke="no thread"
else
    sound_woke=$((sound_after - sound_before))
fi

read -r ksm_share matrix_share share_ratio bytes_ratio wide_share wide_ratio < <(awk -v k0="$ksm_before" \
    -v k1="$ksm_after" -v m0="$matrix_before" -v m1="$matrix_after" -v w0="$wide_before" -v w1="$wide_after" \
    -v f="$from" -v t="$to" -v b="$bytes_per_second" -v c="$bound_per_second" 'BEGIN {
        s = (t - f) * 1e9; k = (k1 - k0) / s * 100; m = (m1 - m0) / s * 100; w = (w1 - w0) / s * 100
        printf "%.2f %.2f %.2f %.2f %.2f %.2f\n", k, m, (m > 0 ? k / m : 0), (c > 0 ? b / c : 0), w, (k > 0 ? w / k : 0) }')

cpu=$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1)
echo
echo "ksm benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), ${cpu:-unknown processor} ($(nproc) cores), $(uname -sr)"
echo "main menu with glittering, ${MEASURED} s in tmux $(tmux -V | cut -d' ' -f2) at 80 x 25, beside cmatrix -b"
echo
printf '| %-44s | %12s | %-18s |\n' "figure" "measured" "target"
printf '|%s|%s|%s|\n' "----------------------------------------------" "--------------" "--------------------"
row() { printf '| %-44s | %12s | %-18s |\n' "$1" "$2" "$3"; }
row "program, share of one core" "$ksm_share %" "under 1 %"
row "cmatrix -b, share of one core" "$matrix_share %" ""
row "program / cmatrix" "$share_ratio" "at most 0.67"
row "the same in 300 x 90, share of one core" "$wide_share %" ""
row "300 x 90 / 80 x 25" "$wide_ratio" "at most 1.3"
row "bytes a second to the terminal" "$bytes_per_second" ""
row "changed-cell bound, bytes a second" "$bound_per_second" ""
row "bytes / bound" "$bytes_ratio" "at most 1.10"
row "sound thread wakeups in the ${MEASURED} s" "$sound_woke" "none"
row "start to title screen, median of 10" "$start_to_title_median_ms ms" "under 30 ms"
row "start to title screen, worst of 10" "$start_to_title_worst_ms ms" ""
row "vim -u NONE to its screen, median of 10" "$vim_start_median_ms ms" ""
row "start to title / vim -u NONE" "$start_against_vim" "at most 1.3"
row "start to title, terminal answering nothing" "$start_to_title_silent_median_ms ms" "under 30 ms"
row "vim -u NONE there, median of 10" "$vim_start_silent_median_ms ms" ""
row "the same start / vim -u NONE" "$start_silent_against_vim" "at most 1.3"
row "start to key prompt (0.49 s hold included)" "$start_to_ready_ms ms" ""
row "Esc to redrawn main menu, median of 10" "$esc_to_menu_median_ms ms" "under 30 ms"
row "Esc to redrawn main menu, worst of 10" "$esc_to_menu_worst_ms ms" ""
row "Esc, progressive keyboard terminal, median" "$esc_to_menu_progressive_median_ms ms" "under 5 ms"
row "Esc, progressive keyboard terminal, worst" "$esc_to_menu_progressive_worst_ms ms" ""
row "Enter to Compute Scores drawn, median of 10" "$enter_to_scores_median_ms ms" ""
row "table save, median of 20" "$table_save_median_ms ms" ""
row "table save, worst of 20" "$table_save_worst_ms ms" ""
row "class of 10,000 scored, rows a second" "$class_rows_per_second" ""
row "500,000-row file, ksm --score-class" "$ksm_class_seconds s" ""
row "500,000-row file, Python csv and dicts" "$python_class_seconds s" ""
row "ksm / Python" "$class_ratio" "at most 0.25"
row "500,000-row file, ksm peak memory" "$((ksm_class_peak_kb / 1024)) MB" ""
row "2,000,000-row file, ksm time" "$ksm_large_seconds s" ""
row "2,000,000-row file, ksm peak memory" "$((ksm_large_peak_kb / 1024)) MB" "at most 64 MB"
row "2,000,000-row file, ksm on one core" "$ksm_one_core_seconds s" "at most 0.5 s"
row "2,000,000-row file, mlr cat on one core" "$mlr_seconds" ""
row "2,000,000 rows --print-to, peak memory" "$((ksm_print_to_peak_kb / 1024)) MB" "at most 64 MB"
row "class screen, 2,000,000 rows: first screen" "$class_first_ms ms" ""
row "class screen: Ctrl-End to the last pupil" "$class_end_ms ms" ""
row "class screen: peak memory" "$((class_screen_peak_kb / 1024)) MB" ""
row "VisiData, the same file: first screen" "$vd_first_ms" ""
row "VisiData: G to the last row" "$vd_end_ms" ""
row "VisiData: peak memory" "$vd_peak_mb" ""
row "tone to the device, fresh, median of 10" "$tone_first_median_ms ms" "at most 20 ms"
row "tone to the device, fresh, worst of 10" "$tone_first_worst_ms ms" "at most 20 ms"
row "tone after the quiet, median of 10" "$tone_again_median_ms ms" "at most 20 ms"
row "tone after the quiet, worst of 10" "$tone_again_worst_ms ms" "at most 20 ms"
row "class of 25 printed to its end, median of 10" "$print_end_ksm_median_ms ms" ""
row "class of 25 printed to its end, worst of 10" "$print_end_ksm_worst_ms ms" ""
row "the same class not printed, median of 10" "$print_end_unprinted_median_ms ms" ""
row "lp of its bytes and a wait, median of 10" "$print_end_lp_median_ms ms" ""
row "lp of its bytes and a wait, worst of 10" "$print_end_lp_worst_ms ms" ""
row "printed class / lp and a wait" "$print_end_ratio" "at most 4"
for run in one_form booklet copies_999; do
    case $run in
        one_form) what="print run of 1 sheet" ;;
        booklet) what="print run of the booklet" ;;
        copies_999) what="print run of 999 sheets" ;;
    esac
    ksm_ms="print_run_${run}_ksm_ms" lp_ms="print_run_${run}_lp_ms" ratio="print_run_${run}_ratio"
    row "$what, median of 5" "${!ksm_ms} ms" ""
    row "lp of its bytes and a wait, median of 5" "${!lp_ms} ms" ""
    row "$what / lp and a wait" "${!ratio}" "at most 1.5"
done
