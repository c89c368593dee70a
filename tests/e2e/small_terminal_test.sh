# A window smaller than 80 x 25 shows a short message instead of the screen
# until it is made large enough; the program meanwhile goes on as it was.
source "$(dirname "$0")/lib.sh"

start_program
to_main_menu
tm resize-window -t e2e -x 70 -y 20
wait_for "80 columns"
wait_gone "MAIN MENU"
tm resize-window -t e2e -x 80 -y 25
wait_for "MAIN MENU"
wait_for "Quit Program"
quit_program
echo "small terminal: ok"
