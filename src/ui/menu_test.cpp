// The menu selector: box geometry, the bar's moves and wrap, exit keys, the
// clamped first selection, and golden screens of an open menu with and
// without the glitter fields around it.
#include <gtest/gtest.h>

#include "golden.h"
#include "headless_console.h"
#include "ksmtools.h"
#include "menu_texts.h"
#include "screen_text.h"

namespace {

// The main menu's items, the longest 21 columns.
const std::vector<std::string> kMainItems = {
    std::string(menu_text::computeScores),  std::string(menu_text::aboutPages),
    std::string(menu_text::exercisePages),  std::string(menu_text::printingMenu),
    std::string(menu_text::editScoreTable), std::string(menu_text::programSettings),
    std::string(menu_text::quitProgram)};

// An item as its row shows it: a space each side, padded to the box's width.
std::string itemRow(std::string_view item) {
    std::string row = " " + std::string(item);
    return row + std::string(23 - row.size(), ' ');
}
constexpr ScreenCell kPattern{'x', 0x2F};
constexpr uint8_t kBar = 0x1E;  // yellow on blue
constexpr uint8_t kYellowOnRed = 78;
constexpr MenuStyle kMainMenuStyle{.title = "MAIN MENU", .row = 7, .column = 10};

struct MenuTest : ::testing::Test {
    HeadlessConsole h;
    Toolkit tk{h.console};
    CellArray snapshot{};
    TickHandle snapshotter;
    // Copies the screen at the start of tick `tick`, while the menu waits.
    void snapshotAtTick(long tick) {
        snapshotter = h.console.addTickHandler([this, tick] {
            if (h.console.tickCount() == tick) snapshot = h.console.cells();
        });
    }
    MenuResult runMain(int selection, MenuStyle style = kMainMenuStyle) {
        return runMenu(tk, style, kMainItems, selection);
    }
    std::string row(int r, int first, int last) const { return screenText(snapshot, r, first, last - first + 1); }
    uint8_t attr(int r, int c) const { return snapshot[(r - 1) * 80 + c - 1].attr; }
};

TEST_F(MenuTest, MainMenuBoxGeometry) {
    h.console.cells().fill(kPattern);
    snapshotAtTick(4);
    h.backend.pauseTicks(6);
    h.backend.typeText("\r");
    const MenuResult result = runMain(1);

    // Saved and cleared: rows 4-16, columns 7-33, a black column each side.
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const bool inside = r >= 4 && r <= 16 && c >= 7 && c <= 33;
            ASSERT_EQ(snapshot[(r - 1) * 80 + c - 1] == kPattern, !inside) << r << "," << c;
        }
    }
    for (int r = 4; r <= 16; ++r) {
        EXPECT_EQ(snapshot[(r - 1) * 80 + 6], (ScreenCell{' ', 7})) << r;
        EXPECT_EQ(snapshot[(r - 1) * 80 + 32], (ScreenCell{' ', 7})) << r;
        EXPECT_EQ(row(r, 8, 8), std::string(cp("█"))) << r;
        EXPECT_EQ(row(r, 32, 32), std::string(cp("█"))) << r;
    }
    std::string rule;
    for (int i = 0; i < 23; ++i) rule += cp("─");
    EXPECT_EQ(row(5, 9, 31), "       MAIN MENU       ");  // column 10 + (21 - 9) / 2
    EXPECT_EQ(row(6, 9, 31), rule);
    EXPECT_EQ(row(7, 9, 31), itemRow(menu_text::computeScores));
    EXPECT_EQ(attr(7, 9), kBar);
    EXPECT_EQ(attr(7, 31), kBar);
    EXPECT_EQ(row(8, 9, 31), itemRow(menu_text::aboutPages));
    EXPECT_EQ(attr(8, 10), kYellowOnRed);
    EXPECT_EQ(row(14, 9, 31), rule);
    // Help line: two steps so far (ticks 1 and 3), 21 columns from column 10.
    EXPECT_EQ(row(15, 9, 31), " ighlight a menu selec ");
    for (int c = 10; c <= 30; ++c) EXPECT_EQ(attr(15, c), tk.menuHelpAttribute);

    // Afterwards the box has gone and the help line has stopped.
    EXPECT_EQ(result.selection, 1);
    EXPECT_EQ(result.exitKey, 0);
    for (const ScreenCell& cell : h.console.cells()) ASSERT_EQ(cell, kPattern);
    EXPECT_FALSE(tk.helpLine.active);
    EXPECT_EQ(tk.windows.used, 0u);
    EXPECT_EQ(h.console.foreground(), Colour::Yellow);
    EXPECT_EQ(h.console.background(), Colour::Red);
    const Rect p = tk.glitterA.protectedRect;
    EXPECT_EQ((std::array{p.top, p.left, p.bottom, p.right}), (std::array{4, 7, 16, 33}));
}

TEST_F(MenuTest, TheEditorFrameLeavesFieldAProtectionAlone) {
    h.backend.typeText("\r");
    runMain(1, {.title = "MAIN MENU", .row = 7, .column = 10, .protectFromFieldA = false});
    EXPECT_LT(tk.glitterA.protectedRect.bottom, tk.glitterA.protectedRect.top);
}

struct KeyCase {
    const char* name;
    int selection;
    std::vector<Key> keys;
    ExitKeys exitKeys;
    MenuResult expected;
};

// Arrow keys carry character 0, which the exit list check requires. Esc arrives as 27, and runMenu
// sets it to 0 so that it can match the list too.
const Key kUp{0, Scan::Up}, kDown{0, Scan::Down}, kEsc{27, Scan::Esc}, kEnter{13, Scan::Enter};

// Runs the main menu's items on a fresh console with the case's keys typed,
// checks what it chose, then hands the console on for what follows.
template <typename After>
void expectMenuCase(const KeyCase& c, After after) {
    HeadlessConsole fresh;
    Toolkit t{fresh.console};
    for (const Key& k : c.keys) fresh.backend.type(k);
    const MenuResult r = runMenu(t, {.row = 7, .column = 10, .exitKeys = c.exitKeys}, kMainItems, c.selection);
    EXPECT_EQ(r.selection, c.expected.selection) << c.name;
    EXPECT_EQ(r.exitKey, c.expected.exitKey) << c.name;
    EXPECT_TRUE(fresh.backend.scriptDone()) << c.name;
    after(fresh, t);
}

TEST_F(MenuTest, KeysMoveWrapAndEndTheSelector) {
    const KeyCase cases[] = {
        {"up from the first wraps to the last", 1, {kUp, kEnter}, kEscOnly, {7, 0}},
        {"down from the last wraps to the first", 7, {kDown, kEnter}, kEscOnly, {1, 0}},
        {"down twice", 2, {kDown, kDown, kEnter}, kEscOnly, {4, 0}},
        {"esc in the list ends it", 3, {kDown, kEsc}, kEscOnly, {4, 1}},
        {"esc not in the list only redraws", 3, {kEsc, kDown, kEnter}, {Scan::F1}, {4, 0}},
        {"an extended key outside the list only redraws", 3, {Key{0, Scan::F1}, kEnter}, kEscOnly, {3, 0}},
        {"numeric pad 8 is a digit, not Up", 3, {Key{'8', Scan::Up}, kEnter}, kEscOnly, {3, 0}},
        {"a letter only redraws", 3, {Key{'q', 16}, kEnter}, kEscOnly, {3, 0}},
        {"up in the list moves before it ends", 3, {kUp}, {Scan::Esc, Scan::Up}, {2, 72}},
        {"selection 0 counts as 1", 0, {kEnter}, kEscOnly, {1, 0}},
        {"a selection above n counts as n", 12, {kEnter}, kEscOnly, {7, 0}},
    };
    for (const KeyCase& c : cases)
        expectMenuCase(c, [&](HeadlessConsole&, Toolkit& t) { EXPECT_EQ(t.windows.used, 0u) << c.name; });
}

Key press(int row, int column) { return Key{0, 0, Mouse::Press, row, column}; }
Key release(int row, int column) { return Key{0, 0, Mouse::Release, row, column}; }
const Key kWheelUp{0, 0, Mouse::WheelUp, 20, 60}, kWheelDown{0, 0, Mouse::WheelDown, 1, 1};

// The main menu's bars span rows 7 to 13, columns 9 to 31, inside the box
// of rows 4 to 16, columns 7 to 33.
TEST_F(MenuTest, AClickChoosesAnItemTheWheelMovesTheBarAndStrayClicksDoNothing) {
    const KeyCase cases[] = {
        {"a click on an item chooses it", 1, {press(12, 15)}, kEscOnly, {6, 0}},
        {"a click on the bar's left end", 1, {press(13, 9)}, kEscOnly, {7, 0}},
        {"a click on the bar's right end", 1, {press(8, 31)}, kEscOnly, {2, 0}},
        {"a click on the highlighted item", 4, {press(10, 20)}, kEscOnly, {4, 0}},
        {"a release alone does nothing", 1, {release(12, 15), kEnter}, kEscOnly, {1, 0}},
        {"a click on the frame", 3, {press(12, 32), release(12, 32), kEnter}, kEscOnly, {3, 0}},
        {"a click on the black column beside it", 3, {press(12, 33), kEnter}, kEscOnly, {3, 0}},
        {"a click on the title", 3, {press(5, 15), kEnter}, kEscOnly, {3, 0}},
        {"a click on a rule", 3, {press(6, 15), kEnter}, kEscOnly, {3, 0}},
        {"a click on the help line", 3, {press(15, 15), kEnter}, kEscOnly, {3, 0}},
        {"a click outside the box", 3, {press(20, 50), press(1, 1), kEnter}, kEscOnly, {3, 0}},
        {"the wheel down moves the bar down", 1, {kWheelDown, kWheelDown, kEnter}, kEscOnly, {3, 0}},
        {"the wheel up from the first wraps", 1, {kWheelUp, kEnter}, kEscOnly, {7, 0}},
        {"the wheel, then a click", 1, {kWheelDown, press(11, 12)}, kEscOnly, {5, 0}},
    };
    for (const KeyCase& c : cases)
        expectMenuCase(c, [&](HeadlessConsole& fresh, Toolkit&) {
            // Once the menu has gone, its items take no clicks.
            fresh.backend.type(press(12, 15));
            fresh.backend.typeText("x");
            EXPECT_EQ(fresh.console.readKey().ch, 'x') << c.name;
        });
}

// A legend clicked on the screen before (a printing box's "<ESC>=Cancel")
// can wait in the key buffer, queued in a timed wait while its target was
// there, and reach the menu with its own cell: it acts as its key, and the
// cell, on none of the bars, moves nothing.
TEST_F(MenuTest, AClickQueuedForAnotherScreenActsAsItsKeyAlone) {
    const struct {
        const char* name;
        Key legend;
        int row, column;
        MenuResult expected;
    } cases[] = {
        {"Esc below the box", kEsc, 20, 14, {3, Scan::Esc}},
        {"Esc beside a bar", kEsc, 12, 50, {3, Scan::Esc}},
        {"Enter below the box", kEnter, 20, 14, {3, 0}},
    };
    for (const auto& c : cases) {
        HeadlessConsole fresh;
        Toolkit t{fresh.console};
        {
            const ConsoleHandle legend = fresh.console.addClickTarget(Rect{c.row, 1, c.row, 80}, c.legend);
            fresh.backend.click(c.row, c.column);
            fresh.console.waitTicks(1);
        }
        const MenuResult r = runMenu(t, {.row = 7, .column = 10}, kMainItems, 3);
        EXPECT_EQ(r.selection, c.expected.selection) << c.name;
        EXPECT_EQ(r.exitKey, c.expected.exitKey) << c.name;
    }
}

TEST_F(MenuTest, OnlyTheSelectedItemCarriesTheBar) {
    snapshotAtTick(3);
    // The selection runs 1, 2, 3, 2, 1 and then 0, which wraps to 7, so the bar has visited rows 7
    // to 9 before it lands on row 13.
    for (const Key& k : {kDown, kDown, kUp, kUp, kUp}) h.backend.type(k);
    h.backend.pauseTicks(5);
    h.backend.typeText("\r");
    EXPECT_EQ(runMain(1).selection, 7);
    for (int r = 7; r <= 13; ++r) {
        const uint8_t expected = r == 13 ? kBar : kYellowOnRed;
        // All 23 columns of each row are checked, because redrawing a left item must also turn its
        // padding back to yellow on red.
        for (int c = 9; c <= 31; ++c) ASSERT_EQ(attr(r, c), expected) << r << "," << c;
    }
}

// Golden screens: the text grid and the attribute grid of the open menu,
// alone and with the glitter fields running round it.
struct MenuBoxGolden : MenuTest, ::testing::WithParamInterface<bool> {};

TEST_P(MenuBoxGolden, AsTheDumpShowsIt) {
    const bool glitter = GetParam();
    blankScreen(tk);
    if (glitter) {
        protectFromGlitter(tk, GlitterId::B, 2, 41, 22, 74);  // where the emblem panel goes
        startGlitter(tk, GlitterId::A, 1, 1, 25, 39, 0, 10, 1);
        startGlitter(tk, GlitterId::B, 1, 40, 25, 80, 0, 10, 1);
    }
    snapshotAtTick(9);
    h.backend.type(kDown);
    h.backend.pauseTicks(12);
    h.backend.typeText("\r");
    runMain(1);
    EXPECT_TRUE(matchesGolden(snapshot, glitter ? "menu_box_glittering.txt" : "menu_box.txt"));
    stopAllEffects(tk);
}

INSTANTIATE_TEST_SUITE_P(AloneAndAmongGlitter, MenuBoxGolden, ::testing::Bool());

}  // namespace
