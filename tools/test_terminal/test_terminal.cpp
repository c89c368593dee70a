// The adapter over libvterm: its screen layer keeps the cells; colours come
// back as the palette index that was sent, and libvterm's own default
// colours as kDefault.
#include "test_terminal.h"

#include <vterm.h>

#include "cp437.h"

namespace {

// The default flags are tested first because a default colour in libvterm also carries an ordinary
// index or RGB value, which the later lines would return as if it had been sent.
int colourNumber(const VTermColor& colour) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return TerminalCell::kDefault;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    // Red 1, green 2, blue 3 gives 0x1010203. The added kRgb keeps direct colours above the
    // palette's 0-255.
    return TerminalCell::kRgb + (colour.rgb.red << 16) + (colour.rgb.green << 8) + colour.rgb.blue;
}

// Replies to queries go nowhere: nobody reads them.
void discard(const char*, size_t, void*) {}

}  // namespace

bool isBlankGlyph(char32_t glyph) { return glyph == U' ' || glyph == U'\u00A0'; }

// Space and no-break space count as the same glyph. Unreversed blanks match whatever their
// foreground and bold, and blink is compared for visible glyphs only.
bool sameLook(const TerminalCell& a, const TerminalCell& b) {
    bool blankA = isBlankGlyph(a.glyph), blankB = isBlankGlyph(b.glyph);
    if (blankA != blankB || a.background != b.background || a.reverse != b.reverse) return false;
    if (blankA) return !a.reverse || (a.foreground == b.foreground && a.bold == b.bold);
    return a.glyph == b.glyph && a.foreground == b.foreground && a.bold == b.bold && a.blink == b.blink;
}

// screen_ is obtained from terminal_, so terminal_ has to stay declared first in the class. The
// screen belongs to the terminal and goes with it in vterm_free.
TestTerminal::TestTerminal(int rows, int columns)
    : terminal_(vterm_new(rows, columns)), screen_(vterm_obtain_screen(terminal_)), rows_(rows), columns_(columns) {
    vterm_set_utf8(terminal_, 1);
    vterm_output_set_callback(terminal_, discard, nullptr);
    vterm_screen_enable_altscreen(screen_, 1);
    // libvterm's screen layer needs this reset before its first use; it also erases the cells.
    vterm_screen_reset(screen_, 1);
}

TestTerminal::~TestTerminal() { vterm_free(terminal_); }

void TestTerminal::feed(std::string_view bytes) { vterm_input_write(terminal_, bytes.data(), bytes.size()); }

// rows_ and columns_ bound the loops in cells(), rowText() and text(), so they must change
// together with libvterm's size.
void TestTerminal::resize(int rows, int columns) {
    vterm_set_size(terminal_, rows, columns);
    rows_ = rows;
    columns_ = columns;
}

TerminalCell TestTerminal::at(int row, int column) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    TerminalCell out;
    // An erased cell has no character, and out keeps its space. Only the first code point is
    // taken, so combining marks are left out.
    if (cell.chars[0] != 0) out.glyph = cell.chars[0];
    out.foreground = colourNumber(cell.fg);
    out.background = colourNumber(cell.bg);
    out.bold = cell.attrs.bold;
    out.blink = cell.attrs.blink;
    out.reverse = cell.attrs.reverse;
    return out;
}

std::vector<TerminalCell> TestTerminal::cells() const {
    std::vector<TerminalCell> out;
    out.reserve(static_cast<std::size_t>(rows_ * columns_));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) out.push_back(at(r, c));
    return out;
}

int TestTerminal::cursorRow() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &pos);
    return pos.row;
}

int TestTerminal::cursorColumn() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &pos);
    return pos.col;
}

std::string TestTerminal::rowText(int row) const {
    std::string out;
    for (int c = 0; c < columns_; ++c) cp437::appendUtf8(out, at(row, c).glyph);
    return out;
}

std::string TestTerminal::text() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) out += rowText(r) + "\n";
    return out;
}
