// The settings menu: each item shows its setting and flips it at once.
#include <iterator>

#include "program_flow.h"

namespace {

void flip(Setting& setting) { setting.set(!setting.on()); }

void flipGlittering(Program& p) {
    Toolkit& tk = p.tools;
    Settings& s = p.settings;
    if (s.glittering.on()) {
        stopAllEffects(tk);
        s.glittering.set(false);
    } else {
        s.glittering.set(true);
        startMenuGlitter(tk);
    }
    showEmblemPanel(tk, 2, 41, s.glittering.on());
}

struct SettingsEntry {
    std::string_view textOn, textOff;
    Setting Settings::*setting;  // the one the texts show; null for "Main Menu"
    void (*choose)(Program&);    // null for "Main Menu", which leaves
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
        items.emplace_back(!entry.setting || (s.*entry.setting).on() ? entry.textOn : entry.textOff);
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
            showEmblemPanel(tk, 2, 41, p.settings.glittering.on());
            return;
        }
        entry.choose(p);
    }
}
