// Terminal input mapped to PC keystrokes: the keys the program relies on,
// the US layout, control codes and what has no meaning.
#include "key_map.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "headless_console.h"

namespace {

// Runs terminal input through mapTerminalKey and compares the resulting character and scan code
// with a table of expected keys. A row holds a flag that chooses between curses key codes and
// characters, the value itself, and an empty expectation where the input must give no key. A
// second test walks the printable ASCII range and checks the scan codes against scanCodeOf, so
// that the two cannot drift apart unnoticed.
struct Case {
    const char* name;
    bool isKeyCode;
    int value;
    std::optional<Key> expected;
};

// Takes ints so that rows can mix character literals and numbers without narrowing errors in the
// braces.
Key k(int ch, int scan) { return Key{static_cast<uint8_t>(ch), static_cast<uint8_t>(scan)}; }

}  // namespace

TEST(KeyMap, TheProgramsKeysArriveWithTheirPcCodes) {
    // Ctrl+C arrives as 3, which is turned back into 'c' to find scan code 46, while the character
    // stays 3. Characters beyond ASCII carry scan code 0, as with 0xE9, which becomes byte 0x82.
    const Case cases[] = {
        {"Esc", false, 27, k(27, 1)},
        {"Enter (CR)", false, '\r', k(13, 28)},
        {"Enter (LF)", false, '\n', k(13, 28)},
        {"keypad Enter", true, KEY_ENTER, k(13, 28)},
        {"Backspace (DEL)", false, 127, k(8, 14)},
        {"Backspace (BS)", false, 8, k(8, 14)},
        {"Backspace (key code)", true, KEY_BACKSPACE, k(8, 14)},
        {"Tab", false, '\t', k(9, 15)},
        {"Shift+Tab", true, KEY_BTAB, k(0, 15)},
        {"Up", true, KEY_UP, k(0, 72)},
        {"Down", true, KEY_DOWN, k(0, 80)},
        {"Left", true, KEY_LEFT, k(0, 75)},
        {"Right", true, KEY_RIGHT, k(0, 77)},
        {"PgUp", true, KEY_PPAGE, k(0, 73)},
        {"PgDn", true, KEY_NPAGE, k(0, 81)},
        {"Home", true, KEY_HOME, k(0, 71)},
        {"End", true, KEY_END, k(0, 79)},
        {"Insert", true, KEY_IC, k(0, 82)},
        {"Delete", true, KEY_DC, k(0, 83)},
        {"F1", true, KEY_F(1), k(0, 59)},
        {"F3", true, KEY_F(3), k(0, 61)},
        {"F10", true, KEY_F(10), k(0, 68)},
        {"F11", true, KEY_F(11), k(0, 133)},
        {"F12", true, KEY_F(12), k(0, 134)},
        {"F13 (numbered differently by each terminal)", true, KEY_F(13), std::nullopt},
        {"keypad upper left", true, KEY_A1, k(0, 71)},
        {"keypad upper right", true, KEY_A3, k(0, 73)},
        {"keypad centre", true, KEY_B2, k(0, 76)},
        {"keypad lower left", true, KEY_C1, k(0, 79)},
        {"keypad lower right", true, KEY_C3, k(0, 81)},
        {"Shift+Up", true, KEY_SR, k(0, 72)},
        {"digit 8 (main row or keypad)", false, '8', k('8', 9)},
        {"digit 0", false, '0', k('0', 11)},
        {"letter a", false, 'a', k('a', 30)},
        {"letter Q", false, 'Q', k('Q', 16)},
        {"space", false, ' ', k(' ', 57)},
        {"full stop", false, '.', k('.', 52)},
        {"question mark", false, '?', k('?', 53)},
        {"Ctrl+A", false, 1, k(1, 30)},
        {"Ctrl+C", false, 3, k(3, 46)},
        {"Ctrl+Z", false, 26, k(26, 44)},
        {"e acute", false, 0xE9, k(0x82, 0)},
        {"pound sign", false, 0xA3, k(0x9C, 0)},
        {"a character outside code page 437", false, 0x263A0, std::nullopt},
        {"the euro sign (not in code page 437)", false, 0x20AC, std::nullopt},
        {"a mouse report", true, KEY_MOUSE, std::nullopt},
        {"F63 (no PC key)", true, KEY_F(63), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mapTerminalKey(c.isKeyCode, c.value), c.expected);
    }
}

// Scripted keys in the headless tests carry the same scan codes as typed ones.
TEST(KeyMap, PrintableKeysMatchTheHeadlessScripts) {
    // Stops short of 0x7F, which maps to Backspace rather than to a printable key.
    for (int c = 0x20; c < 0x7F; ++c) {
        SCOPED_TRACE(static_cast<char>(c));
        auto key = mapTerminalKey(false, c);
        // Ends the test here, since reading an empty optional below would be undefined.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->ch, c);
        EXPECT_EQ(key->scan, scanCodeOf(static_cast<char>(c)));
        // Two zeros would satisfy the comparison above, so a missing scan code needs its own
        // check.
        EXPECT_NE(key->scan, 0);
    }
}
