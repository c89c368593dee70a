// The main menu: the program's main loop beside the emblem panel.
#include <iterator>

#include "compute_scores.h"
#include "ksmtbl.h"
#include "menu_texts.h"
#include "print_menus.h"
#include "program_flow.h"

namespace {

struct MainMenuEntry {
    std::string_view text;
    void (*run)(Program&);  // returns to the menu; null for the item that ends it
};

// One screen each, in the menu's order; the quit item last. The texts are
// in assets/menus/menu_texts.txt.
const MainMenuEntry kMainMenu[] = {
    {menu_text::computeScores,
     [](Program& p) {
         runComputeScores(p);
         blankScreen(p.tools);
     }},
    {menu_text::aboutPages, [](Program& p) { showAboutPages(p.tools); }},
    {menu_text::exercisePages, [](Program& p) { showExercisePages(p.tools); }},
    {menu_text::printingMenu, runPrintMenu},
    {menu_text::editScoreTable, runTableMaintenance},
    {menu_text::programSettings, runSettingsMenu},
    {menu_text::quitProgram, nullptr},
};
constexpr int kQuit = std::size(kMainMenu);

constexpr int kMenuGlitterStep = 10;

}  // namespace

void startMenuGlitter(Toolkit& tk) {
    startGlitter(tk, GlitterId::A, 1, 1, 25, 39, Colour::Black, kMenuGlitterStep, 1);
    startGlitter(tk, GlitterId::B, 1, 40, 25, 80, Colour::Black, kMenuGlitterStep, 1);
}

void runMainMenu(Program& p) {
    Toolkit& tk = p.tools;
    int selection = 1;
    for (;;) {
        bool glittering = p.settings.glittering.on();
        if (glittering) startMenuGlitter(tk);
        showEmblemPanel(tk, 2, 41, glittering);
        MenuResult choice =
            runMenu(tk, {.title = "MAIN MENU", .row = 7, .column = 10}, entryTexts(kMainMenu), selection);
        if (choice.exitKey == Scan::Esc) {
            selection = kQuit;  // Esc only moves the highlight to the quit item
            continue;
        }
        selection = choice.selection;
        const MainMenuEntry& entry = kMainMenu[selection - 1];
        if (!entry.run) {
            stopAllEffects(tk);
            return;
        }
        entry.run(p);
    }
}
