// The small helpers: centring, the blank screen's colours, waiting for a
// fresh key and the emblem panel's glitter protection.
#include <gtest/gtest.h>

#include "headless_console.h"
#include "ksmtools.h"

namespace {

struct HelpersTest : ::testing::Test {
    HeadlessConsole h;
    Toolkit tk{h.console};
};

// Integer division drops the half of an odd length: 33 characters start at 40 - 16 = 24 and end at
// 24 + 33 - 1 = 56, while a single character stays at 40.
TEST_F(HelpersTest, CentredTextStartsAtFortyLessHalfItsLength) {
    struct Case {
        std::string text;
        int first, last;
    };
    for (const Case& c :
         {Case{"Please Wait...Initailizing Progam", 24, 56}, Case{"0123456789", 35, 44}, Case{"x", 40, 40}}) {
        // Without this, text from a longer earlier case would still stand in the cells beside a
        // shorter one and fail the checks there.
        h.console.cells().fill({});
        printCentred(tk, 20, c.text);
        EXPECT_EQ(h.console.cellAt(20, c.first).ch, c.text.front()) << c.text;
        EXPECT_EQ(h.console.cellAt(20, c.last).ch, c.text.back()) << c.text;
        EXPECT_EQ(h.console.cellAt(20, c.first - 1), ScreenCell{}) << c.text;
        EXPECT_EQ(h.console.cellAt(20, c.last + 1), ScreenCell{}) << c.text;
    }
}

TEST_F(HelpersTest, BlankScreenClearsWhiteOnBlackAndLeavesYellowOnRed) {
    h.console.setColour(Colour::Green, Colour::Blue);
    printAt(tk, 9, 9, "junk");
    blankScreen(tk);
    for (const ScreenCell& cell : h.console.cells()) ASSERT_EQ(cell, (ScreenCell{' ', 7}));
    EXPECT_EQ(h.console.cursorRow(), 1);
    EXPECT_EQ(h.console.cursorColumn(), 1);
    h.console.printText("A");
    // 78 is 4 * 16 + 14, yellow on red: later text does not take the colour the screen was cleared
    // in.
    EXPECT_EQ(h.console.cellAt(1, 1), (ScreenCell{'A', 78}));
}

TEST_F(HelpersTest, WaitAnyKeyIgnoresKeysTypedBeforeTheCall) {
    h.backend.typeText("ab");
    h.backend.pauseTicks(5);
    h.backend.typeText("cz");  // z is typed before the second call
    h.backend.pauseTicks(5);
    h.backend.typeText("q");
    // Each call flushes before it waits, so the first drops a and b and takes c, and the second
    // drops the waiting z.
    EXPECT_EQ(waitAnyKey(tk), "c");
    EXPECT_EQ(waitAnyKey(tk), "q");
}

TEST_F(HelpersTest, EmblemPanelIsProtectedFromFieldBOnlyWhenGlittering) {
    showEmblemPanel(tk, 2, 41, false);
    EXPECT_LT(tk.glitterB.protectedRect.bottom, tk.glitterB.protectedRect.top);  // still empty
    showEmblemPanel(tk, 2, 41, true);
    const Rect r = tk.glitterB.protectedRect;
    // The corners are inclusive: 21 rows from 2 end at 22, and 34 columns from 41 end at 74.
    EXPECT_EQ((std::array{r.top, r.left, r.bottom, r.right}), (std::array{2, 41, 22, 74}));
    EXPECT_LT(tk.glitterA.protectedRect.bottom, tk.glitterA.protectedRect.top);
}

}  // namespace
