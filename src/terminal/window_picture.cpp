// The window's picture: margins as black blanks, the screen's looks inside,
// the too-small message's lines word-wrapped and centred in white on black.
#include "window_picture.h"

#include <algorithm>
#include <string>

namespace {

// A window size becomes a WindowLayout in layoutFor, and the compose functions turn that into a
// row-by-row array of looks. The caller picks composeWindow or composeTooSmall by the layout's
// tooSmall flag; both resize the array and fill it with the blank made here. composeScreen
// overwrites only the screen's rectangle, so it needs an array already sized for the same layout.
// screenCellAt goes the other way, from a window cell back to a screen cell.
CellLook blankLook(ColourDepth depth) { return lookOf(ScreenCell{' ', Colour::White}, false, depth); }

// Its lines, each word-wrapped on its own ("" a blank line): the window's
// size and the size needed, then how to go on.
std::vector<std::string> tooSmallMessage(int rows, int columns, bool beforeStart) {
    return {"This window is " + std::to_string(columns) + " columns by " + std::to_string(rows) + " rows.",
            "Please make it at least " + std::to_string(kScreenColumns) + " columns by " + std::to_string(kScreenRows) +
                " rows.",
            "", beforeStart ? "Press Q to quit." : "The program goes on where it was once the window is large enough."};
}

}  // namespace

WindowLayout layoutFor(int rows, int columns) {
    WindowLayout layout;
    // A size of 0 is raised to 1 so that a picture has at least one cell; tooSmall is still judged
    // by the size given.
    layout.rows = std::max(rows, 1);
    layout.columns = std::max(columns, 1);
    layout.tooSmall = rows < kScreenRows || columns < kScreenColumns;
    if (!layout.tooSmall) {
        // Halves are rounded down, so an odd spare row or column goes below or to the right: 26
        // rows give top 0.
        layout.top = (rows - kScreenRows) / 2;
        layout.left = (columns - kScreenColumns) / 2;
    }
    return layout;
}

std::optional<std::pair<int, int>> screenCellAt(const WindowLayout& layout, int row, int column) {
    if (layout.tooSmall) return std::nullopt;
    // A 1-based cell less a 0-based offset stays 1-based: with top 3, window row 4 is screen row 1
    // and row 29 becomes 26, which is outside.
    const int r = row - layout.top, c = column - layout.left;
    if (r < 1 || r > kScreenRows || c < 1 || c > kScreenColumns) return std::nullopt;
    return std::pair{r, c};
}

void composeWindow(const WindowLayout& layout, const CellArray& cells, bool blinkHidden, ColourDepth depth,
                   std::vector<CellLook>& picture) {
    picture.assign(static_cast<std::size_t>(layout.rows * layout.columns), blankLook(depth));
    composeScreen(layout, cells, blinkHidden, depth, picture);
}

void composeScreen(const WindowLayout& layout, const CellArray& cells, bool blinkHidden, ColourDepth depth,
                   std::vector<CellLook>& picture) {
    for (int r = 0; r < kScreenRows; ++r) {
        // Holds only for a layout that is not tooSmall; otherwise the screen's rows would run past
        // the picture's.
        CellLook* row = &picture[(layout.top + r) * layout.columns + layout.left];
        for (int c = 0; c < kScreenColumns; ++c) row[c] = lookOf(cells[r * kScreenColumns + c], blinkHidden, depth);
    }
}

void composeTooSmall(const WindowLayout& layout, bool beforeStart, ColourDepth depth, std::vector<CellLook>& picture) {
    picture.assign(static_cast<std::size_t>(layout.rows * layout.columns), blankLook(depth));
    std::vector<std::string> lines;
    const int width = layout.columns;
    for (std::string text : tooSmallMessage(layout.rows, layout.columns, beforeStart)) {
        if (text.empty()) lines.emplace_back();
        while (!text.empty()) {
            std::size_t cut = text.size();
            if (static_cast<int>(cut) > width) {
                // The search starts at index `width`, one past the last column, so a word that
                // ends exactly at the edge still fits.
                cut = text.rfind(' ', width);
                // A word longer than the line is split at the edge. As the width is at least 1,
                // each round removes something and the loop ends.
                if (cut == std::string::npos || cut == 0) cut = width;
            }
            lines.push_back(text.substr(0, cut));
            text.erase(0, cut);
            if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        }
    }
    // Six lines in 10 rows start at row 2; with more lines than rows the message starts at the top
    // and its end is cut off.
    int row = std::max((layout.rows - static_cast<int>(lines.size())) / 2, 0);
    for (const std::string& line : lines) {
        if (row >= layout.rows) break;
        int column = std::max((layout.columns - static_cast<int>(line.size())) / 2, 0);
        for (std::size_t i = 0; i < line.size() && column + static_cast<int>(i) < layout.columns; ++i) {
            ScreenCell cell{static_cast<uint8_t>(line[i]), Colour::White};
            picture[row * layout.columns + column + i] = lookOf(cell, false, depth);
        }
        ++row;
    }
}
