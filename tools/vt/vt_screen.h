// A small terminal emulator for tests and the benchmark: the ECMA-48 and
// xterm subset that curses and the presenter send (cursor motion, erasing,
// colours, the alternate screen, UTF-8 text), applied to a grid of cells, so
// that recorded output can be turned back into what a terminal shows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct VtCell {
    static constexpr int kDefault = -1;  // the terminal's own colour
    char32_t glyph = U' ';
    int foreground = kDefault;  // palette index 0-255, kDefault, or 0x1000000 + RGB
    int background = kDefault;
    bool bold = false;
    bool reverse = false;
    bool operator==(const VtCell&) const = default;
};

// How a cell looks: a blank shows only its background (and reverse).
bool sameLook(const VtCell& a, const VtCell& b);
bool isBlankGlyph(char32_t glyph);

class VtScreen {
public:
    VtScreen(int rows, int columns);

    void feed(std::string_view bytes);

    const VtCell& at(int row, int column) const { return cells_[row * columns_ + column]; }  // 0-based
    const std::vector<VtCell>& cells() const { return cells_; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    // The screen's text, one line per row, trailing blanks kept.
    std::string text() const;
    std::string rowText(int row) const;

private:
    enum class State { Text, Escape, EscapeIntermediate, Csi, String, StringEscape };
    void put(char32_t glyph);
    void control(unsigned char byte);
    void escape(unsigned char final);
    void csi(unsigned char final);
    void sgr();
    void privateMode(bool set);
    void lineFeed();
    void scrollUp(int top, int bottom, int count);
    void scrollDown(int top, int bottom, int count);
    void erase(int from, int to);  // cell indices, end excluded, with the pen's background
    VtCell blank() const;
    int param(std::size_t index, int fallback) const;
    void moveTo(int row, int column);

    int rows_, columns_;
    std::vector<VtCell> cells_;
    std::vector<VtCell> savedMain_;
    VtCell pen_;
    int row_ = 0, column_ = 0;
    int savedRow_ = 0, savedColumn_ = 0;
    bool wrapPending_ = false;
    bool autoWrap_ = true;
    bool alternate_ = false;
    int top_ = 0, bottom_;  // scrolling region, rows included
    char32_t last_ = U' ';

    State state_ = State::Text;
    std::string params_;
    char private_ = 0;
    char intermediate_ = 0;
    char32_t utf8_ = 0;
    int utf8Left_ = 0;
    std::vector<int> numbers_;
};
