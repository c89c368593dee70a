// The scrolling help line: its pace, its wrap round and where it writes.
#include <gtest/gtest.h>

#include "headless_console.h"
#include "ksmtools.h"
#include "screen_text.h"

namespace {

constexpr auto kMenuHelp = cp("Highlight a menu selection then press enter <──┘    ");

struct HelpLineTest : ::testing::Test {
    HeadlessConsole h;
    Toolkit tk{h.console};
    void SetUp() override { h.backend.idleLimit = 1e6; }
    std::string shown(int row, int column, int width) const { return screenText(h.console, row, column, width); }
};

TEST_F(HelpLineTest, ScrollsOneColumnEveryStepAndWrapsAfterTheText) {
    ASSERT_EQ(std::string_view(kMenuHelp).size(), 52u);
    startHelpLine(tk, 12, kMenuHelp, 15, 10, 78, 2);
    h.console.waitTicks(1);  // the first tick finds the countdown at 0
    EXPECT_EQ(shown(15, 10, 12), "Highlight a ");
    EXPECT_EQ(h.console.cellAt(15, 10).attr, 78);
    h.console.waitTicks(1);
    EXPECT_EQ(shown(15, 10, 12), "Highlight a ");
    h.console.waitTicks(1);
    EXPECT_EQ(shown(15, 10, 12), "ighlight a m");
    h.console.waitTicks(2 * 43);  // 45 steps: the end runs into the start
    EXPECT_EQ(shown(15, 10, 12), std::string(cp("<──┘    ")) + "High");
    h.console.waitTicks(2 * 8);  // 52 steps after the first
    EXPECT_EQ(shown(15, 10, 12), "Highlight a ");
    EXPECT_EQ(h.console.cellAt(15, 22), ScreenCell{});  // nothing beyond the window
    EXPECT_EQ(h.console.cellAt(15, 9), ScreenCell{});
}

TEST_F(HelpLineTest, StopKeepsTheLastTextShown) {
    startHelpLine(tk, 12, kMenuHelp, 3, 1, 78, 1);
    h.console.waitTicks(3);
    stopHelpLine(tk);
    const std::string last = shown(3, 1, 12);
    h.console.waitTicks(5);
    EXPECT_EQ(shown(3, 1, 12), last);
    EXPECT_EQ(last, "ghlight a me");
    stopHelpLine(tk);  // a second stop does nothing
}

TEST_F(HelpLineTest, TheWindowIsNoWiderThanTheTextAndTheTextAtMost512) {
    h.console.cells().fill({'.', 7});
    startHelpLine(tk, 20, "abc", 1, 1, 30, 0);
    h.console.waitTicks(2);
    EXPECT_EQ(shown(1, 1, 4), "bca.");
    stopHelpLine(tk);

    startHelpLine(tk, 600, std::string(600, '#'), 1, 1, 30, 1);
    EXPECT_EQ(tk.helpLine.text.size(), 512u);
    h.console.waitTicks(1);
    EXPECT_EQ(h.console.cells()[511].ch, '#');
    EXPECT_EQ(h.console.cells()[512].ch, '.');
}

}  // namespace
