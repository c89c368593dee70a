// The terminal the tests and the benchmark replay output through: libvterm,
// an emulator written apart from the screen writer, behind a small adapter
// that gives each cell as the writer meant it (its glyph, its colours as the
// colour numbers sent, bold, blink and reverse), so that recorded output can
// be turned back into what a terminal shows. Not linked by the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

struct TerminalCell {
    static constexpr int kDefault = -1;     // the terminal's own colour
    static constexpr int kRgb = 0x1000000;  // added to 0xRRGGBB for a direct colour
    char32_t glyph = U' ';                  // an erased cell holds a space
    // The colour number sent (0-255: 30-37 and 40-47 are 0-7, 90-97 and
    // 100-107 are 8-15), kDefault, or kRgb + RGB. A blank has a foreground
    // too: the one it was written or erased with.
    int foreground = kDefault;
    int background = kDefault;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const TerminalCell&) const = default;
};

bool isBlankGlyph(char32_t glyph);
// Whether two cells look alike: a blank shows only its background (and,
// reversed, its foreground).
bool sameLook(const TerminalCell& a, const TerminalCell& b);

class TestTerminal {
public:
    // A UTF-8 terminal with an alternate screen, erased to its own colours.
    TestTerminal(int rows, int columns);
    ~TestTerminal();
    TestTerminal(const TestTerminal&) = delete;
    TestTerminal& operator=(const TestTerminal&) = delete;

    void feed(std::string_view bytes);
    // As a window resized: what fits stays, the rest is erased.
    void resize(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    TerminalCell at(int row, int column) const;  // 0-based
    std::vector<TerminalCell> cells() const;     // row-major
    int cursorRow() const;
    int cursorColumn() const;
    // The screen's text, one line per row, trailing blanks kept.
    std::string text() const;
    std::string rowText(int row) const;

private:
    VTerm* terminal_;
    VTermScreen* screen_;
    int rows_, columns_;
};
