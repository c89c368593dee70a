# The settings menu on the real program file: the printer type switched from
# the delivered 03 59 to "Printer: Lazer", written at quit, found again at the
# next start.
source "$(dirname "$0")/lib.sh"

[ "$(settings_words)" = "ff ff ff ff 03 59 ff ff" ] || fail "delivered settings are $(settings_words)"

start_program
to_main_menu
for name in computeScores aboutPages exercisePages printingMenu editScoreTable programSettings quitProgram; do
    item=$(menu_text $name)
    screen | grep -qF "$item" || fail "main menu lacks $item"
done
open_settings_menu
screen | grep -qF "Printer: Line Printer" || fail "03 59 should read as the line printer"
choose_laser_printer
close_settings_menu
quit_program
[ "$(settings_words)" = "ff ff ff ff 00 00 ff ff" ] || fail "stored settings are $(settings_words)"

expect_laser_printer_kept
echo "settings: ok"
