// Terminal input mapped to PC keystrokes: the keys the program relies on,
// the US layout, control codes and what has no meaning.
#include "key_map.h"

#include <gtest/gtest.h>

#include "headless_console.h"

namespace {

// A character when `capability` is null, else the key capability named.
struct Case {
    // Labels the row in the failure trace; it is not looked up anywhere.
    const char* name;
    const char* capability;
    // Ignored when `capability` is set. Zero can't mark it as unused, since 0 is itself a
    // character (Ctrl+2), so the null pointer decides.
    int character;
    // Empty when the input must give no key at all, which differs from a key whose fields are
    // zero.
    std::optional<Key> expected;
};

// Lets the rows use plain ints; a value above 255 would wrap in the casts.
Key k(int ch, int scan) { return Key{static_cast<uint8_t>(ch), static_cast<uint8_t>(scan)}; }

}  // namespace

TEST(KeyMap, TheProgramsKeysArriveWithTheirPcCodes) {
    // Scan codes are literal numbers, so a wrong constant or offset in the map shows up: kf10 is
    // F1's 59 + 9 = 68, while F11 starts a separate run at 133. Ctrl+C goes in as 3, becomes 'a' +
    // 3 - 1 = 'c', and takes that key's scan code, 46.
    const Case cases[] = {
        {"Esc", nullptr, 27, k(27, 1)},
        {"Enter (CR)", nullptr, '\r', k(13, 28)},
        {"Enter (LF)", nullptr, '\n', k(13, 28)},
        {"keypad Enter", "kent", 0, k(13, 28)},
        {"Backspace (DEL)", nullptr, 127, k(8, 14)},
        {"Backspace (BS)", nullptr, 8, k(8, 14)},
        {"Backspace (key code)", "kbs", 0, k(8, 14)},
        {"Tab", nullptr, '\t', k(9, 15)},
        {"Shift+Tab", "kcbt", 0, k(0, 15)},
        {"Up", "kcuu1", 0, k(0, 72)},
        {"Down", "kcud1", 0, k(0, 80)},
        {"Left", "kcub1", 0, k(0, 75)},
        {"Right", "kcuf1", 0, k(0, 77)},
        {"PgUp", "kpp", 0, k(0, 73)},
        {"PgDn", "knp", 0, k(0, 81)},
        {"Home", "khome", 0, k(0, 71)},
        {"End", "kend", 0, k(0, 79)},
        {"Insert", "kich1", 0, k(0, 82)},
        {"Delete", "kdch1", 0, k(0, 83)},
        {"F1", "kf1", 0, k(0, 59)},
        {"F3", "kf3", 0, k(0, 61)},
        {"F10", "kf10", 0, k(0, 68)},
        {"F11", "kf11", 0, k(0, 133)},
        {"F12", "kf12", 0, k(0, 134)},
        {"F13 (numbered differently by each terminal)", "kf13", 0, std::nullopt},
        {"keypad upper left", "ka1", 0, k(0, 71)},
        {"keypad upper right", "ka3", 0, k(0, 73)},
        {"keypad centre", "kb2", 0, k(0, 76)},
        {"keypad lower left", "kc1", 0, k(0, 79)},
        {"keypad lower right", "kc3", 0, k(0, 81)},
        {"Shift+Up", "kri", 0, k(0, 72)},
        {"digit 8 (main row or keypad)", nullptr, '8', k('8', 9)},
        {"digit 0", nullptr, '0', k('0', 11)},
        {"letter a", nullptr, 'a', k('a', 30)},
        {"letter Q", nullptr, 'Q', k('Q', 16)},
        {"space", nullptr, ' ', k(' ', 57)},
        {"full stop", nullptr, '.', k('.', 52)},
        {"question mark", nullptr, '?', k('?', 53)},
        {"Ctrl+A", nullptr, 1, k(1, 30)},
        {"Ctrl+C", nullptr, 3, k(3, 46)},
        {"Ctrl+Z", nullptr, 26, k(26, 44)},
        {"e acute", nullptr, 0xE9, k(0x82, 0)},
        {"pound sign", nullptr, 0xA3, k(0x9C, 0)},
        {"a character outside code page 437", nullptr, 0x263A0, std::nullopt},
        {"the euro sign (not in code page 437)", nullptr, 0x20AC, std::nullopt},
        {"a mouse report", "kmous", 0, std::nullopt},
        {"F63 (no PC key)", "kf63", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing optionals checks presence first, then the key, so rows expecting nothing need
        // no branch of their own.
        EXPECT_EQ(c.capability != nullptr ? keyOfCapability(c.capability) : keyOfCharacter(c.character), c.expected);
    }
}

// Scripted keys in the headless tests carry the same scan codes as typed ones.
TEST(KeyMap, PrintableKeysMatchTheHeadlessScripts) {
    // Stops at 0x7E because 0x7F comes back as Backspace with character 8, which would fail the
    // check that the character is unchanged.
    for (int c = 0x20; c < 0x7F; ++c) {
        SCOPED_TRACE(static_cast<char>(c));
        auto key = keyOfCharacter(c);
        // Ends the test here if there is no key, before the lines below dereference it.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->ch, c);
        EXPECT_EQ(key->scan, scanCodeOf(static_cast<char>(c)));
        // Zero is the scan code of characters on no particular key, and the comparison above would
        // also pass if both sides gave zero.
        EXPECT_NE(key->scan, 0);
    }
}
