// How a screen cell looks on a curses terminal: its glyph, colour pair and
// attributes, for each colour depth a terminal may have. Pure, so that the
// presenter can compare looks rather than bytes and tests need no terminal.
#pragma once

#include "console.h"

enum class ColourDepth {
    Palette256,  // the PC palette picked from the 256-colour cube
    Sixteen,     // the eight colours and their bright versions
    Eight,       // eight colours; the bright ones are drawn bold
    None,        // no colour: bold for bright, reverse for a coloured background
};

struct CellLook {
    char32_t glyph = U' ';
    short pair = 0;
    bool bold = false;
    bool reverse = false;
    bool operator==(const CellLook&) const = default;
};

// The depth to use for a terminal with `colours` colours and `pairs` colour
// pairs (curses' COLORS and COLOR_PAIRS; 0 when it has no colour).
ColourDepth depthFor(int colours, int pairs);

// The look of `cell`; `blinkHidden` is the half of the blink cycle in which
// blinking foregrounds are not shown. Blanks look alike whatever their
// foreground.
CellLook lookOf(ScreenCell cell, bool blinkHidden, ColourDepth depth);

// The colour pairs the depth uses: pair 0 is white on black (the terminal's
// default pair, set to that), pairs 1 to count - 1 the rest.
int pairCount(ColourDepth depth);
// The PC foreground and background of pair `pair`.
void pairColours(ColourDepth depth, int pair, int& foreground, int& background);
// The terminal's colour number for PC colour 0-15.
int terminalColour(ColourDepth depth, int pcColour);
