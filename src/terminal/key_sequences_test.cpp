// Terminal key sequences as PC keystrokes under several terminal types: the
// common sequences whatever the type says, unknown sequences consumed whole
// and never Esc, Alt with a character, and the waits for the rest of a key.
#include "key_sequences.h"

#include <gtest/gtest.h>

#include <cstring>

#include "terminal_type.h"

namespace {

Key k(int ch, int scan) { return Key{static_cast<uint8_t>(ch), static_cast<uint8_t>(scan)}; }
Key mouse(Mouse what, int row, int column) { return Key{0, 0, what, row, column}; }

// Every key in `bytes` once nothing more is coming.
std::vector<Key> keysOf(const std::string& bytes, const std::vector<KeySequence>& described) {
    // Each byte becomes one code point with no UTF-8 decoding, so test input has to stay within
    // ASCII. Where char is signed, a byte above 0x7F would widen to a huge value instead of a
    // character.
    std::u32string input(bytes.begin(), bytes.end());
    std::vector<Key> keys;
    while (!input.empty()) {
        // Asks first as the keyboard does while more may still arrive, so a sequence that is
        // already whole must be recognised without the wait having ended.
        DecodedKey d = decodeKey(input, false, described);
        // Stands in for the wait running out, without a clock: only input that reads as the start
        // of something longer is decoded again as final.
        if (d.length == 0) d = decodeKey(input, true, described);
        // Without this stop a zero length would erase nothing below and the loop would never end.
        if (d.length == 0) {
            ADD_FAILURE() << "a final decode used nothing";
            break;
        }
        // A sequence with no PC meaning adds no key, yet its characters are still erased below, so
        // decoding goes on behind it.
        if (d.key) keys.push_back(*d.key);
        input.erase(0, d.length);
    }
    return keys;
}

// One row of the table. The bytes are a C string, so a sequence containing NUL cannot be expressed
// here.
struct SequenceCase {
    const char* name;
    const char* bytes;
    std::optional<Key> key;  // nothing: no PC meaning, consumed whole
};

const SequenceCase kSequences[] = {
    {"Up (normal mode)", "\x1b[A", k(0, 72)},
    {"Up (application mode)", "\x1bOA", k(0, 72)},
    {"Down", "\x1b[B", k(0, 80)},
    {"Right", "\x1bOC", k(0, 77)},
    {"Left", "\x1b[D", k(0, 75)},
    {"Shift+Up (xterm)", "\x1b[1;2A", k(0, 72)},
    {"Shift+Up (rxvt)", "\x1b[a", k(0, 72)},
    {"Ctrl+Up (xterm, tmux)", "\x1b[1;5A", k(0, 141)},
    {"Ctrl+Up (rxvt)", "\x1bOa", k(0, 141)},
    {"Ctrl+Left", "\x1b[1;5D", k(0, 115)},
    {"Alt+Left", "\x1b[1;3D", k(0, 155)},
    {"Alt+Up (rxvt)", "\x1b\x1b[A", k(0, 152)},
    {"Home (xterm)", "\x1b[H", k(0, 71)},
    {"Home (xterm application)", "\x1bOH", k(0, 71)},
    {"Home (VT220, tmux, screen, Linux)", "\x1b[1~", k(0, 71)},
    {"Home (rxvt)", "\x1b[7~", k(0, 71)},
    {"End (xterm)", "\x1b[F", k(0, 79)},
    {"End (VT220, tmux, screen, Linux)", "\x1b[4~", k(0, 79)},
    {"End (rxvt)", "\x1b[8~", k(0, 79)},
    {"Ctrl+Home", "\x1b[1;5H", k(0, 119)},
    {"Ctrl+End (rxvt)", "\x1b[8^", k(0, 117)},
    {"Insert", "\x1b[2~", k(0, 82)},
    {"Shift+Insert (rxvt)", "\x1b[2$", k(0, 82)},
    {"Delete", "\x1b[3~", k(0, 83)},
    {"Ctrl+Delete", "\x1b[3;5~", k(0, 147)},
    {"PgUp", "\x1b[5~", k(0, 73)},
    {"Ctrl+PgUp (rxvt)", "\x1b[5^", k(0, 132)},
    {"PgDn", "\x1b[6~", k(0, 81)},
    {"Alt+PgDn", "\x1b[6;3~", k(0, 161)},
    {"keypad centre", "\x1b[E", k(0, 76)},
    {"keypad Enter (application mode)", "\x1bOM", k(13, 28)},
    {"keypad 0 (application mode)", "\x1bOp", k('0', 11)},
    {"keypad + (application mode)", "\x1bOk", k('+', 13)},
    {"Shift+Tab", "\x1b[Z", k(0, 15)},
    {"F1 (xterm, screen, tmux)", "\x1bOP", k(0, 59)},
    {"F1 (VT220, rxvt)", "\x1b[11~", k(0, 59)},
    {"F1 (Linux console)", "\x1b[[A", k(0, 59)},
    {"F3 (Linux console)", "\x1b[[C", k(0, 61)},
    {"F5 (Linux console)", "\x1b[[E", k(0, 63)},
    {"F4 (xterm)", "\x1bOS", k(0, 62)},
    {"F5", "\x1b[15~", k(0, 63)},
    {"F6", "\x1b[17~", k(0, 64)},
    {"F10", "\x1b[21~", k(0, 68)},
    {"F11", "\x1b[23~", k(0, 133)},
    {"F12", "\x1b[24~", k(0, 134)},
    {"Shift+F1 (xterm)", "\x1b[1;2P", k(0, 84)},
    {"Ctrl+F1 (old xterm)", "\x1bO5P", k(0, 94)},
    {"Shift+F3 (rxvt)", "\x1b[25~", k(0, 86)},
    {"Ctrl+F5", "\x1b[15;5~", k(0, 98)},
    {"Ctrl+F1 (rxvt)", "\x1b[11^", k(0, 94)},
    {"Alt+F12", "\x1b[24;3~", k(0, 140)},
    {"Shift+F11", "\x1b[23;2~", k(0, 135)},
    {"Alt+x", "\x1bx", k(0, 45)},
    {"Alt+Shift+X", "\x1bX", k(0, 45)},
    {"Alt+1",
     "\x1b"
     "1",
     k(0, 120)},
    {"Alt+=", "\x1b=", k(0, 131)},
    {"Alt+Enter", "\x1b\r", k(0, 28)},
    {"Ctrl+Alt+A", "\x1b\x01", k(0, 30)},
    // The progressive keyboard protocol: its own forms, and the legacy ones
    // it keeps with parts after ':'.
    {"Esc (progressive)", "\x1b[27u", k(27, 1)},
    {"Alt+Esc (progressive)", "\x1b[27;3u", k(0, 1)},
    {"Shift+Enter (progressive)", "\x1b[13;2u", k(13, 28)},
    {"Ctrl+Enter (progressive)", "\x1b[13;5u", k(10, 28)},
    {"Alt+Enter (progressive)", "\x1b[13;3u", k(0, 28)},
    {"Tab (progressive)", "\x1b[9u", k(9, 15)},
    {"Shift+Tab (progressive)", "\x1b[9;2u", k(0, 15)},
    {"Ctrl+Backspace (progressive)", "\x1b[127;5u", k(127, 14)},
    {"Alt+Backspace (progressive)", "\x1b[127;3u", k(0, 14)},
    {"Ctrl+A (progressive)", "\x1b[97;5u", k(1, 30)},
    {"Ctrl+Shift+A with Caps Lock (progressive)", "\x1b[97;70u", k(1, 30)},
    {"Ctrl+A with its alternate keys (progressive)", "\x1b[97:65:97;5u", k(1, 30)},
    {"Alt+x (progressive)", "\x1b[120;3u", k(0, 45)},
    {"Ctrl+Alt+x (progressive)", "\x1b[120;7u", k(0, 45)},
    {"Alt+1 (progressive)", "\x1b[49;3u", k(0, 120)},
    {"Ctrl+[ (progressive), not Esc", "\x1b[91;5u", k(27, 26)},
    {"keypad 5 (progressive)", "\x1b[57404u", k('5', 6)},
    {"keypad + (progressive)", "\x1b[57413u", k('+', 13)},
    {"keypad Enter (progressive)", "\x1b[57414u", k(13, 28)},
    {"keypad Up (progressive)", "\x1b[57419u", k(0, 72)},
    {"keypad Ctrl+PgDn (progressive)", "\x1b[57422;5u", k(0, 118)},
    {"keypad centre (progressive)", "\x1b[57427u", k(0, 76)},
    {"Ctrl+Up with its event type (progressive)", "\x1b[1;5:1A", k(0, 141)},
    {"F3 (progressive)", "\x1b[13~", k(0, 61)},
    {"Ctrl+F1 (progressive)", "\x1b[1;5P", k(0, 94)},
    {"F13 (progressive)", "\x1b[57376u", std::nullopt},
    {"Caps Lock alone (progressive)", "\x1b[57358u", std::nullopt},
    {"Ctrl+e-acute (progressive)", "\x1b[233;5u", std::nullopt},
    {"the progressive keyboard answer", "\x1b[?1u", std::nullopt},
    {"bracketed paste start", "\x1b[200~", std::nullopt},
    {"a click (SGR)", "\x1b[<0;12;5M", mouse(Mouse::Press, 5, 12)},
    {"a right click (SGR)", "\x1b[<2;12;5M", std::nullopt},
    {"a device attributes answer", "\x1b[?1;2c", std::nullopt},
    {"an unknown numbered key", "\x1b[99~", std::nullopt},
    {"a colour answer ended by BEL", "\x1b]11;rgb:0000/0000/0000\a", std::nullopt},
    {"a status string ended by ST", "\x1bP1$r0m\x1b\\", std::nullopt},
    {"an intermediate byte", "\x1b[1 q", std::nullopt},
};

}  // namespace

// Each sequence, followed by a letter that must come through on its own, as
// the terminal types send them and under types that would not send them.
TEST(KeySequences, TheCommonSequencesAreKnownWhateverTheTerminalTypeSays) {
    for (const char* term : {"xterm-256color", "tmux-256color", "screen", "linux", "rxvt-unicode", "vt220"}) {
        // These are tried before the common sequences, so running the whole table under each type
        // also shows that no description overrides a common key with a different one.
        const std::vector<KeySequence> described = terminfoKeySequences(term);
        // An empty list would leave only the common sequences under test and the loop over types
        // would prove nothing. The check does not abort, so the rows still run.
        EXPECT_FALSE(described.empty()) << term;
        for (const SequenceCase& c : kSequences) {
            SCOPED_TRACE(std::string(term) + ": " + c.name);
            std::vector<Key> expected;
            // A row without a key expects nothing of its own: ESC [ 99 ~ followed by q must yield
            // q alone.
            if (c.key) expected.push_back(*c.key);
            expected.push_back(k('q', 16));
            // Comparing whole lists catches both errors of length: a sequence cut short leaks its
            // tail as extra keys, and one read too far swallows the q.
            EXPECT_EQ(keysOf(std::string(c.bytes) + "q", described), expected);
        }
    }
}

// Mouse reports in both forms: the first button and the wheel, whatever
// modifier is held, and nothing of any other report; no report, whole or
// cut off, ever comes out as characters.
TEST(KeySequences, MouseReportsAreMouseKeysAndNeverCharacters) {
    const SequenceCase cases[] = {
        {"press", "\x1b[<0;1;1M", mouse(Mouse::Press, 1, 1)},
        {"release", "\x1b[<0;80;25m", mouse(Mouse::Release, 25, 80)},
        {"press with Ctrl held", "\x1b[<16;3;4M", mouse(Mouse::Press, 4, 3)},
        {"beyond column 223", "\x1b[<0;300;200M", mouse(Mouse::Press, 200, 300)},
        {"wheel up", "\x1b[<64;10;20M", mouse(Mouse::WheelUp, 20, 10)},
        {"wheel down with Shift", "\x1b[<69;10;20M", mouse(Mouse::WheelDown, 20, 10)},
        {"middle button", "\x1b[<1;10;20M", std::nullopt},
        {"motion with a button held", "\x1b[<32;10;20M", std::nullopt},
        {"horizontal wheel", "\x1b[<66;10;20M", std::nullopt},
        {"a cell 0", "\x1b[<0;0;5M", std::nullopt},
        {"two numbers only", "\x1b[<0;5M", std::nullopt},
        {"older form, press", "\x1b[M !&", mouse(Mouse::Press, 6, 1)},
        {"older form, release", "\x1b[M#!&", mouse(Mouse::Release, 6, 1)},
        {"older form, wheel down", "\x1b[Ma(*", mouse(Mouse::WheelDown, 10, 8)},
        {"older form, a control character as the row", "\x1b[M !\x1b", std::nullopt},
    };
    // Esc typed ahead of a click, read with it: a report is no Alt key, and
    // the Esc before it is a key of its own.
    EXPECT_EQ(keysOf("\x1b\x1b[<0;1;1M", {}), (std::vector<Key>{k(27, 1), mouse(Mouse::Press, 1, 1)}));
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Key> expected;
        if (c.key) expected.push_back(*c.key);
        expected.push_back(k('q', 16));
        EXPECT_EQ(keysOf(std::string(c.bytes) + "q", {}), expected);
        // Cut anywhere past its introducer, the report waits for its rest;
        // once the wait is over what came is dropped whole.
        const std::string bytes = c.bytes;
        for (std::size_t cut = 3; cut < bytes.size(); ++cut) {
            const std::u32string part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
            EXPECT_EQ(decodeKey(part, false).length, 0u) << cut;
            DecodedKey last = decodeKey(part, true);
            EXPECT_EQ(last.length, cut) << cut;
            EXPECT_FALSE(last.key) << cut;
        }
    }
}

TEST(KeySequences, EscAloneWaitsAndAnUnfinishedSequenceIsNeverEsc) {
    // No described sequences are passed, so these checks rest on the built-in ones alone.
    auto decode = [](const char* bytes, bool final) {
        return decodeKey(std::u32string(bytes, bytes + std::strlen(bytes)), final);
    };
    // A lone ESC is Esc once the wait is over; before, it waits, briefly.
    EXPECT_EQ(decode("\x1b", false).length, 0u);
    // With this flag false the keyboard waits just the Esc delay, which keeps a real Esc press
    // prompt.
    EXPECT_FALSE(decode("\x1b", false).sequenceBegun);
    EXPECT_EQ(decode("\x1b", true).key, k(27, 1));
    EXPECT_EQ(decode("\x1b", true).length, 1u);
    // An introducer begins a sequence, whose rest is waited for longer.
    for (const char* begun : {"\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\x1b]11;rgb"}) {
        SCOPED_TRACE(begun);
        EXPECT_EQ(decode(begun, false).length, 0u);
        // Here the keyboard waits for the longer of the Esc delay and a quarter of a second, so
        // with a delay of 25 ms the rest has 250 ms to come.
        EXPECT_TRUE(decode(begun, false).sequenceBegun);
        DecodedKey last = decode(begun, true);
        // All of it must go at once. If ESC alone were used up from ESC [ 1 ; 5, the other four
        // characters would come through as typed keys.
        EXPECT_EQ(last.length, std::strlen(begun));
        // Having no key at all also passes; just Esc is ruled out.
        EXPECT_NE(last.key, k(27, 1));
    }
    // The progressive keyboard protocol's Esc is whole at once: no wait.
    EXPECT_EQ(decode("\x1b[27u", false).key, k(27, 1));
    EXPECT_EQ(decode("\x1b[27u", false).length, 5u);
    // ESC and '[' alone, once nothing follows, are Alt+[.
    EXPECT_EQ(decode("\x1b[", true).key, k(0, 26));
    // Two Esc presses in quick succession stay two Esc presses.
    EXPECT_EQ(decode("\x1b\x1b", true).key, k(27, 1));
    // The second ESC stays in the input for the next decode. It cannot be settled earlier, since
    // ESC ESC [ A is Alt+Up in the table above.
    EXPECT_EQ(decode("\x1b\x1b", true).length, 1u);
}

// A described sequence that begins a longer one waits for it, so that the
// longer key cut over two reads is still that key.
TEST(KeySequences, ADescribedSequenceThatBeginsALongerOneWaitsForIt) {
    const std::vector<KeySequence> described = {{U"\x1bO", k(0, 59)}, {U"\x1bOQ", k(0, 60)}};
    EXPECT_EQ(decodeKey(U"\x1bO", false, described).length, 0u);
    EXPECT_EQ(decodeKey(U"\x1bO", true, described).key, k(0, 59));
    EXPECT_EQ(decodeKey(U"\x1bOQ", false, described).key, k(0, 60));
}

// The answers to the start-up queries never reach a screen as keys: taken
// out wherever they stand whole, around keys typed meanwhile. The colours
// come from a capability answer for "colors" or "Co" (hex-encoded names and
// values) or from the palette's colour 255.
TEST(KeySequences, TheQueryAnswersAreTakenOutAndTheKeysAroundThemStay) {
    struct Case {
        const char* name;
        std::u32string input, left;
        bool progressive, attributes;
        int colours = 0;
    };
    const Case cases[] = {
        {"both answers", U"\x1b[?1u\x1b[?62;22c", U"", true, true},
        {"attributes alone", U"\x1b[?64;1;2;6;9;15;18;21;22c", U"", false, true},
        {"keys around them", U"a\x1b[?0u\x1b[A\x1b[?62c\r", U"a\x1b[A\r", true, true},
        {"the second still coming", U"\x1b[?0u\x1b[?62;2", U"\x1b[?62;2", true, false},
        {"a mouse report is no answer", U"\x1b[<0;3;4M", U"\x1b[<0;3;4M", false, false},
        {"nothing", U"xy", U"xy", false, false},
        {"colors told", U"\x1bP1+r636f6c6f7273=323536\x1b\\\x1b[?62c", U"", false, true, 256},
        {"Co told", U"x\x1bP1+r436F=3136\x1b\\y", U"xy", false, false, 16},
        {"colors refused", U"\x1bP0+r636f6c6f7273\x1b\\\x1b[?62c", U"", false, true, 0},
        {"another capability", U"\x1bP1+r6b637575=1b4f41\x1b\\", U"", false, false, 0},
        {"a count that is no number", U"\x1bP1+r636f6c6f7273=3235zz\x1b\\", U"", false, false, 0},
        {"colour 255 in the palette", U"\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\\x1b[?62c", U"", false, true, 256},
        {"the palette's answer ended by BEL", U"\x1b]4;255;rgb:ee/ee/ee\a", U"", false, false, 256},
        {"the palette's answer still coming", U"\x1b]4;255;rgb:ee", U"\x1b]4;255;rgb:ee", false, false, 0},
        {"another terminal string", U"\x1bP>|XTerm(379)\x1b\\", U"\x1bP>|XTerm(379)\x1b\\", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u32string input = c.input;
        QueryAnswers answers = takeQueryAnswers(input);
        EXPECT_TRUE(input == c.left);
        EXPECT_EQ(answers.progressiveKeys, c.progressive);
        EXPECT_EQ(answers.deviceAttributes, c.attributes);
        EXPECT_EQ(answers.colours, c.colours);
    }
    // What is sent asks for those two.
    EXPECT_EQ(coloursQuery(), "\x1bP+q636f6c6f7273\x1b\\\x1b]4;255;?\x1b\\");
}

TEST(KeySequences, TheEscDelayComesFromTheEnvironmentOr25Milliseconds) {
    EXPECT_DOUBLE_EQ(escDelaySeconds(nullptr), 0.025);
    EXPECT_DOUBLE_EQ(escDelaySeconds(""), 0.025);
    EXPECT_DOUBLE_EQ(escDelaySeconds("100"), 0.1);
    // Zero is a valid setting and not the same as none: a lone ESC is then taken as Esc without
    // waiting.
    EXPECT_DOUBLE_EQ(escDelaySeconds("0"), 0.0);
    EXPECT_DOUBLE_EQ(escDelaySeconds("ten"), 0.025);
    // A negative number falls back to the default instead of being raised to 0.
    EXPECT_DOUBLE_EQ(escDelaySeconds("-5"), 0.025);
    // Large values are capped at ten seconds; taken literally, this one would hold back a lone Esc
    // for nearly 1000 seconds.
    EXPECT_DOUBLE_EQ(escDelaySeconds("999999"), 10.0);
}
