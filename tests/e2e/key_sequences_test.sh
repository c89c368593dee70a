# Keys whose sequences the terminal type does not describe, at the gender
# step of Compute Scores, where an Esc would leave for the main menu: each
# row is a terminal type and the keys sent, none of which may act as Esc.
source "$(dirname "$0")/lib.sh"
real="$E2E_PROGRAM"
E2E_PROGRAM="$E2E_WORK/typed"

# Sends one key's bytes as they stand.
raw() { tm send-keys -t e2e -l "$1"; }

for term in xterm-256color screen linux; do
    printf '#!/bin/bash\nTERM=%s exec "%s"\n' "$term" "$real" >"$E2E_PROGRAM"
    chmod +x "$E2E_PROGRAM"
    restart_program
    to_main_menu
    keys Enter
    wait_for "<ESC> When Done"
    raw $'\e[1~'; raw $'\e[4~'    # Home and End as tmux sends them
    raw $'\eOH'; raw $'\eOF'      # ... and as xterm does
    raw $'\ex'; raw $'\eq'        # Alt with a letter
    raw $'\e[1;5A'; raw $'\eOa'   # Ctrl+Up, xterm's and rxvt's
    raw $'\e[[A'; raw $'\e[24;3~' # the Linux console's F1, Alt+F12
    raw $'\e[200~'; raw $'\e[<0;3;4M'  # a paste mark, a mouse report
    raw $'\e['; sleep 0.04; raw 'A'    # an arrow whose bytes arrive apart
    keys 1 Enter
    wait_for "GIRL"
    screen | grep -qF "MAIN MENU" && fail "TERM=$term: a key acted as Esc"
    keys Escape
    wait_for "MAIN MENU"
    quit_program
done
echo "key sequences: ok"
