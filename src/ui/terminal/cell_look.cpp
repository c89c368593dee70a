// Cell looks: code page 437 glyphs, PC colours in terminal colour numbers and
// the colour pair numbering shared by the presenter and its set-up.
#include "cell_look.h"

#include "cp437.h"

namespace {

constexpr int kBlinkBit = 0x80;
constexpr int kBrightBit = 8;

// The terminal's first eight colours run black, red, green, yellow, blue,
// magenta, cyan, white; the PC's run black, blue, green, cyan, red, magenta,
// brown, white.
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC palette's nearest colours in the 256-colour cube: black, blue,
// green, cyan, red, magenta, brown, white, then the bright ones.
constexpr int kCubeOf[16] = {16, 19, 34, 37, 124, 127, 130, 145, 59, 63, 83, 87, 203, 207, 227, 231};

// Pair 0 is white on black; the combinations before it move up by one.
constexpr int kWhiteOnBlack = Colour::White;

int foregroundsOf(ColourDepth depth) { return depth == ColourDepth::Eight ? 8 : 16; }

bool isBlank(uint8_t ch) { return cp437::kGlyphs[ch] == U' ' || cp437::kGlyphs[ch] == U'\u00A0'; }

}  // namespace

ColourDepth depthFor(int colours, int pairs) {
    if (colours >= 256 && pairs >= pairCount(ColourDepth::Palette256)) return ColourDepth::Palette256;
    if (colours >= 16 && pairs >= pairCount(ColourDepth::Sixteen)) return ColourDepth::Sixteen;
    if (colours >= 8 && pairs >= pairCount(ColourDepth::Eight)) return ColourDepth::Eight;
    return ColourDepth::None;
}

int pairCount(ColourDepth depth) {
    if (depth == ColourDepth::None) return 1;
    return foregroundsOf(depth) * 8;
}

void pairColours(ColourDepth depth, int pair, int& foreground, int& background) {
    int index = pair == 0 ? kWhiteOnBlack : pair <= kWhiteOnBlack ? pair - 1 : pair;
    foreground = index % foregroundsOf(depth);
    background = index / foregroundsOf(depth);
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
    CellLook look;
    look.glyph = blank ? U' ' : cp437::kGlyphs[cell.ch];
    if (blank) foreground = Colour::White;  // any foreground would look the same
    switch (depth) {
        case ColourDepth::None:
            look.bold = foreground & kBrightBit;
            look.reverse = background != Colour::Black;
            return look;
        case ColourDepth::Eight:
            look.bold = foreground & kBrightBit;
            foreground &= 7;
            break;
        default: break;
    }
    int index = background * foregroundsOf(depth) + foreground;
    look.pair = static_cast<short>(index == kWhiteOnBlack ? 0 : index < kWhiteOnBlack ? index + 1 : index);
    return look;
}
