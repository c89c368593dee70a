// The settings menu: each item shows its setting and flips it at once.
#include "printer_setup.h"
#include "program_flow.h"

namespace {

// The program stores -1 for on; any non-zero word reads as on.
int16_t flipped(int16_t word) { return isOn(word) ? 0 : -1; }

// The order of the items must match the case numbers in runSettingsMenu, with Main Menu as the
// fifth. "Glittering ON " has a trailing space to be as long as the OFF text.
std::vector<std::string> settingsItems(const Settings& s) {
    return {isOn(s.glittering) ? "Glittering ON " : "Glittering OFF",
            isOn(s.modifiedTables) ? "USING Modified Tables" : "NOT USING Modified Tables",
            isOn(s.linePrinter) ? "Printer: Line Printer" : "Printer: Lazer",
            isOn(s.awardMusic) ? "Award Music: Played" : "Award Music: Not Played", "Main Menu"};
}

}  // namespace

void runSettingsMenu(Program& p) {
    Toolkit& tk = p.tools;
    Settings& s = p.settings;
    // Starts on Main Menu; afterwards the menu reopens on the item last chosen.
    int selection = 5;
    for (;;) {
        tk.menuTitle = "SETTINGS MENU";
        MenuResult choice = runMenu(tk, settingsItems(s), 7, 5, selection, ":1:");
        selection = choice.selection;
        // Esc leaves from whichever item is selected. Changes already made stay in p.settings, and
        // runShutdown writes them back.
        if (choice.exitKey == Scan::Esc || selection == 5) {
            blankScreen(tk);
            showEmblemPanel(tk, 2, 41, isOn(s.glittering));
            return;
        }
        switch (selection) {
            case 1:
                // Unlike the other settings, this one has effects already running, so they are
                // stopped or started along with the flag.
                if (isOn(s.glittering)) {
                    stopAllEffects(tk);
                    s.glittering = 0;
                } else {
                    s.glittering = -1;
                    startGlitter(tk, GlitterId::A, 1, 1, 25, 39, Colour::Black, p.glitterStep, 1);
                    startGlitter(tk, GlitterId::B, 1, 40, 25, 80, Colour::Black, p.glitterStep, 1);
                }
                // Drawn again because the panel depends on the flag just changed.
                showEmblemPanel(tk, 2, 41, isOn(s.glittering));
                break;
            case 2:
                s.modifiedTables = flipped(s.modifiedTables);
                break;
            case 3:
                s.linePrinter = flipped(s.linePrinter);
                // The setup is derived from the printer type, so it must be rebuilt here or later
                // printing would use the previous type's setup.
                p.printerSetup = buildPrinterSetup(s.linePrinter);
                break;
            case 4:
                s.awardMusic = flipped(s.awardMusic);
                break;
        }
    }
}
