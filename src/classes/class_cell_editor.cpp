// Typing into a cell of the class screen with the field editor's rules:
// characters go on at the end, Backspace takes the last away, a key the
// cell cannot hold beeps. A result takes the spellings the class list's
// readers know (1:05, 65.3, 5-10, 5'10", 70in), and is judged by them when
// the cell is left; what they refuse stays in the cell, marked, with the
// reason on the hint line.
#include <algorithm>
#include <cctype>

#include "class_sheet.h"
#include "class_view.h"
#include "cp437.h"
#include "windows_1252.h"

namespace {

constexpr ExitKeys kExitKeys{Scan::Esc, Scan::Tab, Scan::Up, Scan::Down, Scan::PgUp, Scan::PgDn};
constexpr std::string_view kResultCharacters = "0123456789.:'\"-+ sinSIN";
constexpr int kLongestCell = 60, kEditWidth = 16;
constexpr std::string_view kAwardTune = "MBT180O2C8E8MNG4G4G4G4G4.>C8MN<G4";  // as on Compute Scores

bool accepted(const GridColumn& g, char ch) {
    if (g.field >= SitUps && g.field <= ShuttleRun) return kResultCharacters.find(ch) != std::string_view::npos;
    if (g.field == Gender || g.field == Age) return std::isalnum(static_cast<unsigned char>(ch)) != 0;
    return ch >= ' ' && ch <= '~';
}

// The text without its last character, a UTF-8 one whole.
void dropLast(std::string& text) {
    std::size_t n = text.size();
    while (n > 0 && (static_cast<unsigned char>(text[n - 1]) & 0xc0) == 0x80) --n;
    text.resize(n > 0 ? n - 1 : 0);
}

void show(Console& c, int row, int column, int width, const std::string& text) {
    std::string shown = printableText(text);
    if (static_cast<int>(shown.size()) >= width)
        shown = shown.substr(shown.size() - static_cast<std::size_t>(width) + 1);
    const uint8_t attr = makeAttribute(Colour::Yellow, Colour::Blue);
    for (int i = 0; i < width; ++i)
        c.putCell(row, column + i,
                  ScreenCell{i < static_cast<int>(shown.size()) ? static_cast<uint8_t>(shown[i]) : uint8_t{' '}, attr});
    c.moveCursor(row, column + static_cast<int>(shown.size()));
}

bool awarded(ClassView& v) {
    ClassPupil pupil;
    std::vector<ClassRefusal> refusals;
    return scoreShownRow(v, v.row, pupil, refusals) && pupil.award() == "YES";
}

}  // namespace

int editCurrentCell(ClassView& v, char first) {
    Console& c = v.p.console;
    const GridColumn& g = v.columns[static_cast<std::size_t>(v.column)];
    if (!mayChange(v)) return Scan::Esc;
    if (g.kind != GridColumn::Cell || g.cell == SIZE_MAX) {
        beep(v.p.tools);
        return Scan::Esc;
    }
    if (v.row >= v.file.rows()) {
        // A new pupil goes at the end of the file, shown in the file's order.
        v.shown.clear();
        v.order = ClassOrder::File;
        v.row = v.file.rows();
        v.file.insertRow(v.row);
    }
    const int fileRow = v.fileRow(v.row);
    const std::string before = v.file.cell(fileRow, g.cell);
    std::string text = first ? std::string(1, first) : before;
    if (first && !accepted(g, first)) {
        beep(v.p.tools);
        text.clear();
    }
    const int row = kFirstGridRow + v.row - v.top;
    const int column = screenColumnOf(v, v.column);
    const int width = std::min(std::max(g.width, kEditWidth), kScreenColumns - column + 1);
    c.setCursorShape(true, 1, 13);
    int exitKey = 0;
    for (;;) {
        show(c, row, column, width, text);
        const Key key = c.readKey();
        if (kExitKeys.has(key.scan)) {
            exitKey = key.scan;
            break;
        }
        if (key.ch == KeyChar::Enter) break;
        if (key.ch == 0) {
            beep(v.p.tools);
        } else if (key.ch == KeyChar::Backspace) {
            if (text.empty()) beep(v.p.tools);
            dropLast(text);
        } else if (key.ch >= ' ' && key.ch <= '~') {
            if (!accepted(g, static_cast<char>(key.ch)) || static_cast<int>(text.size()) >= kLongestCell)
                beep(v.p.tools);
            else
                text += static_cast<char>(key.ch);
        } else if (key.ch >= 0x80 && key.ch < 0xff && (g.field < Gender || g.field >= Name)) {
            // A name's letters beyond ASCII, as the file's encoding can hold them.
            const std::string letter = cp437::glyphUtf8(key.ch);
            if (static_cast<int>(text.size()) >= kLongestCell || (!v.file.utf8() && !windows1252FromUtf8(letter)))
                beep(v.p.tools);
            else
                text += letter;
        }
    }
    c.setCursorVisible(false);
    if (exitKey == Scan::Esc) return exitKey;
    // Blanks around a value are dropped, as the reader drops them.
    while (text.ends_with(' ')) text.pop_back();
    while (text.starts_with(' ')) text.erase(0, 1);
    if (text != before) {
        const bool had = awarded(v);
        v.file.setCell(fileRow, g.cell, text);
        recountFigures(v);
        if (!had && awarded(v) && v.p.settings.awardMusic.on()) c.playMusic(kAwardTune);
    }
    return exitKey;
}
