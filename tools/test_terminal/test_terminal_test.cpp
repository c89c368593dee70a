// The adapter gives colours as the numbers the writer sent, whatever the
// sequence that carried them, blanks with their foreground, and a resized
// window with what fits kept.
#include "test_terminal.h"

#include <gtest/gtest.h>

TEST(TestTerminal, GivesEachCellTheColourNumbersSent) {
    struct Case {
        const char* name;
        const char* bytes;
        TerminalCell cell;
    };
    const Case cases[] = {
        {"nothing set", "x", {U'x'}},
        {"eight colours", "\033[31;44mx", {U'x', 1, 4}},
        {"bright ones", "\033[97;101mx", {U'x', 15, 9}},
        {"a palette index", "\033[38;5;227;48;5;16mx", {U'x', 227, 16}},
        {"bold keeps the index", "\033[1;33mx", {U'x', 3, TerminalCell::kDefault, true}},
        {"blink and reverse", "\033[5;7mx", {U'x', TerminalCell::kDefault, TerminalCell::kDefault, false, true, true}},
        {"back to the defaults", "\033[31;44m\033[39;49mx", {U'x'}},
        {"a blank keeps its foreground", "\033[36;41m ", {U' ', 6, 1}},
        {"an erased cell too", "\033[36;41m\033[K", {U' ', 6, 1}},
        {"UTF-8", "\033[32m\u2592", {U'\u2592', 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTerminal terminal(2, 4);
        terminal.feed(c.bytes);
        EXPECT_EQ(terminal.at(0, 0), c.cell);
    }
}

// What a resize adds is erased in the pen's colours, as an erase is.
TEST(TestTerminal, ResizedKeepsWhatFitsAndErasesTheRest) {
    TestTerminal terminal(2, 3);
    terminal.feed("abc\r\n\033[31mdef");
    terminal.resize(3, 2);
    EXPECT_EQ(terminal.text(), "ab\nde\n  \n");
    EXPECT_EQ(terminal.at(1, 0).foreground, 1);
    EXPECT_EQ(terminal.at(2, 1), (TerminalCell{U' ', 1}));
    terminal.resize(3, 4);
    EXPECT_EQ(terminal.rowText(0), "ab  ");
    EXPECT_EQ(terminal.cells().size(), 12u);
}
