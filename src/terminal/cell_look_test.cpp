// Cell looks: glyphs for every byte, colours for every combination at each
// depth, blanks and blinking.
#include "cell_look.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// Checks the pure colour and glyph functions by feeding them cells built from plain numbers and
// comparing the results. One test sweeps the foregrounds and backgrounds at the depths in this
// table, gathering the looks in a set to show that none collide. The others pin chosen colour
// numbers, the thresholds between depths, blanks and blinking. The colourless depth stays out of
// the table because many combinations share a look there; it has its own test at the end.
constexpr ColourDepth kDepths[] = {ColourDepth::Palette256, ColourDepth::Sixteen, ColourDepth::Eight};

// The casts keep the low eight bits and spare callers the narrowing that braces would reject.
ScreenCell cell(int ch, int attr) { return ScreenCell{static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)}; }

}  // namespace

TEST(CellLook, EveryColourCombinationLooksDifferent) {
    for (ColourDepth depth : kDepths) {
        // Bold belongs in the tuple: at eight colours, foregrounds 1 and 9 both become 4 and
        // differ by bold alone.
        std::set<std::tuple<short, short, bool>> looks;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 16; ++fg) {
                SCOPED_TRACE(testing::Message() << "depth " << int(depth) << " fg " << fg << " bg " << bg);
                // The character must not be a blank, whose foreground is dropped. With bg below 8
                // the blink bit stays clear: bg 4 and fg 14 give 0x4E, and the largest attribute
                // is 0x7F.
                CellLook look = lookOf(cell('A', bg * 16 + fg), false, depth);
                EXPECT_EQ(look.background, terminalColour(depth, bg));
                if (depth == ColourDepth::Eight) {
                    EXPECT_EQ(look.foreground, terminalColour(depth, fg & 7));
                    EXPECT_EQ(look.bold, fg >= 8);  // bright colours are drawn bold
                } else {
                    EXPECT_EQ(look.foreground, terminalColour(depth, fg));
                    EXPECT_FALSE(look.bold);
                }
                EXPECT_FALSE(look.reverse);
                looks.insert({look.foreground, look.background, look.bold});
            }
        }
        // Eight backgrounds times sixteen foregrounds; a smaller set means two combinations came
        // out alike.
        EXPECT_EQ(looks.size(), 128u);
    }
}

TEST(CellLook, PcColoursInTerminalNumbers) {
    struct Case {
        ColourDepth depth;
        int pc, terminal;
    };
    // Yellow is PC colour 14: its low three bits, 6, map to 3, and the bright bit adds 8 at
    // sixteen colours, giving 11, but nothing at eight.
    const Case cases[] = {
        {ColourDepth::Sixteen, Colour::Blue, 4},       {ColourDepth::Sixteen, Colour::Red, 1},
        {ColourDepth::Sixteen, Colour::Brown, 3},      {ColourDepth::Sixteen, Colour::Yellow, 11},
        {ColourDepth::Sixteen, Colour::Grey, 8},       {ColourDepth::Sixteen, Colour::BrightWhite, 15},
        {ColourDepth::Eight, Colour::Yellow, 3},       {ColourDepth::Eight, Colour::LightCyan, 6},
        {ColourDepth::Palette256, Colour::Brown, 130}, {ColourDepth::Palette256, Colour::Yellow, 227},
        {ColourDepth::Palette256, Colour::Black, 16},  {ColourDepth::Palette256, Colour::White, 145},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << int(c.depth) << " colour " << c.pc);
        EXPECT_EQ(terminalColour(c.depth, c.pc), c.terminal);
    }
}

TEST(CellLook, TheDepthFollowsTheColours) {
    EXPECT_EQ(depthFor(256), ColourDepth::Palette256);
    EXPECT_EQ(depthFor(0x1000000), ColourDepth::Palette256);
    EXPECT_EQ(depthFor(88), ColourDepth::Sixteen);
    EXPECT_EQ(depthFor(16), ColourDepth::Sixteen);
    EXPECT_EQ(depthFor(8), ColourDepth::Eight);
    EXPECT_EQ(depthFor(2), ColourDepth::None);
    EXPECT_EQ(depthFor(-1), ColourDepth::None);
}

TEST(CellLook, GlyphsBlanksAndBlinking) {
    const int yellowOnRed = 0x4E, blinkingYellowOnRed = 0xCE;
    const ColourDepth d = ColourDepth::Sixteen;
    EXPECT_EQ(lookOf(cell(0x01, 7), false, d).glyph, U'☺');  // control codes are glyphs
    EXPECT_EQ(lookOf(cell(0x1B, 7), false, d).glyph, U'←');
    EXPECT_EQ(lookOf(cell(0x7F, 7), false, d).glyph, U'⌂');
    EXPECT_EQ(lookOf(cell(0xC9, 7), false, d).glyph, U'╔');
    EXPECT_EQ(lookOf(cell(0xDF, 7), false, d).glyph, U'▀');
    // A blank looks the same whatever its foreground, and so do the other blanks.
    CellLook blank = lookOf(cell(' ', 0x4E), false, d);
    EXPECT_TRUE(blank.blank());
    EXPECT_EQ(blank.foreground, CellLook::kNoColour);
    EXPECT_EQ(lookOf(cell(' ', 0x41), false, d), blank);
    EXPECT_EQ(lookOf(cell(0x00, 0x42), false, d), blank);
    EXPECT_EQ(lookOf(cell(0xFF, 0x4F), false, d), blank);
    EXPECT_NE(lookOf(cell(' ', 0x1E), false, d), blank);  // another background does not
    // A blinking cell shows its glyph in one half of the cycle and its
    // background alone in the other; a steady cell never changes.
    CellLook shown = lookOf(cell('Y', blinkingYellowOnRed), false, d);
    EXPECT_EQ(shown, lookOf(cell('Y', yellowOnRed), false, d));
    EXPECT_EQ(lookOf(cell('Y', blinkingYellowOnRed), true, d), blank);
    EXPECT_EQ(lookOf(cell('Y', yellowOnRed), true, d), shown);
}

TEST(CellLook, WithoutColourBrightIsBoldAndBackgroundsReverse) {
    CellLook plain = lookOf(cell('x', 0x07), false, ColourDepth::None);
    EXPECT_FALSE(plain.bold);
    EXPECT_FALSE(plain.reverse);
    CellLook onRed = lookOf(cell('x', 0x4E), false, ColourDepth::None);
    EXPECT_TRUE(onRed.bold);
    EXPECT_TRUE(onRed.reverse);
    EXPECT_EQ(onRed.foreground, CellLook::kNoColour);
    EXPECT_EQ(onRed.background, CellLook::kNoColour);
}

// A full block is a blank on its colour wherever that colour can be a
// background (fonts leave seams and fringes around the glyph), and keeps
// its glyph where it cannot.
TEST(CellLook, AFullBlockIsABlankOnItsColourWhereThatCanBeABackground) {
    const int yellowOnRed = 0x4E, brownOnBlue = 0x16, blinkingBrownOnBlue = 0x96;
    struct Case {
        ColourDepth depth;
        int attr;
        bool blank;
        int colour;  // the blank's background, or the glyph's foreground
    };
    const Case cases[] = {
        {ColourDepth::Palette256, yellowOnRed, true, 227},
        {ColourDepth::Sixteen, yellowOnRed, true, 11},
        {ColourDepth::Eight, brownOnBlue, true, 3},
        {ColourDepth::Eight, yellowOnRed, false, 3},
        {ColourDepth::None, brownOnBlue, false, CellLook::kNoColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << int(c.depth) << " attribute " << c.attr);
        CellLook look = lookOf(cell(0xDB, c.attr), false, c.depth);
        EXPECT_EQ(look.blank(), c.blank);
        if (c.blank) {
            EXPECT_EQ(look.background, c.colour);
            EXPECT_EQ(look.foreground, CellLook::kNoColour);
        } else {
            EXPECT_EQ(look.glyph, U'█');
            EXPECT_EQ(look.foreground, c.colour);
            EXPECT_EQ(look.bold, (c.attr & 8) != 0);
        }
    }
    // A blinking block shows its cell's background in the hidden half.
    EXPECT_EQ(lookOf(cell(0xDB, blinkingBrownOnBlue), true, ColourDepth::Sixteen),
              lookOf(cell(' ', 0x10), false, ColourDepth::Sixteen));
}
