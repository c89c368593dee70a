// The emulator's parser and grid: bytes go through a small state machine;
// erasing takes the pen's background, as terminals with background colour
// erase do; the last column holds a pending wrap until the next character.
#include "vt_screen.h"

#include <algorithm>

#include "cp437.h"

namespace {

constexpr unsigned char kEsc = 0x1B, kBel = 0x07;

}  // namespace

bool isBlankGlyph(char32_t glyph) { return glyph == U' ' || glyph == U'\u00A0'; }

// Unreversed blanks match on background alone, so a space and a no-break space with different
// foregrounds look the same. Reversed ones must also agree in foreground and bold, since the
// foreground then fills the cell.
bool sameLook(const VtCell& a, const VtCell& b) {
    bool blankA = isBlankGlyph(a.glyph), blankB = isBlankGlyph(b.glyph);
    if (blankA != blankB || a.background != b.background || a.reverse != b.reverse) return false;
    if (blankA) return !a.reverse || (a.foreground == b.foreground && a.bold == b.bold);
    return a.glyph == b.glyph && a.foreground == b.foreground && a.bold == b.bold;
}

// Both sizes must be at least 1, or the clamps in moveTo have no valid range. The scrolling region
// starts as the whole screen.
VtScreen::VtScreen(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows * columns)), bottom_(rows - 1) {}

// Only the background comes from the pen: after 36;41 an erased cell has background 1 and the
// default foreground, with neither bold nor reverse.
VtCell VtScreen::blank() const {
    VtCell cell;
    cell.background = pen_.background;
    return cell;
}

// Positions are clamped to the screen, not to the scrolling region. Dropping the pending wrap
// makes the next character land where the cursor was put, not on the following line.
void VtScreen::moveTo(int row, int column) {
    row_ = std::clamp(row, 0, rows_ - 1);
    column_ = std::clamp(column, 0, columns_ - 1);
    wrapPending_ = false;
}

// A missing number and a zero both give the fallback, so ESC[A and ESC[0A each move one row. Where
// zero has a meaning of its own, as in J and K, csi() reads numbers_ directly.
int VtScreen::param(std::size_t index, int fallback) const {
    return index < numbers_.size() && numbers_[index] > 0 ? numbers_[index] : fallback;
}

// The parser's state lives in members, so an escape sequence or a UTF-8 character may be split
// between two calls.
void VtScreen::feed(std::string_view bytes) {
    for (unsigned char b : bytes) {
        switch (state_) {
            case State::Text:
                if (utf8Left_ > 0) {
                    if ((b & 0xC0) == 0x80) {
                        // Each continuation byte adds six bits. E2 96 92 starts as 2, becomes
                        // 0x96, then 0x2592, and is put on the screen when the count reaches zero.
                        utf8_ = (utf8_ << 6) | (b & 0x3F);
                        if (--utf8Left_ == 0) put(utf8_);
                        continue;
                    }
                    // A character cut short shows as one replacement character; the byte that
                    // broke it is then handled below in its own right.
                    utf8Left_ = 0;
                    put(U'\uFFFD');
                }
                if (b == kEsc) {
                    state_ = State::Escape;
                    intermediate_ = 0;
                } else if (b < 0x20 || b == 0x7F) {
                    control(b);
                } else if (b < 0x80) {
                    put(b);
                } else if ((b & 0xE0) == 0xC0) {
                    utf8_ = b & 0x1F;
                    utf8Left_ = 1;
                } else if ((b & 0xF0) == 0xE0) {
                    utf8_ = b & 0x0F;
                    utf8Left_ = 2;
                } else if ((b & 0xF8) == 0xF0) {
                    utf8_ = b & 0x07;
                    utf8Left_ = 3;
                } else {
                    put(U'\uFFFD');
                }
                break;
            case State::Escape:
                if (b == '[') {
                    state_ = State::Csi;
                    params_.clear();
                    private_ = 0;
                    intermediate_ = 0;
                } else if (b == ']' || b == 'P' || b == '_' || b == '^') {
                    // These open strings such as window titles, whose contents are swallowed until
                    // the terminator so that they don't print as text.
                    state_ = State::String;
                } else if (b >= 0x20 && b < 0x30) {
                    intermediate_ = static_cast<char>(b);
                    state_ = State::EscapeIntermediate;
                } else {
                    state_ = State::Text;
                    escape(b);
                }
                break;
            case State::EscapeIntermediate:
                // In ESC ( B the B ends the sequence here without reaching escape() or the grid.
                if (b >= 0x30) state_ = State::Text;  // character set choices: nothing to show
                break;
            case State::Csi:
                if (b >= '0' && b <= ';') {
                    // Colons are stored as semicolons, so 38:5:196 is read like 38;5;196.
                    params_ += static_cast<char>(b == ':' ? ';' : b);
                } else if (b >= '<' && b <= '?') {
                    private_ = static_cast<char>(b);
                } else if (b >= 0x20 && b < 0x30) {
                    intermediate_ = static_cast<char>(b);
                } else if (b >= 0x40 && b <= 0x7E) {
                    state_ = State::Text;
                    // Starting with one zero means numbers_ is never empty, which csi() relies on
                    // when it reads numbers_[0]. "1;33" gives 1 and 33, ";5" gives 0 and 5.
                    numbers_.assign(1, 0);
                    for (char ch : params_) {
                        if (ch == ';')
                            numbers_.push_back(0);
                        else
                            numbers_.back() = numbers_.back() * 10 + (ch - '0');
                    }
                    csi(b);
                } else if (b == kEsc) {
                    // An escape inside an unfinished sequence abandons it and begins a new one.
                    state_ = State::Escape;
                }
                break;
            case State::String:
                if (b == kBel) state_ = State::Text;
                if (b == kEsc) state_ = State::StringEscape;
                break;
            case State::StringEscape:
                state_ = b == '\\' ? State::Text : State::String;
                break;
        }
    }
}

// Wrapping is deferred: on 80 columns the 80th character leaves the cursor on the last column, and
// only the 81st moves to the next line. A full last row therefore doesn't scroll by itself. With
// autoWrap_ off, further characters overwrite the last cell.
void VtScreen::put(char32_t glyph) {
    if (wrapPending_ && autoWrap_) {
        column_ = 0;
        lineFeed();
    }
    wrapPending_ = false;
    VtCell cell = pen_;
    cell.glyph = glyph;
    cells_[row_ * columns_ + column_] = cell;
    // Kept for the repeat sequence, CSI b.
    last_ = glyph;
    if (column_ == columns_ - 1)
        wrapPending_ = true;
    else
        ++column_;
}

void VtScreen::control(unsigned char byte) {
    switch (byte) {
        case '\r':
            moveTo(row_, 0);
            break;
        case '\n':
        case 0x0B:
        case 0x0C:
            // Without this, the next character would wrap as well and land one row too low. The
            // column stays as it is.
            wrapPending_ = false;
            lineFeed();
            break;
        case '\b':
            moveTo(row_, column_ - 1);
            break;
        case '\t':
            // Tab stops are every eight columns: column 5 goes to 8, column 8 to 16, and no
            // further than the last column.
            moveTo(row_, std::min((column_ / 8 + 1) * 8, columns_ - 1));
            break;
        default:
            break;  // bell, shifts: nothing to show
    }
}

// Only the region's bottom row scrolls. A cursor below the region moves down to the last screen
// row and stays there.
void VtScreen::lineFeed() {
    if (row_ == bottom_)
        scrollUp(top_, bottom_, 1);
    else if (row_ < rows_ - 1)
        ++row_;
}

// Each pass moves the rows up by one and blanks the bottom row. The copy runs forwards because its
// target lies before its source; a count above the region's height just leaves it blank.
void VtScreen::scrollUp(int top, int bottom, int count) {
    for (int i = 0; i < count; ++i) {
        std::copy(cells_.begin() + (top + 1) * columns_, cells_.begin() + (bottom + 1) * columns_,
                  cells_.begin() + top * columns_);
        erase(bottom * columns_, (bottom + 1) * columns_);
    }
}

// The target lies after the source and overlaps it, so the copy has to run backwards or rows would
// be overwritten before they were moved.
void VtScreen::scrollDown(int top, int bottom, int count) {
    for (int i = 0; i < count; ++i) {
        std::copy_backward(cells_.begin() + top * columns_, cells_.begin() + bottom * columns_,
                           cells_.begin() + (bottom + 1) * columns_);
        erase(top * columns_, (top + 1) * columns_);
    }
}

void VtScreen::erase(int from, int to) { std::fill(cells_.begin() + from, cells_.begin() + to, blank()); }

void VtScreen::escape(unsigned char final) {
    switch (final) {
        case '7':
            // ESC 7 and CSI s share this one saved position, as do ESC 8 and CSI u in restoring
            // it.
            savedRow_ = row_;
            savedColumn_ = column_;
            break;
        case '8':
            moveTo(savedRow_, savedColumn_);
            break;
        case 'D':
            lineFeed();
            break;
        case 'E':
            column_ = 0;
            lineFeed();
            break;
        case 'M':
            // The mirror of lineFeed(): at the region's top the contents move down, elsewhere the
            // cursor moves up.
            if (row_ == top_)
                scrollDown(top_, bottom_, 1);
            else
                moveTo(row_ - 1, column_);
            break;
        // A full reset replaces the whole object and keeps only the size: grid, pen, region, modes
        // and saved screen all start afresh.
        case 'c':
            *this = VtScreen(rows_, columns_);
            break;
        default:
            break;  // keypad modes and the like
    }
}

void VtScreen::csi(unsigned char final) {
    // Private sequences leave here, so their final bytes aren't mistaken for the ordinary commands
    // below.
    if (private_ != 0) {
        if (private_ == '?' && (final == 'h' || final == 'l')) privateMode(final == 'h');
        return;
    }
    if (intermediate_ != 0) return;  // cursor shapes and the like
    int n = param(0, 1);
    int here = row_ * columns_ + column_;
    switch (final) {
        case 'A':
            moveTo(row_ - n, column_);
            break;
        case 'B':
        case 'e':
            moveTo(row_ + n, column_);
            break;
        case 'C':
        case 'a':
            moveTo(row_, column_ + n);
            break;
        case 'D':
            moveTo(row_, column_ - n);
            break;
        case 'E':
            moveTo(row_ + n, 0);
            break;
        case 'F':
            moveTo(row_ - n, 0);
            break;
        case 'G':
        case '`':
            moveTo(row_, n - 1);
            break;
        case 'd':
            moveTo(n - 1, column_);
            break;
        case 'H':
        case 'f':
            // Rows and columns are sent from 1 and kept from 0; a bare ESC[H goes to the top left.
            moveTo(param(0, 1) - 1, param(1, 1) - 1);
            break;
        case 'J': {
            int mode = numbers_[0];
            if (mode == 0) erase(here, rows_ * columns_);
            // The end is excluded, so the + 1 takes in the cursor's own cell.
            if (mode == 1) erase(0, here + 1);
            if (mode == 2 || mode == 3) erase(0, rows_ * columns_);
            break;
        }
        case 'K': {
            int mode = numbers_[0], start = row_ * columns_;
            if (mode == 0) erase(here, start + columns_);
            if (mode == 1) erase(start, here + 1);
            if (mode == 2) erase(start, start + columns_);
            break;
        }
        case 'X':
            // The count is cut at the row's end, or the erase would run on into the next row.
            erase(here, here + std::min(n, columns_ - column_));
            break;
        case '@': {
            int start = row_ * columns_, end = start + columns_;
            n = std::min(n, columns_ - column_);
            // With "abcd", the cursor on b and n = 1, b and c move right, d is lost, and the gap
            // is blanked: "a bc".
            std::copy_backward(cells_.begin() + here, cells_.begin() + end - n, cells_.begin() + end);
            erase(here, here + n);
            break;
        }
        case 'P': {
            int end = row_ * columns_ + columns_;
            n = std::min(n, columns_ - column_);
            // The reverse of '@': "abcd" with the cursor on b and n = 1 becomes "acd" and a blank.
            std::copy(cells_.begin() + here + n, cells_.begin() + end, cells_.begin() + here);
            erase(end - n, end);
            break;
        }
        case 'L':
            // Inserting lines is a scroll of the part from the cursor's row to the region's
            // bottom; outside the region it does nothing.
            if (row_ >= top_ && row_ <= bottom_) scrollDown(row_, bottom_, n);
            break;
        case 'M':
            if (row_ >= top_ && row_ <= bottom_) scrollUp(row_, bottom_, n);
            break;
        case 'S':
            scrollUp(top_, bottom_, n);
            break;
        case 'T':
            scrollDown(top_, bottom_, n);
            break;
        case 'b':
            // Going through put() makes the repeats wrap and scroll like typed text.
            for (int i = 0; i < n; ++i) put(last_);
            break;
        case 'r':
            top_ = param(0, 1) - 1;
            // On 24 rows, 5;30 gives rows 4 to 23. A region of fewer than two rows falls back to
            // the whole screen.
            bottom_ = std::min(param(1, rows_), rows_) - 1;
            if (top_ >= bottom_) top_ = 0, bottom_ = rows_ - 1;
            moveTo(0, 0);
            break;
        case 's':
            savedRow_ = row_;
            savedColumn_ = column_;
            break;
        case 'u':
            moveTo(savedRow_, savedColumn_);
            break;
        case 'm':
            sgr();
            break;
        default:
            break;
    }
}

void VtScreen::privateMode(bool set) {
    for (int mode : numbers_) {
        if (mode == 7) autoWrap_ = set;
        // Acting only on a change matters: entering twice would otherwise save the alternate
        // screen over the main one.
        if ((mode == 1049 || mode == 1047 || mode == 47) && set != alternate_) {
            alternate_ = set;
            if (set) {
                savedMain_ = cells_;
                // The alternate screen starts in the default colours, not the pen's background.
                std::fill(cells_.begin(), cells_.end(), VtCell{});
            } else if (!savedMain_.empty()) {
                cells_ = savedMain_;
            }
        }
    }
}

// Parameters apply from left to right, so 0;1 resets and then sets bold. A bare ESC[m arrives as a
// single 0 and resets the pen.
void VtScreen::sgr() {
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        int p = numbers_[i];
        if (p == 0) {
            pen_ = VtCell{};
        } else if (p == 1) {
            pen_.bold = true;
        } else if (p == 22) {
            pen_.bold = false;
        } else if (p == 7) {
            pen_.reverse = true;
        } else if (p == 27) {
            pen_.reverse = false;
        } else if (p >= 30 && p <= 37) {
            pen_.foreground = p - 30;
        } else if (p >= 90 && p <= 97) {
            pen_.foreground = p - 90 + 8;
        } else if (p >= 40 && p <= 47) {
            pen_.background = p - 40;
        } else if (p >= 100 && p <= 107) {
            pen_.background = p - 100 + 8;
        } else if (p == 39) {
            pen_.foreground = VtCell::kDefault;
        } else if (p == 49) {
            pen_.background = VtCell::kDefault;
        } else if ((p == 38 || p == 48) && i + 1 < numbers_.size()) {
            int& target = p == 38 ? pen_.foreground : pen_.background;
            // In 38;5;227;48;5;16 the first pass takes 227 and skips to 48, which takes 16.
            // Without the skip, 5 and 227 would be read as attributes themselves. The bounds
            // checks leave the colour alone when numbers are lacking.
            if (numbers_[i + 1] == 5 && i + 2 < numbers_.size()) {
                target = numbers_[i + 2];
                i += 2;
            } else if (numbers_[i + 1] == 2 && i + 4 < numbers_.size()) {
                // 255, 128, 0 becomes 0x1FF8000, out of the palette's range.
                target = 0x1000000 + (numbers_[i + 2] << 16) + (numbers_[i + 3] << 8) + numbers_[i + 4];
                i += 4;
            }
        }
    }
}

// Each cell gives one glyph, so blanks at the row's end stay in the text.
std::string VtScreen::rowText(int row) const {
    std::string out;
    for (int c = 0; c < columns_; ++c) cp437::appendUtf8(out, at(row, c).glyph);
    return out;
}

std::string VtScreen::text() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) out += rowText(r) + "\n";
    return out;
}
