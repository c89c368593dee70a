// The console's colours, text output (wrap and scroll) and keyboard rules.
#include <gtest/gtest.h>

#include "headless_console.h"

TEST(MakeAttribute, FoldsBlinkIntoTheTopBit) {
    EXPECT_EQ(makeAttribute(14, 4), 78);
    EXPECT_EQ(makeAttribute(30, 4), 206);
    EXPECT_EQ(makeAttribute(14, 1), 30);
    EXPECT_EQ(makeAttribute(7, 0), 7);
}

TEST(ConsoleOutput, WritesInTheCurrentColourAndWrapsAtColumn80) {
    HeadlessConsole h;
    Console& c = h.console;
    c.setColour(14, 4);
    c.moveCursor(3, 79);
    c.printText("abc");
    EXPECT_EQ(c.cellAt(3, 79), (ScreenCell{'a', 78}));
    EXPECT_EQ(c.cellAt(3, 80), (ScreenCell{'b', 78}));
    EXPECT_EQ(c.cellAt(4, 1), (ScreenCell{'c', 78}));
    EXPECT_EQ(c.cursorRow(), 4);
    EXPECT_EQ(c.cursorColumn(), 2);
    c.printLine("x");
    EXPECT_EQ(c.cursorRow(), 5);
    EXPECT_EQ(c.cursorColumn(), 1);
}

TEST(ConsoleOutput, ALineEndOnTheLastRowScrollsTheViewport) {
    HeadlessConsole h;
    Console& c = h.console;
    c.setColour(7, 0);
    c.clearScreen();
    c.moveCursor(1, 1);
    c.printText("top");
    c.moveCursor(25, 1);
    c.setColour(14, 4);
    c.printLine("bottom");
    EXPECT_EQ(c.cellAt(1, 1).ch, ' ');  // "top" scrolled away
    EXPECT_EQ(c.cellAt(24, 1).ch, 'b');
    EXPECT_EQ(c.cellAt(25, 1), (ScreenCell{' ', 78}));  // new row in the current colour
    EXPECT_EQ(c.cursorRow(), 25);
    // A character written in the very last cell scrolls as well.
    c.moveCursor(25, 80);
    c.printText("z");
    EXPECT_EQ(c.cellAt(24, 80).ch, 'z');
}

TEST(ConsoleOutput, ClearScreenFillsWithTheCurrentColourAndHomesTheCursor) {
    HeadlessConsole h;
    Console& c = h.console;
    c.setColour(7, 0);
    c.moveCursor(9, 9);
    c.printText("zz");
    c.clearScreen();
    for (const ScreenCell& cell : c.cells()) ASSERT_EQ(cell, (ScreenCell{' ', 7}));
    EXPECT_EQ(c.cursorRow(), 1);
    EXPECT_EQ(c.cursorColumn(), 1);
}

TEST(ConsoleKeys, DigitsReadWithScanCodeZeroAndPollGivesExtendedKeysAsTwoBytes) {
    HeadlessConsole h;
    h.backend.type('8', 72);  // "8" on the numeric pad shares Up's scan code
    h.backend.type(0, Scan::Up);
    EXPECT_EQ(h.console.readKey(), (Key{'8', 0}));
    EXPECT_EQ(h.console.pollKey(), std::string("\0\x48", 2));
    EXPECT_EQ(h.console.pollKey(), "");
}

TEST(ConsoleKeys, WaitForKeyLeavesTheKeyForPollKey) {
    HeadlessConsole h;
    h.backend.pauseTicks(20);
    h.backend.typeText("q");
    long before = h.console.tickCount();
    h.console.waitForKey();
    EXPECT_GE(h.console.tickCount() - before, 19);  // the ticks ran while it waited
    EXPECT_EQ(h.console.pollKey(), "q");
}

TEST(ConsoleTicks, HandlersRunOncePerTickUntilTheirHandleIsReset) {
    HeadlessConsole h;
    int runs = 0;
    TickHandle handle = h.console.addTickHandler([&] { ++runs; });
    h.console.waitTicks(18);
    EXPECT_EQ(runs, 18);
    handle.reset();
    EXPECT_FALSE(handle);
    h.console.waitTicks(5);
    EXPECT_EQ(runs, 18);
}

TEST(ConsoleTicks, AHandlerGoesWithItsHandleAndAMovedHandleKeepsIt) {
    HeadlessConsole h;
    int kept = 0, dropped = 0, replaced = 0;
    TickHandle outer;
    {
        TickHandle inner = h.console.addTickHandler([&] { ++kept; });
        TickHandle gone = h.console.addTickHandler([&] { ++dropped; });
        outer = std::move(inner);
    }
    h.console.waitTicks(3);
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(dropped, 0);
    // Assigning over a handle removes the handler it held.
    TickHandle swapped = h.console.addTickHandler([&] { ++replaced; });
    swapped = std::move(outer);
    h.console.waitTicks(2);
    EXPECT_EQ(kept, 5);
    EXPECT_EQ(replaced, 0);
}

TEST(ConsoleTicks, AHandlerMayResetItsOwnHandle) {
    HeadlessConsole h;
    int runs = 0;
    TickHandle handle;
    handle = h.console.addTickHandler([&] {
        if (++runs == 2) handle.reset();
    });
    h.console.waitTicks(6);
    EXPECT_EQ(runs, 2);
}

TEST(ConsoleSound, AToneTakesItsTicksAndKeepsTypedKeys) {
    HeadlessConsole h;
    h.backend.typeText("k");
    long before = h.console.tickCount();
    h.console.playTone(500, 5);
    EXPECT_EQ(h.console.tickCount() - before, 5);
    ASSERT_EQ(h.sound.events.size(), 1u);
    EXPECT_EQ(h.sound.events[0].hertz, 500);
    EXPECT_NEAR(h.sound.events[0].seconds, 5 / kTicksPerSecond, 1e-9);
    EXPECT_EQ(h.console.pollKey(), "k");
}

// Ctrl-L has the display drawn whole in every kind of wait, and no screen
// ever reads it: not a key read, nor one typed during a tone and kept, nor
// a poll.
TEST(ConsoleKeys, CtrlLRepaintsTheDisplayAndIsNoKey) {
    HeadlessConsole h;
    const Key ctrlL{KeyChar::CtrlL, scanCodeOf('l')};
    h.backend.type(ctrlL);
    h.backend.typeText("a");
    EXPECT_EQ(h.console.readKey().ch, 'a');
    EXPECT_EQ(h.backend.repaints, 1);
    h.backend.type(ctrlL);
    h.backend.typeText("b");
    h.console.playTone(500, 3);
    EXPECT_EQ(h.backend.repaints, 2);
    EXPECT_EQ(h.console.pollKey(), "b");
    h.backend.type(ctrlL);
    EXPECT_EQ(h.console.pollKey(), "");
    EXPECT_EQ(h.backend.repaints, 3);
    EXPECT_TRUE(h.backend.scriptDone());
}

// A paste of thousands of keys while the program is busy leaves as many as a
// PC's keyboard buffer held, so that a key typed afterwards acts at once.
TEST(ConsoleKeys, AtMostFifteenKeysWaitAndTheRestAreDropped) {
    HeadlessConsole h;
    h.backend.typeText(std::string(10000, 'a'));
    h.console.playTone(500, 1);  // busy while the paste arrives
    h.backend.type(KeyChar::Esc, Scan::Esc);
    std::string key;
    int waiting = 0;
    while ((key = h.console.pollKey()) == "a") ++waiting;
    EXPECT_EQ(waiting, 15);
    EXPECT_EQ(key, "\x1b");
}

// Click targets: the latest over a cell wins, one without a key swallows the
// click, a target gone with its handle takes nothing; releases, unmapped
// wheels and clicks on no target never become keys, and the key a target
// gives still tells where the click was. The wheel takes the latest keys.
TEST(ConsoleMouse, AClickIsTheKeyOfTheLatestTargetUnderItAndNothingElseIs) {
    HeadlessConsole h;
    Console& c = h.console;
    const Key a{'a', 30}, b{'b', 48}, up{0, Scan::Up}, down{0, Scan::Down};
    const ConsoleHandle under = c.addClickTarget(Rect{1, 1, 10, 10}, a);
    ConsoleHandle box = c.addClickTarget(Rect{5, 5, 8, 8}, std::nullopt);
    const ConsoleHandle legend = c.addClickTarget(Rect{6, 6, 6, 7}, b);
    const ConsoleHandle wheel = c.setWheelKeys(up, down);
    ConsoleHandle later = c.setWheelKeys(down, up);
    for (auto [row, column] : {std::pair{2, 2}, {5, 5}, {6, 7}, {11, 1}}) {
        h.backend.type(Key{0, 0, Mouse::Release, row, column});
        h.backend.type(Key{0, 0, Mouse::Press, row, column});
    }
    h.backend.wheel(Mouse::WheelUp);
    EXPECT_EQ(c.readKey(), (Key{'a', 30, Mouse::Press, 2, 2}));
    EXPECT_EQ(c.readKey(), (Key{'b', 48, Mouse::Press, 6, 7}));
    EXPECT_EQ(c.readKey(), down);
    later.reset();
    box.reset();
    h.backend.type(Key{0, 0, Mouse::Press, 5, 5});
    h.backend.wheel(Mouse::WheelUp);
    EXPECT_EQ(c.readKey().ch, 'a');
    EXPECT_EQ(c.readKey(), up);
    EXPECT_TRUE(h.backend.scriptDone());
}
