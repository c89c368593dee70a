// The screen writer's bytes for the cases that cost: a foreground alone, a
// blank on the pen's background, short gaps rewritten and long ones jumped,
// colours coming back, frames with nothing new; and, replayed through the
// test terminal (libvterm), pictures that come out exactly as meant.
#include "screen_writer.h"

#include <gtest/gtest.h>

#include <random>

#include "test_terminal.h"

namespace {

// tmux-256color's entry, as its terminfo states it.
TerminalCapabilities tmuxCapabilities() {
    TerminalCapabilities caps;
    caps.cursorAddress = "\033[%i%p1%d;%p2%dH";
    caps.columnAddress = "\033[%i%p1%dG";
    caps.rowAddress = "\033[%i%p1%dd";
    caps.right = "\033[%p1%dC";
    caps.left = "\033[%p1%dD";
    caps.up = "\033[%p1%dA";
    caps.down = "\033[%p1%dB";
    caps.right1 = "\033[C";
    caps.left1 = "\b";
    caps.up1 = "\033M";
    caps.down1 = "\n";
    caps.carriageReturn = "\r";
    caps.foreground = "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    caps.background = "\033[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    caps.resetAttributes = "\033[m\017";
    caps.bold = "\033[1m";
    caps.reverse = "\033[7m";
    caps.autoMargins = true;
    caps.eatsNewline = true;
    caps.colours = 256;
    return caps;
}

// screen's entry: eight colours, bright ones bold.
TerminalCapabilities screenCapabilities() {
    TerminalCapabilities caps = tmuxCapabilities();
    caps.foreground = "\033[3%p1%dm";
    caps.background = "\033[4%p1%dm";
    caps.colours = 8;
    return caps;
}

constexpr int kRows = 3, kColumns = 10;
constexpr uint8_t kYellowOnRed = 0x4E, kCyanOnRed = 0x43, kLightCyanOnRed = 0x4B, kYellowOnBlue = 0x1E;
constexpr uint8_t kWhiteOnBlack = 0x07, kBrightWhiteOnBlack = 0x0F;

struct Picture {
    ColourDepth depth = ColourDepth::Palette256;
    std::vector<CellLook> looks = std::vector<CellLook>(kRows * kColumns, lookOf({' ', kYellowOnRed}, false, depth));
    Picture& put(int row, int column, std::string_view text, uint8_t attr) {
        for (std::size_t i = 0; i < text.size(); ++i)
            looks[row * kColumns + column + i] = lookOf({static_cast<uint8_t>(text[i]), attr}, false, depth);
        return *this;
    }
};

// The bytes of the second frame, after a first one drawn whole.
std::string change(const Picture& before, const Picture& after, TerminalCapabilities caps = tmuxCapabilities()) {
    ScreenWriter writer(caps);
    writer.reset(kRows, kColumns);
    std::string out;
    writer.draw(before.looks, out);
    out.clear();
    writer.draw(after.looks, out);
    return out;
}

}  // namespace

TEST(ScreenWriter, SendsOnlyWhatChangedWithTheFewestBytes) {
    Picture base;
    base.put(0, 0, "abcdefghij", kYellowOnRed).put(1, 0, "klmnopqrst", kYellowOnRed);
    struct Case {
        const char* name;
        Picture after;
        std::string bytes;
    };
    Picture fgOnly = base, blankSameBackground = base, shortGap = base, longGap = base, nextRow = base;
    Picture colourBack = base, backgroundOnly = base, both = base, blankNewForeground = base, below = base;
    fgOnly.put(0, 1, "b", kLightCyanOnRed);
    blankSameBackground.put(0, 1, " ", kYellowOnRed);
    shortGap.put(0, 1, "BC", kYellowOnRed).put(0, 4, "E", kYellowOnRed);
    longGap.put(0, 1, "B", kYellowOnRed).put(0, 8, "I", kYellowOnRed);
    nextRow.put(0, 8, "I", kYellowOnRed).put(1, 2, "M", kYellowOnRed);
    below.put(0, 8, "I", kYellowOnRed).put(1, 9, "T", kYellowOnRed);
    colourBack.put(0, 2, "c", kCyanOnRed).put(0, 4, "e", kCyanOnRed).put(0, 3, "D", kYellowOnRed);
    backgroundOnly.put(1, 3, "n", kYellowOnBlue);
    both.put(1, 3, "n", kWhiteOnBlack);
    blankNewForeground.put(2, 4, " ", kCyanOnRed);  // a blank looks the same whatever its foreground
    const Case cases[] = {
        {"a foreground alone", fgOnly, "\033[1;2H\033[38;5;87mb"},
        // The pen stays light cyan: a blank shows only the background.
        {"a blank on the pen's background", blankSameBackground, "\033[1;2H "},
        {"a short gap rewritten", shortGap, "\033[1;2HBCdE"},
        {"a long gap jumped", longGap, "\033[1;2HB\033[9GI"},
        // A line feed moves down alone (the terminal's modes translate none).
        {"another row", nextRow, "\033[1;9HI\n\rklM"},
        {"straight down a row", below, "\033[1;9HI\nT"},
        {"a colour and back", colourBack, "\033[1;3H\033[38;5;37mc\033[38;5;227mD\033[38;5;37me"},
        {"a background alone", backgroundOnly, "\033[2;4H\033[48;5;19mn"},
        {"both colours in one sequence", both, "\033[2;4H\033[38;5;145;48;5;16mn"},
        {"a blank's foreground", blankNewForeground, ""},
        {"nothing", base, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(change(base, c.after), c.bytes);
    }
}

// A blank that joins a run of blanks takes the run's foreground, or gives the
// run the pen's, whichever costs fewer bytes; but a run written again anyway
// settles in the blanks' own white (37, the shortest change) when that costs
// at most five bytes more. A glyph going from a settled run is written before
// the rest of the frame, in that white, so that it never costs the run.
TEST(ScreenWriter, ABlankJoiningARunLeavesItOneForeground) {
    Picture base, cyan, back;
    base.put(0, 0, "ab", kYellowOnRed);
    cyan = base;
    cyan.put(0, 5, "x", kCyanOnRed);
    ScreenWriter writer(tmuxCapabilities());
    writer.reset(kRows, kColumns);
    TestTerminal terminal(kRows, kColumns);
    std::string out;
    auto draw = [&](const Picture& p) {
        out.clear();
        writer.draw(p.looks, out);
        terminal.feed(out);
    };
    auto oneForeground = [&] {
        for (int c = 3; c < kColumns; ++c) EXPECT_EQ(terminal.at(0, c).foreground, terminal.at(0, 2).foreground) << c;
    };
    for (const Picture* p : {&base, &cyan}) draw(*p);
    // Seven blanks written again with the pen's cyan would cost less than the
    // yellow sent for one, and white five bytes more than cyan: white.
    draw(base);
    EXPECT_EQ(out, "\033[3G\033[37m        ");
    oneForeground();
    // The x going again costs its white and its blank alone.
    draw(cyan);
    draw(base);
    EXPECT_EQ(out, "\b\033[37m ");
    oneForeground();
}

// A box-drawing or block glyph reaches a pixel into the cells beside it, and
// a terminal clears only the cells it writes: when one is replaced, its
// unchanged neighbours are written again; a cell replaced beside an
// unchanged one has that one written with it, for its fringe to come back.
TEST(ScreenWriter, NeighboursOfAReplacedBlockGlyphAreWrittenAgain) {
    Picture base;
    base.put(0, 0,
             "ab\xDF"
             "cd",
             kYellowOnRed)
        .put(1, 0, "ef\xDCgh", kYellowOnRed);
    base.put(2, 0, "g\xDF\xDF\xDF\xDFh", kYellowOnRed);
    Picture gone = base, beside = base, after = base, wall = base, plain = base;
    wall.put(2, 2, "\xDC", kYellowOnRed);
    gone.put(0, 2, " ", kYellowOnRed);
    beside.put(1, 1, "F", kYellowOnRed);
    after.put(1, 3, "G", kYellowOnRed);
    plain.put(0, 4, "D", kYellowOnRed);
    struct Case {
        const char* name;
        Picture after;
        std::string bytes;
    };
    const Case cases[] = {
        {"a half block gone", gone, "\033[1;2Hb c"},
        {"a letter before a half block", beside, "\033[2;2HF\u2584"},
        {"a letter after a half block", after, "\033[2;3H\u2584G"},
        // The glyphs alike on each side go in one run with it.
        {"a half block in a wall", wall, "\033[3;2H\u2580\u2584\u2580\u2580"},
        {"letters alone", plain, "\033[1;5HD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(change(base, c.after), c.bytes);
    }
}

// Told where the picture may have changed, the writer sends what it sends
// when it compares everything: random frames that change only a screen in
// the middle of a larger window, whose margins are blanks of its own
// background, come out byte for byte the same.
TEST(ScreenWriter, AnAreaOfChangeGivesTheSameBytes) {
    const uint8_t glyphs[] = {' ', ' ', ' ', '.', 0xF9, 0xDB, 0xDC, 0xCD};
    const int rows = 9, columns = 31;
    const ScreenWriter::Area area{2, 9, 7, 21};
    for (uint8_t margin : {kWhiteOnBlack, kYellowOnRed}) {
        SCOPED_TRACE(static_cast<int>(margin));
        std::mt19937 random(11);
        ScreenWriter told(tmuxCapabilities()), whole(tmuxCapabilities());
        told.reset(rows, columns);
        whole.reset(rows, columns);
        std::vector<CellLook> picture(rows * columns, lookOf({' ', margin}, false, ColourDepth::Palette256));
        for (int frame = 0; frame < 300; ++frame) {
            for (int i = static_cast<int>(random() % 8); i > 0; --i) {
                const int row = area.top + static_cast<int>(random() % (area.bottom - area.top));
                const int column = area.left + static_cast<int>(random() % (area.right - area.left));
                const uint8_t attr = random() % 3 == 0 ? margin : static_cast<uint8_t>(random() % 128);
                picture[row * columns + column] = lookOf({glyphs[random() % 8], attr}, false, ColourDepth::Palette256);
            }
            std::string byArea, byAll;
            told.draw(picture, byArea, frame == 0 ? nullptr : &area);
            whole.draw(picture, byAll);
            ASSERT_EQ(byArea, byAll) << "frame " << frame;
        }
    }
}

TEST(ScreenWriter, TheFirstFrameResetsOnceAndDrawsEveryCellInExplicitColours) {
    Picture p;
    p.put(0, 0, "ab", kWhiteOnBlack);
    ScreenWriter writer(tmuxCapabilities());
    writer.reset(kRows, kColumns);
    std::string out;
    writer.draw(p.looks, out);
    // One reset, then white on black (not the terminal's default colours),
    // the blanks on red given their background alone.
    EXPECT_EQ(out.rfind("\033[1;1H\033[m\017\033[38;5;145;48;5;16mab\033[48;5;124m ", 0), 0u);
    EXPECT_EQ(out.find("\033[m", 7), std::string::npos);
    EXPECT_EQ(out.find("39"), std::string::npos);
    EXPECT_EQ(out.find("49"), std::string::npos);
    // A reset window is drawn whole again.
    writer.reset(kRows, kColumns);
    std::string again;
    writer.draw(p.looks, again);
    EXPECT_EQ(again, out);
}

TEST(ScreenWriter, EightColoursDrawBrightAsBoldAndTurnItOffWithoutAReset) {
    Picture base;
    base.depth = ColourDepth::Eight;
    base.looks.assign(kRows * kColumns, lookOf({' ', kWhiteOnBlack}, false, base.depth));
    base.put(0, 0, "ab", kWhiteOnBlack);
    Picture bright = base;
    bright.put(0, 0, "AB", kBrightWhiteOnBlack);
    Picture dim = bright;
    dim.put(0, 0, "a", kWhiteOnBlack);
    EXPECT_EQ(change(base, bright, screenCapabilities()), "\033[1;1H\033[1mAB");
    EXPECT_EQ(change(bright, dim, screenCapabilities()), "\033[1;1H\033[22ma");
    // A terminal whose attributes are not plain SGR needs the reset, and the
    // colours again after it.
    TerminalCapabilities odd = screenCapabilities();
    odd.bold = "\033[1;2m";
    EXPECT_EQ(change(bright, dim, odd), "\033[1;1H\033[m\017\033[37m\033[40ma");
}

// Random frames replayed through the test terminal come out exactly as
// meant, with one reset in all, never the terminal's default colours, and
// every run of blanks on one background in one foreground.
TEST(ScreenWriter, ReplayedFramesShowEveryPicture) {
    const uint8_t glyphs[] = {' ', '.', '+', 0xF9, 0xFA, 0x07, 0xDB, 'x'};
    for (ColourDepth depth : {ColourDepth::Palette256, ColourDepth::Eight}) {
        SCOPED_TRACE(static_cast<int>(depth));
        std::mt19937 random(7);
        TerminalCapabilities caps = depth == ColourDepth::Eight ? screenCapabilities() : tmuxCapabilities();
        const int rows = 6, columns = 17;
        ScreenWriter writer(caps);
        writer.reset(rows, columns);
        TestTerminal terminal(rows, columns);
        std::vector<CellLook> picture(rows * columns, lookOf({' ', kWhiteOnBlack}, false, depth));
        std::string all;
        for (int frame = 0; frame < 200; ++frame) {
            int changes = static_cast<int>(random() % 12);
            for (int i = 0; i < changes; ++i) {
                ScreenCell cell{glyphs[random() % 8], static_cast<uint8_t>(random() % 128)};
                picture[random() % picture.size()] = lookOf(cell, false, depth);
            }
            std::string out;
            writer.draw(picture, out);
            int row = static_cast<int>(random() % rows), column = static_cast<int>(random() % columns);
            writer.moveCursor(row, column, out);
            terminal.feed(out);
            all += out;
            ASSERT_EQ(terminal.cursorRow(), row);
            ASSERT_EQ(terminal.cursorColumn(), column);
            std::vector<TerminalCell> cells = terminal.cells();
            for (int i = 0; i < rows * columns; ++i) {
                const TerminalCell& shown = cells[i];
                const CellLook& meant = picture[i];
                SCOPED_TRACE(testing::Message() << "frame " << frame << " cell " << i);
                ASSERT_EQ(shown.glyph, meant.glyph);
                ASSERT_EQ(shown.background, meant.background);
                ASSERT_NE(shown.foreground, TerminalCell::kDefault);  // not even under a blank
                if (!meant.blank()) {
                    ASSERT_EQ(shown.foreground, meant.foreground);
                    ASSERT_EQ(shown.bold, meant.bold);
                }
                // A blank next to a blank on its background has its foreground.
                const bool sameRun = i % columns != 0 && meant.blank() && picture[i - 1].blank() &&
                                     meant.background == picture[i - 1].background;
                if (sameRun) {
                    ASSERT_EQ(shown.foreground, cells[i - 1].foreground);
                    ASSERT_EQ(shown.bold, cells[i - 1].bold);
                }
            }
        }
        EXPECT_EQ(all.find("\033[m", 10), std::string::npos);
    }
}
