// The changed-cell bound, priced in the sequences of a 256-colour terminal.
#include "changed_cell_bound.h"

#include <algorithm>
#include <string>

#include "test_terminal.h"

namespace {

// Replays recorded chunks through a test terminal and sets the bytes sent against a computed price
// for the cells that changed. measureOutput gathers chunks into frames and, at each frame's end,
// gives Pricer the screen before and after. One Pricer serves the whole replay because the last
// written colours carry over from frame to frame, so frames must be priced in order.
constexpr double kFrameGap = 0.005;  // chunks closer than this belong to one frame

long digits(int n) { return static_cast<long>(std::to_string(n).size()); }

// The SGR parameters that set colour n as foreground (base 30) or background (base 40).
long colourParameters(int n, int base) {
    if (n < 8) return 2;
    if (n < 16) return base == 30 ? 2 : 3;  // 9x, 10x
    return 5 + digits(n);                   // 38;5;n
}

long utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

struct Pricer {
    int columns;
    int foreground = -2, background = -2;  // the last written; -2 none yet
    long price(const std::vector<TerminalCell>& before, const std::vector<TerminalCell>& after) {
        long bytes = 0;
        long last = -2;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (sameLook(before[i], after[i])) continue;
            const TerminalCell& cell = after[i];
            int row = static_cast<int>(i) / columns, column = static_cast<int>(i) % columns;
            // last starts at -2 so that even cell 0 needs a jump. A cell right after the last one
            // needs none, even where a new row begins.
            if (static_cast<long>(i) != last + 1) {
                long jump = 4 + digits(row + 1) + digits(column + 1);  // ESC [ r ; c H
                if (last >= 0 && last / columns == row) {
                    jump = std::min(jump, 3 + digits(column + 1));  // ESC [ c G
                    // The cursor rests one past the last written cell: from cell 10 to cell 12 it
                    // moves ahead by 1, and that move can leave out its number, so 3 bytes do.
                    long ahead = static_cast<long>(i) - last - 1;
                    jump = std::min(jump, ahead == 1 ? 3 : 3 + digits(static_cast<int>(ahead)));  // ESC [ n C
                }
                bytes += jump;
            }
            bool blank = isBlankGlyph(cell.glyph);
            bool newForeground = !blank && cell.foreground != foreground;
            bool newBackground = cell.background != background;
            if (newForeground && newBackground) {
                // One sequence carries both: foreground 12 on background 3 costs 3 + 2 + 1 + 2 = 8
                // bytes, against 10 for two sequences.
                bytes += 3 + colourParameters(cell.foreground, 30) + 1 + colourParameters(cell.background, 40);
            } else if (newForeground) {
                bytes += 3 + colourParameters(cell.foreground, 30);
            } else if (newBackground) {
                bytes += 3 + colourParameters(cell.background, 40);
            }
            if (!blank) foreground = cell.foreground;
            background = cell.background;
            bytes += utf8Length(cell.glyph);
            last = static_cast<long>(i);
        }
        return bytes;
    }
};

}  // namespace

OutputFigures measureOutput(const std::vector<OutputChunk>& chunks, int rows, int columns, double from, double to) {
    OutputFigures figures;
    figures.seconds = to - from;
    TestTerminal screen(rows, columns);
    Pricer pricer{columns};
    std::vector<TerminalCell> before = screen.cells();
    long frameBytes = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        screen.feed(chunks[i].bytes);
        frameBytes += static_cast<long>(chunks[i].bytes.size());
        bool frameEnds = i + 1 == chunks.size() || chunks[i + 1].seconds - chunks[i].seconds >= kFrameGap;
        if (!frameEnds) continue;
        // Frames outside the span are priced too, to keep the colours and the before screen
        // current. A frame counts whole, by the time of its last chunk.
        long price = pricer.price(before, screen.cells());
        before = screen.cells();
        if (chunks[i].seconds >= from && chunks[i].seconds <= to) {
            figures.bytes += frameBytes;
            figures.bound += price;
            ++figures.frames;
        }
        frameBytes = 0;
    }
    return figures;
}
