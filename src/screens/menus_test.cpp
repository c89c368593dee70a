// The main menu and the settings menu on the headless console: what Esc
// does, the four flips with their texts and stored words, the printer's
// set-up in effect at once, glittering switched on the spot, and their screens.
#include <gtest/gtest.h>

#include "capture_printer.h"
#include "golden.h"
#include "headless_console.h"
#include "menu_texts.h"
#include "printer_channel.h"
#include "printer_setup.h"
#include "program_flow.h"
#include "screen_text.h"

namespace {

struct MainMenus : ::testing::Test {
    HeadlessConsole h;
    Program program{h.console};

    void SetUp() override {
        program.settings = settingsOf({-1, 0, 0x5903, -1});
        blankScreen(program.tools);
    }
    std::string text(int r, int c, int n) { return screenText(h.console, r, c, n); }
    uint8_t attr(int r, int c) { return h.console.cellAt(r, c).attr; }
    void key(uint8_t scan) { h.backend.type(scan == Scan::Esc ? 27 : scan == Scan::Enter ? 13 : 0, scan); }
    // Runs the settings menu from the main menu's screen until the script ends.
    void runSettings() { EXPECT_THROW(runSettingsMenu(program), ScriptExhausted); }
    // The set-up string the next print run begins with.
    std::string nextSetup() {
        CapturePrinter printer;
        program.printer = &printer;
        PrinterChannel(program).sendSetup();
        program.printer = nullptr;
        return printer.bytes();
    }
};

constexpr uint8_t kHighlight = 0x1E;  // yellow on blue

}  // namespace

TEST_F(MainMenus, EscInTheMainMenuOnlyMovesTheHighlightToQuit) {
    key(Scan::Esc);
    EXPECT_THROW(runMainMenu(program), ScriptExhausted);
    EXPECT_EQ(text(13, 10, menu_text::quitProgram.size()), menu_text::quitProgram);
    EXPECT_EQ(attr(13, 10), kHighlight);
    EXPECT_EQ(attr(7, 10), 78);  // "Compute Scores" no longer highlighted
}

// The two menus' screens against their golden dumps: the main menu with and
// without its glitter fields (which run only with the setting on) and after
// Esc, the settings menu as it opens and with every setting flipped off.
TEST(MenuScreens, EachAsItsGoldenShowsIt) {
    struct Shot {
        const char* golden;
        bool glittering;
        std::vector<uint8_t> scans;
        void (*run)(Program&);
    };
    const std::vector<uint8_t> flipAllOff = {Scan::Up,    Scan::Up,   Scan::Up,    Scan::Up,   Scan::Down,
                                             Scan::Enter, Scan::Down, Scan::Enter, Scan::Down, Scan::Enter};
    const Shot shots[] = {
        {"main_menu.txt", false, {}, runMainMenu},
        {"main_menu_glittering.txt", true, {}, runMainMenu},
        {"main_menu_quit_highlighted.txt", false, {Scan::Esc}, runMainMenu},
        {"settings_menu.txt", false, {}, runSettingsMenu},
        {"settings_menu_all_off.txt", false, flipAllOff, runSettingsMenu},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.golden);
        HeadlessConsole h;
        Program program{h.console};
        program.settings = settingsOf({-1, static_cast<int16_t>(shot.glittering ? -1 : 0), 0x5903, -1});
        blankScreen(program.tools);
        if (shot.glittering) h.backend.idleLimit = 40 / kTicksPerSecond;  // about 40 ticks of glitter
        for (uint8_t scan : shot.scans) h.backend.type(scan == Scan::Esc ? 27 : scan == Scan::Enter ? 13 : 0, scan);
        EXPECT_THROW(shot.run(program), ScriptExhausted);
        EXPECT_EQ(program.tools.glitterA.active, shot.glittering);
        EXPECT_EQ(program.tools.glitterB.active, shot.glittering);
        EXPECT_TRUE(matchesGolden(h.console, shot.golden));
    }
}

TEST_F(MainMenus, QuitProgramEndsTheMainMenuWithTheEffectsStopped) {
    program.settings.glittering.set(true);
    key(Scan::Up);  // item 1 wraps round to "Quit Program"
    key(Scan::Enter);
    runMainMenu(program);
    EXPECT_FALSE(program.tools.glitterA.active);
    EXPECT_FALSE(program.tools.glitterB.active);
}

// The mouse in the main menu (items on rows 7 to 13 from column 9), with
// the glitter running round it: clicks on the glitter, the emblem panel and
// the box's frame change nothing; a click on "Program Settings" opens the
// settings menu, where one on "Main Menu" goes back; one on "Quit Program"
// ends the main menu.
TEST_F(MainMenus, AClickChoosesAMainMenuItemAndAStrayClickChangesNothing) {
    program.settings.glittering.set(true);
    for (auto [row, column] : {std::pair{2, 3}, {10, 60}, {16, 20}, {10, 8}, {5, 20}}) h.backend.click(row, column);
    h.backend.pauseTicks(3);
    h.backend.click(12, 12);  // Program Settings
    h.backend.pauseTicks(3);
    EXPECT_THROW(runMainMenu(program), ScriptExhausted);
    EXPECT_EQ(text(5, 9, 13), "SETTINGS MENU");

    h.backend.click(11, 12);  // its Main Menu item, then Quit Program
    h.backend.pauseTicks(3);
    h.backend.click(13, 30);
    runSettingsMenu(program);
    runMainMenu(program);
    EXPECT_FALSE(program.tools.glitterA.active);
    EXPECT_EQ(program.settings.glittering.word(), -1);
}

TEST_F(MainMenus, TheSettingsMenuOpensOnMainMenuWithTheSettingsTexts) {
    runSettings();
    EXPECT_EQ(text(5, 9, 13), "SETTINGS MENU");  // centred over the 21-column items
    EXPECT_EQ(text(7, 5, 14), "Glittering OFF");
    EXPECT_EQ(text(8, 5, 21), "USING Modified Tables");
    EXPECT_EQ(text(9, 5, 21), "Printer: Line Printer");  // 03 59 counts as on
    EXPECT_EQ(text(10, 5, 19), "Award Music: Played");
    EXPECT_EQ(attr(11, 5), kHighlight);  // "Main Menu"
}

TEST_F(MainMenus, EachItemFlipsItsSettingAndStoresMinusOneForOn) {
    for (int i = 0; i < 4; ++i) key(Scan::Up);  // "Glittering OFF"
    key(Scan::Down);                            // "USING Modified Tables"
    key(Scan::Enter);
    key(Scan::Down);  // "Printer: Line Printer"
    key(Scan::Enter);
    key(Scan::Down);  // "Award Music: Played"
    key(Scan::Enter);
    runSettings();
    EXPECT_EQ(program.settings.modifiedTables.word(), 0);
    EXPECT_EQ(program.settings.linePrinter.word(), 0);
    EXPECT_EQ(program.settings.awardMusic.word(), 0);
    EXPECT_EQ(nextSetup(), buildPrinterSetup(false));  // in effect at once
    EXPECT_EQ(text(8, 5, 25), "NOT USING Modified Tables");
    EXPECT_EQ(text(9, 5, 21), "Printer: Lazer       ");
    EXPECT_EQ(text(10, 5, 23), "Award Music: Not Played");
    EXPECT_EQ(attr(10, 5), kHighlight);  // the item just chosen
}

TEST_F(MainMenus, ChoosingThePrinterTwiceStoresMinusOne) {
    key(Scan::Up);
    key(Scan::Up);
    key(Scan::Enter);
    key(Scan::Enter);
    runSettings();
    EXPECT_EQ(program.settings.linePrinter.word(), -1);  // 03 59 comes back as FF FF
    EXPECT_EQ(nextSetup(), buildPrinterSetup(true));
    EXPECT_EQ(text(9, 5, 21), "Printer: Line Printer");
}

TEST_F(MainMenus, EscOnTheFirstShowingLeavesAndChangesNothing) {
    key(Scan::Esc);
    runSettingsMenu(program);
    EXPECT_EQ(program.settings.linePrinter.word(), 0x5903);
    EXPECT_EQ(program.settings.modifiedTables.word(), -1);
    EXPECT_EQ(text(7, 5, 14), "              ");  // the menu box is gone
}

TEST_F(MainMenus, GlitteringStartsAndStopsOnTheSpot) {
    for (int i = 0; i < 4; ++i) key(Scan::Up);
    key(Scan::Enter);  // on
    runSettings();
    EXPECT_EQ(program.settings.glittering.word(), -1);
    EXPECT_TRUE(program.tools.glitterA.active);
    EXPECT_TRUE(program.tools.glitterB.active);
    EXPECT_EQ(text(7, 5, 14), "Glittering ON ");

    for (int i = 0; i < 4; ++i) key(Scan::Up);
    key(Scan::Enter);  // off again
    runSettings();
    EXPECT_EQ(program.settings.glittering.word(), 0);
    EXPECT_FALSE(program.tools.glitterA.active);
    EXPECT_FALSE(program.tools.glitterB.active);
    EXPECT_EQ(text(7, 5, 14), "Glittering OFF");
}
