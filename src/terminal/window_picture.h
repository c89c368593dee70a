// What the whole terminal window shows: the 80 x 25 screen centred on black
// in a window at least that large, or, in a smaller one, the request to
// enlarge it. Every cell has explicit colours, margins included, so that a
// terminal with a light background shows no patchwork.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "cell_look.h"

struct WindowLayout {
    int rows = 0, columns = 0;
    int top = 0, left = 0;  // where the screen's first cell goes, 0-based
    bool tooSmall = false;
};

WindowLayout layoutFor(int rows, int columns);

// The screen cell (row, column, 1-based) under the window's 1-based cell, as
// a mouse report names it; nothing outside the screen or in a window too
// small to show it.
std::optional<std::pair<int, int>> screenCellAt(const WindowLayout& layout, int row, int column);

// Fills `picture` with rows x columns looks.
void composeWindow(const WindowLayout& layout, const CellArray& cells, bool blinkHidden, ColourDepth depth,
                   std::vector<CellLook>& picture);
// Puts the screen's looks into a picture that `composeWindow` made for the
// same layout, its margins left as they are.
void composeScreen(const WindowLayout& layout, const CellArray& cells, bool blinkHidden, ColourDepth depth,
                   std::vector<CellLook>& picture);
// The too-small message names the window's size and the size needed; before
// the screen has ever been seen (`beforeStart`) it offers Q to quit, later it
// says that the program goes on once the window is large enough.
void composeTooSmall(const WindowLayout& layout, bool beforeStart, ColourDepth depth, std::vector<CellLook>& picture);
