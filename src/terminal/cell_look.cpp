// Cell looks: code page 437 glyphs and PC colours in terminal colour numbers.
#include "cell_look.h"

#include "cp437.h"

namespace {

constexpr int kBlinkBit = 0x80;
constexpr int kBrightBit = 8;
constexpr uint8_t kFullBlock = 0xDB;

// The terminal's first eight colours run black, red, green, yellow, blue,
// magenta, cyan, white; the PC's run black, blue, green, cyan, red, magenta,
// brown, white.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA palette's colours in the 256-colour cube (levels 0, 95, 135, 175,
// 215, 255 against the VGA's 0, 85, 170, 255): black, blue, green, cyan, red,
// magenta, brown, white, then the bright ones.
constexpr int kCubeOf[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};

bool isBlank(uint8_t ch) { return cp437::kGlyphs[ch] == U' ' || cp437::kGlyphs[ch] == U'\u00A0'; }

}  // namespace

ColourDepth depthFor(int colours) {
    if (colours >= 256) return ColourDepth::Palette256;
    if (colours >= 16) return ColourDepth::Sixteen;
    if (colours >= 8) return ColourDepth::Eight;
    return ColourDepth::None;
}

int terminalColour(ColourDepth depth, int pcColour) {
    pcColour &= 15;
    if (depth == ColourDepth::Palette256) return kCubeOf[pcColour];
    int base = kAnsiOf[pcColour & 7];
    return depth == ColourDepth::Sixteen && (pcColour & kBrightBit) ? base + 8 : base;
}

CellLook lookOf(ScreenCell cell, bool blinkHidden, ColourDepth depth) {
    int foreground = cell.attr & 15;
    int background = (cell.attr >> 4) & 7;
    bool blank = isBlank(cell.ch) || (blinkHidden && (cell.attr & kBlinkBit));
    // Fonts leave the full block's top row or an edge unfilled, and some
    // draw it a pixel into the next cell: where its colour can be a
    // background it is a blank on that colour instead (not a bright colour
    // on eight colours, nor anything without colour).
    if (!blank && cell.ch == kFullBlock &&
        (depth == ColourDepth::Palette256 || depth == ColourDepth::Sixteen ||
         (depth == ColourDepth::Eight && !(foreground & kBrightBit)))) {
        blank = true;
        background = foreground;
    }
    CellLook look;
    look.glyph = blank ? U' ' : cp437::kGlyphs[cell.ch];
    switch (depth) {
        case ColourDepth::None:
            look.bold = !blank && (foreground & kBrightBit);
            look.reverse = background != Colour::Black;
            return look;
        case ColourDepth::Eight:
            look.bold = !blank && (foreground & kBrightBit);
            foreground &= 7;
            break;
        default:
            break;
    }
    if (!blank) look.foreground = static_cast<short>(terminalColour(depth, foreground));
    look.background = static_cast<short>(terminalColour(depth, background));
    return look;
}
