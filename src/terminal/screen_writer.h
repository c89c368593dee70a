// The terminal output: turns what the terminal shows into the next picture
// with the fewest bytes it can find. It remembers every cell it drew, the
// terminal's pen (colours and attributes) and the cursor, and sends only the
// cells that look different, in screen order: the foreground alone when only
// it changed, no colour for a blank on the pen's background, the cheapest
// cursor motion (rewriting a few unchanged cells, a relative move or an
// absolute one), and never a reset between cells. A blank still carries a
// foreground to the terminal, and some terminals draw a seam where blanks of
// two foregrounds meet: every run of blanks on one coloured background is
// kept to one foreground (the pen's, or the one its unchanged blanks have,
// whichever costs less). Fonts draw box-drawing and block glyphs a pixel
// into the cells beside them, and a terminal clears only the cell it
// writes: when such a glyph is replaced, its unchanged neighbours are
// written again, and so is a neighbour whose own glyph reaches into the cell
// replaced. Pure: bytes are appended to a string, so tests need no terminal.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cell_look.h"
#include "terminfo.h"

class ScreenWriter {
public:
    // Rows [top, bottom) by columns [left, right), 0-based.
    struct Area {
        int top = 0, left = 0, bottom = 0, right = 0;
    };

    explicit ScreenWriter(TerminalCapabilities caps);

    // A window of `rows` x `columns` whose contents, pen and cursor are
    // unknown: the next `draw` sends every cell.
    void reset(int rows, int columns);
    // Appends to `out` what turns the terminal's picture into `picture`
    // (rows x columns looks, row-major). Nothing when nothing changed.
    // `changed`, when given, is where the picture may differ from the last
    // one drawn: only its rows are compared, so that a large window with a
    // small picture costs no more than a small one.
    void draw(const std::vector<CellLook>& picture, std::string& out, const Area* changed = nullptr);
    // Appends the cheapest motion to (row, column), 0-based.
    void moveCursor(int row, int column, std::string& out);

private:
    struct Pen {
        short foreground = CellLook::kNoColour;  // kNoColour: the terminal's default
        short background = CellLook::kNoColour;
        bool bold = false;
        bool reverse = false;
    };
    // Expansions of a one-parameter capability, made once each.
    struct Cache {
        std::string capability;
        std::vector<std::string> values;
        std::vector<bool> done;
        const std::string& operator()(int n);
    };

    // What a blank leaves on the terminal besides its background.
    struct Ink {
        short foreground = CellLook::kNoColour;
        bool bold = false;
        bool operator==(const Ink&) const = default;
    };

    // A blank whose ink can show: on a coloured background, not reversed.
    bool inked(const CellLook& look) const;
    // Chooses the ink of the run of inked blanks starting at `first` in
    // `picture`, and marks its unchanged blanks of another ink to be written
    // again; [before_, first) and [end, after_) are its blocks beyond the
    // columns worked on that must be written again too.
    void planRun(const std::vector<CellLook>& picture, int first);
    // Where the run of inked blanks that ends just before the columns worked
    // on begins, and where the one that begins just after them ends.
    int blockStart(const std::vector<CellLook>& picture, int row);
    int blockEnd(const std::vector<CellLook>& picture, int row);
    void writeCell(const std::vector<CellLook>& picture, int i, std::string& out);
    // Whether the inked blank at `i` joins a run of unchanged blanks all in
    // the blanks' own ink (its other blanks written this frame aside).
    bool inSettledRun(const std::vector<CellLook>& picture, int i) const;
    // Writes first, in one pen, the blanks that replace a glyph in such a
    // run: a star of the glitter going costs its motion alone, not a colour
    // change between two stars or the run written again.
    void writeSettledBlanks(const std::vector<CellLook>& picture, const Area& area, std::string& out);
    // Whether the row's cells in [from, to) look as drawn.
    bool rowShown(const std::vector<CellLook>& picture, int row, int from, int to) const;
    // Marks the unchanged cells of `row` beside a replaced glyph that
    // reaches past its cell, or whose own glyph reaches into a replaced one.
    void markFringes(const std::vector<CellLook>& picture, int row);
    void drawRow(const std::vector<CellLook>& picture, int row, std::string& out);
    bool fits(const CellLook& look, const Ink* ink = nullptr) const;
    void setPen(const CellLook& look, const Ink* ink, std::string& out);
    const std::string& address(int row, int column);
    bool horizontal(int row, int from, int to, std::string& best) const;
    bool rewritable(int row, int from, int to, std::string* bytes) const;
    std::string colourParameters(Cache& cache, int colour);

    TerminalCapabilities caps_;
    bool ansi_ = false;  // attributes and colours are ECMA-48 SGR sequences: they can be combined
    bool skipLastCell_ = false;
    short blankForeground_ = CellLook::kNoColour;  // what a blank sets when the pen has no foreground
    int rows_ = 0, columns_ = 0;
    std::vector<CellLook> shown_;
    std::vector<Ink> ink_;  // as the terminal holds it under each cell drawn
    std::vector<bool> known_;
    // This frame's plan: the ink each inked blank of a run gets, and the
    // unchanged cells to be written again for it.
    std::vector<Ink> runInk_;
    std::vector<bool> rewrite_;
    std::vector<bool> fringe_;                  // this frame's neighbours of replaced glyphs, by column
    int lo_ = 0, hi_ = 0;                       // the columns worked on
    std::vector<int> blockStarts_, blockEnds_;  // by row, for these columns; -1 not yet found
    int before_ = 0, after_ = 0;
    std::vector<std::pair<Ink, int>> heldInks_;  // a run's unchanged inks and their counts, kept for its space
    bool fresh_ = true;                          // nothing drawn since the reset
    bool penKnown_ = false;
    Pen pen_;
    bool cursorKnown_ = false;
    int row_ = 0, column_ = 0;

    // Mutable caches: the option search is logically const.
    mutable Cache right_, left_, up_, down_, columnAddress_, rowAddress_;
    Cache foreground_, background_;
    std::vector<std::string> addresses_;  // cursor addresses by cell, made on demand
};
