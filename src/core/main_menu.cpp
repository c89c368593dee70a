// The main menu: the program's main loop beside the emblem panel.
#include "compute_scores.h"
#include "ksmtbl.h"
#include "print_menus.h"
#include "program_flow.h"

// Runs the top-level menu in a loop until the quit item is chosen, carrying the highlighted item
// from pass to pass in selection. Each pass draws the screen afresh, waits in runMenu, then hands
// control to the chosen screen, and its return starts the next pass. The highlight begins on the
// first item at every call.
void runMainMenu(Program& p) {
    Toolkit& tk = p.tools;
    int selection = 1;
    for (;;) {
        const std::vector<std::string> items = {"Compute Scores", "About the ORV Program", "Exercise Descriptions",
                                                "Printing Menu",  "Edit Score Table",      "Program Settings",
                                                "Quit Program"};
        tk.menuTitle = "MAIN MENU";
        // Read again on each pass, so a change made in the settings menu shows once control
        // returns here.
        bool glittering = isOn(p.settings.glittering);
        if (glittering) {
            startGlitter(tk, GlitterId::A, 1, 1, 25, 39, Colour::Black, p.glitterStep, 1);
            startGlitter(tk, GlitterId::B, 1, 40, 25, 80, Colour::Black, p.glitterStep, 1);
        }
        showEmblemPanel(tk, 2, 41, glittering);
        MenuResult choice = runMenu(tk, items, 7, 10, selection, ":1:");
        // Tested before the switch, so Esc runs no item; it takes a further choice of item 7 to
        // quit.
        if (choice.exitKey == Scan::Esc) {
            selection = 7;  // Esc only moves the highlight to the quit item
            continue;
        }
        selection = choice.selection;
        switch (selection) {
            case 1:
                runComputeScores(p);
                blankScreen(tk);
                break;
            case 2:
                showAboutPages(tk);
                break;
            case 3:
                showExercisePages(tk);
                break;
            case 4:
                runPrintMenu(p);
                break;
            case 5:
                runTableMaintenance(p);
                break;
            case 6:
                runSettingsMenu(p);
                break;
            case 7:
                stopAllEffects(tk);
                return;
        }
    }
}
