// Cell looks: glyphs for every byte, colour pairs for every colour
// combination at each depth, blanks and blinking.
#include <gtest/gtest.h>

#include <set>

#include "cell_look.h"

namespace {

constexpr ColourDepth kDepths[] = {ColourDepth::Palette256, ColourDepth::Sixteen, ColourDepth::Eight};

ScreenCell cell(int ch, int attr) { return ScreenCell{static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)}; }

}  // namespace

TEST(CellLook, EveryColourCombinationHasItsOwnPair) {
    for (ColourDepth depth : kDepths) {
        std::set<short> pairs;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 16; ++fg) {
                SCOPED_TRACE(testing::Message() << "depth " << int(depth) << " fg " << fg << " bg " << bg);
                CellLook look = lookOf(cell('A', bg * 16 + fg), false, depth);
                ASSERT_GE(look.pair, 0);
                ASSERT_LT(look.pair, pairCount(depth));
                int pairFg = -1, pairBg = -1;
                pairColours(depth, look.pair, pairFg, pairBg);
                EXPECT_EQ(pairBg, bg);
                if (depth == ColourDepth::Eight) {
                    EXPECT_EQ(pairFg, fg & 7);
                    EXPECT_EQ(look.bold, fg >= 8);  // bright colours are drawn bold
                } else {
                    EXPECT_EQ(pairFg, fg);
                    EXPECT_FALSE(look.bold);
                }
                pairs.insert(look.pair);
            }
        }
        EXPECT_EQ(static_cast<int>(pairs.size()), pairCount(depth));
        // Pair 0 is the terminal's default pair: white on black.
        EXPECT_EQ(lookOf(cell('A', Colour::White), false, depth).pair, 0);
    }
}

TEST(CellLook, PcColoursInTerminalNumbers) {
    struct Case {
        ColourDepth depth;
        int pc, terminal;
    };
    const Case cases[] = {
        {ColourDepth::Sixteen, Colour::Blue, 4},      {ColourDepth::Sixteen, Colour::Red, 1},
        {ColourDepth::Sixteen, Colour::Brown, 3},     {ColourDepth::Sixteen, Colour::Yellow, 11},
        {ColourDepth::Sixteen, Colour::Grey, 8},      {ColourDepth::Sixteen, Colour::BrightWhite, 15},
        {ColourDepth::Eight, Colour::Yellow, 3},      {ColourDepth::Eight, Colour::LightCyan, 6},
        {ColourDepth::Palette256, Colour::Brown, 130}, {ColourDepth::Palette256, Colour::Yellow, 227},
        {ColourDepth::Palette256, Colour::Black, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << int(c.depth) << " colour " << c.pc);
        EXPECT_EQ(terminalColour(c.depth, c.pc), c.terminal);
    }
}

TEST(CellLook, TheDepthFollowsColoursAndPairs) {
    EXPECT_EQ(depthFor(256, 65536), ColourDepth::Palette256);
    EXPECT_EQ(depthFor(256, 64), ColourDepth::Eight);  // too few pairs for 16 x 8
    EXPECT_EQ(depthFor(16, 256), ColourDepth::Sixteen);
    EXPECT_EQ(depthFor(8, 64), ColourDepth::Eight);
    EXPECT_EQ(depthFor(8, 63), ColourDepth::None);
    EXPECT_EQ(depthFor(0, 0), ColourDepth::None);
}

TEST(CellLook, GlyphsBlanksAndBlinking) {
    const int yellowOnRed = 0x4E, blinkingYellowOnRed = 0xCE;
    const ColourDepth d = ColourDepth::Sixteen;
    EXPECT_EQ(lookOf(cell(0x01, 7), false, d).glyph, U'☺');  // control codes are glyphs
    EXPECT_EQ(lookOf(cell(0x1B, 7), false, d).glyph, U'←');
    EXPECT_EQ(lookOf(cell(0x7F, 7), false, d).glyph, U'⌂');
    EXPECT_EQ(lookOf(cell(0xC9, 7), false, d).glyph, U'╔');
    EXPECT_EQ(lookOf(cell(0xDB, 7), false, d).glyph, U'█');
    // A blank looks the same whatever its foreground, and so do the other blanks.
    CellLook blank = lookOf(cell(' ', 0x4E), false, d);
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
    EXPECT_EQ(onRed.pair, 0);
}
