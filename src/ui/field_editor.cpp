// The input field editor: every typed value of the program. Typing appends at
// the end and Backspace erases from the end; templated fields type their
// fixed characters (the colon, the apostrophe) for the user.
#include <algorithm>
#include <string>

#include "ksmtools.h"

namespace {

constexpr int kCursorFirstLine = 1, kCursorLastLine = 13;
constexpr std::string_view kNumberCharacters = "+-.0123456789";

// A blank in the picture is a place to type, any other character is fixed. The templated kinds
// ignore `width`, and a negative one gives an empty picture.
std::string pictureOf(FieldKind kind, int width) {
    if (kind == FieldKind::MinutesSeconds) return " :  ";
    if (kind == FieldKind::FeetInches) return " '  ";
    return std::string(static_cast<std::size_t>(std::max(width, 0)), ' ');
}

// A text of blanks alone has no last non-blank, so it is erased from 0 and ends empty.
void trimTrailing(std::string& text) {
    std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
}

void trim(std::string& text) {
    trimTrailing(text);
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

// `position` is the place about to be filled, so a sign passes only at 0. Templated fields take
// digits alone.
bool refused(uint8_t ch, FieldKind kind, int position, const std::string& value) {
    if (kNumberCharacters.find(static_cast<char>(ch)) == std::string_view::npos) return true;
    bool sign = ch == '+' || ch == '-';
    if (sign && position != 0) return true;
    if (ch == '.' && value.find('.') != std::string::npos) return true;
    bool templated = kind == FieldKind::MinutesSeconds || kind == FieldKind::FeetInches;
    return templated && (sign || ch == '.');
}

}  // namespace

FieldResult editField(Toolkit& tk, std::string value, int width, FieldKind kind, const ExitKeys& exitKeys) {
    Console& con = tk.console;
    const std::string picture = pictureOf(kind, width);
    // Templated fields are 4 wide whatever the caller passed, and this width is what the result
    // reports.
    width = static_cast<int>(picture.size());
    int exitKey = 0;

    // A value of NULs as long as the picture counts as an empty field.
    if (value == std::string(picture.size(), '\0')) value.clear();
    trim(value);
    int p = static_cast<int>(value.size());
    // Every later cursor move is relative to this column.
    const int c0 = con.cursorColumn();

    con.setColour(Colour::Yellow, Colour::Blue);
    con.printText(picture);
    con.moveCursorToColumn(c0);
    con.setCursorShape(true, kCursorFirstLine, kCursorLastLine);
    con.printText(value);

    Key key;
    do {
        // Fixed characters join the value before the next key is read, keeping `p` equal to the
        // value's length: "5" in a feet field is already "5'" when the next key arrives.
        while (p < width && picture[p] != ' ') {
            value += picture[p];
            con.printText(std::string_view(&picture[p], 1));
            ++p;
        }
        key = con.readKey();
        // Tested before the character, so an extended exit key ends the edit instead of beeping.
        if (exitKeys.has(key.scan)) {
            exitKey = key.scan;
            break;
        }
        if (key.ch == 0) {
            beep(tk);
            continue;
        }
        if (key.ch == KeyChar::Backspace) {
            if (p == 0) {
                beep(tk);
                continue;
            }
            while (p > 0 && picture[p - 1] != ' ') --p;
            // The loop above stepped back over fixed characters; this takes the typed one before
            // them. In "1:" `p` goes 2, 1, 0 and the value empties, while the colon stays on
            // screen.
            p = std::max(p - 1, 0);
            con.moveCursorToColumn(c0 + p);
            con.printText(" ");
            con.moveCursorToColumn(c0 + p);
            value.resize(std::min<std::size_t>(value.size(), p));
        } else if (key.ch >= ' ' && key.ch <= '~') {
            if (refused(key.ch, kind, p, value) || p == width) {
                beep(tk);
            } else {
                value += static_cast<char>(key.ch);
                con.printText(std::string_view(value).substr(value.size() - 1));
                ++p;
            }
        }
    } while (key.ch != KeyChar::Enter);

    trimTrailing(value);
    // Colour belongs to the cells, so picture and value are both printed again to turn the whole
    // field red.
    con.setColour(Colour::Yellow, Colour::Red);
    con.moveCursorToColumn(c0);
    con.setCursorVisible(false);
    con.printText(picture);
    con.moveCursorToColumn(c0);
    con.printText(value);
    return {value, width, exitKey};
}
