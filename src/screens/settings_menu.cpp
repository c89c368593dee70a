// The settings menu: each item shows its setting and flips it at once.
#include <iterator>

#include "program_flow.h"

namespace {

// The program stores -1 for on; any non-zero word reads as on.
void flip(int16_t& word) { word = isOn(word) ? 0 : -1; }

void flipGlittering(Program& p) {
    Toolkit& tk = p.tools;
    Settings& s = p.settings;
    if (isOn(s.glittering)) {
        stopAllEffects(tk);
        s.glittering = 0;
    } else {
        s.glittering = -1;
        startMenuGlitter(tk);
    }
    showEmblemPanel(tk, 2, 41, isOn(s.glittering));
}

struct SettingsEntry {
    std::string_view textOn, textOff;
    int16_t Settings::*word;   // the setting the texts show; null for "Main Menu"
    void (*choose)(Program&);  // null for "Main Menu", which leaves
};

// In the menu's order, which is not the settings' order of storage.
const SettingsEntry kSettingsMenu[] = {
    {"Glittering ON ", "Glittering OFF", &Settings::glittering, flipGlittering},
    {"USING Modified Tables", "NOT USING Modified Tables", &Settings::modifiedTables,
     [](Program& p) { flip(p.settings.modifiedTables); }},
    {"Printer: Line Printer", "Printer: Lazer", &Settings::linePrinter,
     [](Program& p) { flip(p.settings.linePrinter); }},
    {"Award Music: Played", "Award Music: Not Played", &Settings::awardMusic,
     [](Program& p) { flip(p.settings.awardMusic); }},
    {"Main Menu", "Main Menu", nullptr, nullptr},
};
constexpr int kMainMenu = std::size(kSettingsMenu);

std::vector<std::string> settingsItems(const Settings& s) {
    std::vector<std::string> items;
    for (const SettingsEntry& entry : kSettingsMenu)
        items.emplace_back(!entry.word || isOn(s.*entry.word) ? entry.textOn : entry.textOff);
    return items;
}

}  // namespace

void runSettingsMenu(Program& p) {
    Toolkit& tk = p.tools;
    int selection = kMainMenu;
    for (;;) {
        MenuResult choice =
            runMenu(tk, {.title = "SETTINGS MENU", .row = 7, .column = 5}, settingsItems(p.settings), selection);
        selection = choice.selection;
        const SettingsEntry& entry = kSettingsMenu[selection - 1];
        if (choice.exitKey == Scan::Esc || !entry.choose) {
            blankScreen(tk);
            showEmblemPanel(tk, 2, 41, isOn(p.settings.glittering));
            return;
        }
        entry.choose(p);
    }
}
