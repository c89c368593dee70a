// How a screen cell looks on a terminal: its glyph, its colours as terminal
// colour numbers and the attributes standing in for colours a terminal
// lacks, for each colour depth a terminal may have. Pure, so that the writer
// can compare looks rather than bytes and tests need no terminal.
#pragma once

#include "console.h"

enum class ColourDepth {
    Palette256,  // the VGA colours picked from the 256-colour cube
    Sixteen,     // the eight colours and their bright versions
    Eight,       // eight colours; the bright ones are drawn bold
    None,        // no colour: bold for bright, reverse for a coloured background
};

struct CellLook {
    static constexpr short kNoColour = -1;
    char32_t glyph = U' ';
    // Terminal colour numbers; kNoColour without colours, and as the
    // foreground of a blank, which shows none.
    short foreground = kNoColour;
    short background = kNoColour;
    bool bold = false;
    bool reverse = false;
    bool blank() const { return glyph == U' '; }
    bool operator==(const CellLook&) const = default;
};

// The depth to use for a terminal with `colours` colours (terminfo's
// "colors"; 0 or less when it has none).
ColourDepth depthFor(int colours);

// The look of `cell`; `blinkHidden` is the half of the blink cycle in which
// blinking foregrounds are not shown. Blanks look alike whatever their
// foreground.
CellLook lookOf(ScreenCell cell, bool blinkHidden, ColourDepth depth);

// The terminal's colour number for PC colour 0-15.
int terminalColour(ColourDepth depth, int pcColour);
