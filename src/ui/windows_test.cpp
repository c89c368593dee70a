// Boxes and the window stack: the frame's columns, the blank box's colours,
// and the store's byte budget with saves that do not fit.
#include <gtest/gtest.h>

#include "headless_console.h"
#include "ksmtools.h"

namespace {

// The pattern differs from a cleared cell in both character and attribute, so a comparison tells
// an untouched cell from one that saveWindow emptied.
constexpr ScreenCell kPattern{'x', 0x1F};
constexpr ScreenCell kCleared{' ', 7};
// 78 is 4 * 16 + 14: red background in the high four bits, yellow foreground in the low four.
constexpr uint8_t kYellowOnRed = 78;
constexpr uint8_t kFull = 219, kUpperHalf = 223, kLowerHalf = 220;  // the block characters

struct WindowsTest : ::testing::Test {
    HeadlessConsole h;
    Toolkit tk{h.console};
    void SetUp() override { h.console.cells().fill(kPattern); }
    ScreenCell at(int row, int column) const { return h.console.cellAt(row, column); }
};

// openBox saves and clears columns 7 to 30, then draws the frame one column further in, from 8 to
// 29. That leaves an inner width of 29 - 8 - 1 = 20, columns 9 to 28; row 11 stands for the rows
// between the two edges.
TEST_F(WindowsTest, OpenBoxLeavesABlackColumnEachSideOfItsFrame) {
    openBox(tk, 7, 7, 15, 30, BoxFrame::Solid);
    for (int row = 7; row <= 15; ++row) {
        EXPECT_EQ(at(row, 7), kCleared) << row;
        EXPECT_EQ(at(row, 30), kCleared) << row;
        EXPECT_EQ(at(row, 6), kPattern) << row;
        EXPECT_EQ(at(row, 31), kPattern) << row;
        EXPECT_EQ(at(row, 8), (ScreenCell{kFull, kYellowOnRed})) << row;
        EXPECT_EQ(at(row, 29), (ScreenCell{kFull, kYellowOnRed})) << row;
    }
    for (int column = 9; column <= 28; ++column) {
        EXPECT_EQ(at(7, column), (ScreenCell{kUpperHalf, kYellowOnRed})) << column;
        EXPECT_EQ(at(11, column), (ScreenCell{' ', kYellowOnRed})) << column;
        EXPECT_EQ(at(15, column), (ScreenCell{kLowerHalf, kYellowOnRed})) << column;
    }
    EXPECT_EQ(at(6, 10), kPattern);
    EXPECT_EQ(at(16, 10), kPattern);
    EXPECT_EQ(h.console.foreground(), Colour::Yellow);
    EXPECT_EQ(h.console.background(), Colour::Red);

    restoreWindow(tk);
    for (const ScreenCell& cell : h.console.cells()) ASSERT_EQ(cell, kPattern);
    EXPECT_EQ(tk.windows.used, 0u);
}

// A blank box sets only the background before it prints, so the light green chosen here must
// survive in the attribute.
TEST_F(WindowsTest, BlankBoxKeepsTheForegroundOnBlackThenLeavesYellowOnRed) {
    h.console.setColour(Colour::LightGreen, Colour::Blue);
    drawBox(tk, 3, 5, 4, 10, BoxStyle::Blank);
    for (int row = 3; row <= 4; ++row)
        for (int column = 5; column <= 10; ++column)
            EXPECT_EQ(at(row, column), (ScreenCell{' ', Colour::LightGreen})) << row << "," << column;
    EXPECT_EQ(at(3, 11), kPattern);
    EXPECT_EQ(at(5, 5), kPattern);
    EXPECT_EQ(h.console.foreground(), Colour::Yellow);
    EXPECT_EQ(h.console.background(), Colour::Red);
}

TEST_F(WindowsTest, ASaveThatDoesNotFitTheStoreIsNeitherSavedNorCleared) {
    // The whole screen takes 6 + 4000 bytes, leaving room for an entry of
    // fewer than 84 bytes (with the 6 spare): 38 cells fit, 39 do not.
    saveWindow(tk, 1, 1, 25, 80);
    EXPECT_EQ(tk.windows.used, 4006u);
    // The second fill gives the two entries different contents, so each restore shows which one it
    // took.
    h.console.cells().fill(ScreenCell{'y', 0x2E});

    // 4006 + 84 + 6 reaches 4096 and is refused; 38 cells make it 4006 + 82 + 6 = 4094, which
    // fits.
    saveWindow(tk, 1, 1, 1, 39);
    EXPECT_EQ(tk.windows.used, 4006u);
    EXPECT_EQ(at(1, 1), (ScreenCell{'y', 0x2E}));

    saveWindow(tk, 1, 1, 1, 38);
    EXPECT_EQ(tk.windows.used, 4006u + 6 + 76);
    EXPECT_EQ(at(1, 38), kCleared);
    EXPECT_EQ(at(1, 39), (ScreenCell{'y', 0x2E}));

    restoreWindow(tk);  // the small entry
    EXPECT_EQ(at(1, 1), (ScreenCell{'y', 0x2E}));
    EXPECT_EQ(tk.windows.used, 4006u);
    restoreWindow(tk);  // the whole screen
    for (const ScreenCell& cell : h.console.cells()) ASSERT_EQ(cell, kPattern);
    EXPECT_EQ(tk.windows.used, 0u);

    // Restoring only lowers `used`, so the bytes of the whole-screen entry are still in the store.
    // Without the check for an empty stack they would be put back and turn this cell into the
    // pattern again.
    h.console.cells()[100] = {'z', 3};
    restoreWindow(tk);  // empty stack: nothing happens
    EXPECT_EQ(h.console.cells()[100], (ScreenCell{'z', 3}));
}

}  // namespace
