// The window's picture: the screen centred with black margins in explicit
// colours, and the request to enlarge a window that is too small.
#include "window_picture.h"

#include <gtest/gtest.h>

#include <string>

// The tests check how a window's size decides what is drawn and which clicks count. The first two
// work out the look meant for each cell with lookOf and compare the whole picture, so a stray look
// in a margin fails as well as a misplaced letter. The third checks only the translation of
// coordinates. The layouts all come from layoutFor, which is thereby tested along with the
// functions that use it.
TEST(WindowPicture, TheScreenSitsCentredOnExplicitBlack) {
    CellArray cells;
    cells.fill(ScreenCell{'x', 0x4E});
    const ColourDepth depth = ColourDepth::Palette256;
    const CellLook black = lookOf({' ', 0x07}, false, depth), screen = lookOf({'x', 0x4E}, false, depth);
    // Without this check, margins left to the terminal's default background would pass, since the
    // expected black comes from the same lookOf.
    ASSERT_NE(black.background, CellLook::kNoColour);
    struct Case {
        int rows, columns, top, left;
    };
    // An exact fit, an even surplus (5 spare rows give 2, 20 spare columns give 10), and a single
    // spare row and column, which must not shift the screen.
    for (const Case& c : {Case{25, 80, 0, 0}, Case{30, 100, 2, 10}, Case{26, 81, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        WindowLayout layout = layoutFor(c.rows, c.columns);
        EXPECT_FALSE(layout.tooSmall);
        EXPECT_EQ(layout.top, c.top);
        EXPECT_EQ(layout.left, c.left);
        std::vector<CellLook> picture;
        composeWindow(layout, cells, false, depth, picture);
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(c.rows * c.columns));
        int inside = 0;
        for (int r = 0; r < c.rows; ++r) {
            for (int col = 0; col < c.columns; ++col) {
                bool in = r >= c.top && r < c.top + 25 && col >= c.left && col < c.left + 80;
                inside += in;
                ASSERT_EQ(picture[r * c.columns + col], in ? screen : black) << r << "," << col;
            }
        }
        // Guards the expectation itself: the rectangle taken as the screen must lie wholly inside
        // the window.
        EXPECT_EQ(inside, kScreenCells);
    }
}

TEST(WindowPicture, ATooSmallWindowNamesItsSizeAndHowToGoOn) {
    struct Case {
        int rows, columns;
        bool beforeStart;
        std::vector<std::string> lines;
        // 0-based, half the rows left over, rounded down: (24 - 4) / 2 = 10, (20 - 5) / 2 = 7, (10
        // - 6) / 2 = 2.
        int firstRow;
    };
    // At 80 columns nothing wraps. At 60 only the last sentence does, as its first 57 characters
    // fit and "enough." does not. At 30 both size sentences wrap while the blank line stays.
    const Case cases[] = {
        {24,
         80,
         true,
         {"This window is 80 columns by 24 rows.", "Please make it at least 80 columns by 25 rows.", "",
          "Press Q to quit."},
         10},
        {20,
         60,
         false,
         {"This window is 60 columns by 20 rows.", "Please make it at least 80 columns by 25 rows.", "",
          "The program goes on where it was once the window is large", "enough."},
         7},
        {10,
         30,
         true,
         {"This window is 30 columns by", "10 rows.", "Please make it at least 80", "columns by 25 rows.", "",
          "Press Q to quit."},
         2},
    };
    const CellLook black = lookOf({' ', 0x07}, false, ColourDepth::Sixteen);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        WindowLayout layout = layoutFor(c.rows, c.columns);
        EXPECT_TRUE(layout.tooSmall);
        std::vector<CellLook> picture;
        composeTooSmall(layout, c.beforeStart, ColourDepth::Sixteen, picture);
        for (int row = 0; row < c.rows; ++row) {
            // Negative above the message; those rows, the ones below it and the blank line all get
            // an empty `line`, so that the whole row is expected black.
            int i = row - c.firstRow;
            std::string line = i >= 0 && i < static_cast<int>(c.lines.size()) ? c.lines[i] : "";
            int column = (c.columns - static_cast<int>(line.size())) / 2;
            for (int k = 0; k < c.columns; ++k) {
                bool in = k >= column && k < column + static_cast<int>(line.size());
                CellLook meant =
                    in ? lookOf({static_cast<uint8_t>(line[k - column]), 0x07}, false, ColourDepth::Sixteen) : black;
                ASSERT_EQ(picture[row * c.columns + k], meant) << row << "," << k;
            }
        }
    }
}

// A mouse report's window cell as the screen's: the margins round a larger
// window and a window too small take no clicks.
TEST(WindowPicture, AWindowCellIsTheScreenCellUnderIt) {
    const WindowLayout large = layoutFor(31, 100);  // the screen from row 4, column 11
    EXPECT_EQ(screenCellAt(large, 4, 11), (std::pair{1, 1}));
    // The screen's last cell: 28 - 3 = 25 and 90 - 10 = 80.
    EXPECT_EQ(screenCellAt(large, 28, 90), (std::pair{25, 80}));
    // One cell beyond each edge in turn: above, below, left and right.
    for (auto [row, column] : {std::pair{3, 20}, {29, 20}, {10, 10}, {10, 91}})
        EXPECT_FALSE(screenCellAt(large, row, column)) << row << "," << column;
    EXPECT_EQ(screenCellAt(layoutFor(25, 80), 25, 80), (std::pair{25, 80}));
    // One row short is enough to refuse even the first cell.
    EXPECT_FALSE(screenCellAt(layoutFor(24, 80), 1, 1));
}
