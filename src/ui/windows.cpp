// Boxes and the window stack: the framed or blank box printed in the current
// colour, and the last-in, first-out store of screen rectangles that a box
// covers, kept byte for byte in the stack's fixed 4096-byte store.
#include <string>

#include "ksmtools.h"

namespace {

constexpr std::size_t kEntryHeader = 6;   // two corners and the entry's end position
constexpr uint8_t kClearedAttribute = 7;  // white on black

// The header of an entry: zero-based corners, then where the entry ends.
struct EntryHeader {
    int top, left, bottom, right;
    std::size_t end;
};

EntryHeader readHeader(const WindowStack& ws, std::size_t at) {
    const auto& s = ws.store;
    return {s[at], s[at + 1], s[at + 2], s[at + 3], static_cast<std::size_t>(s[at + 4] | (s[at + 5] << 8))};
}

void writeHeader(WindowStack& ws, std::size_t at, const EntryHeader& h) {
    auto& s = ws.store;
    s[at] = static_cast<uint8_t>(h.top);
    s[at + 1] = static_cast<uint8_t>(h.left);
    s[at + 2] = static_cast<uint8_t>(h.bottom);
    s[at + 3] = static_cast<uint8_t>(h.right);
    s[at + 4] = static_cast<uint8_t>(h.end & 0xFF);
    s[at + 5] = static_cast<uint8_t>(h.end >> 8);
}

bool onScreen(int top, int left, int bottom, int right) {
    return top >= 1 && left >= 1 && bottom <= kScreenRows && right <= kScreenColumns && top <= bottom && left <= right;
}

}  // namespace

void drawBox(Toolkit& tk, int top, int left, int bottom, int right, BoxStyle style) {
    Console& con = tk.console;
    const int inner = right - left - 1;
    if (style == BoxStyle::Blank) {
        con.setBackground(Colour::Black);
        const std::string blank(inner + 2, ' ');
        for (int row = top; row <= bottom; ++row) printAt(tk, row, left, blank);
        con.setColour(Colour::Yellow, Colour::Red);
        return;
    }
    const std::string block(1, static_cast<char>(cp("█").bytes[0]));
    auto edge = [&](std::string_view half) {
        std::string line = block;
        for (int i = 0; i < inner; ++i) line += half;
        return line + block;
    };
    // Every row is placed with the cursor, so the line ends between rows are
    // left out: they would only scroll the screen under a box that reaches
    // the bottom-right corner.
    printAt(tk, top, left, edge(cp("▀")));
    for (int row = top + 1; row < bottom; ++row) printAt(tk, row, left, edge(" "));
    printAt(tk, bottom, left, edge(cp("▄")));
}

void saveWindow(Toolkit& tk, int top, int left, int bottom, int right) {
    WindowStack& ws = tk.windows;
    if (!onScreen(top, left, bottom, right)) return;
    const int width = right - left + 1, height = bottom - top + 1;
    const std::size_t size = kEntryHeader + 2 * static_cast<std::size_t>(width * height);
    if (ws.used + size + kEntryHeader >= WindowStack::kStoreBytes) return;  // neither saved nor cleared

    const std::size_t start = ws.used;
    writeHeader(ws, start, {top - 1, left - 1, bottom - 1, right - 1, start + size});
    std::size_t at = start + kEntryHeader;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            ScreenCell cell = tk.console.cellAt(row, column);
            ws.store[at++] = cell.ch;
            ws.store[at++] = cell.attr;
            tk.console.putCell(row, column, {' ', kClearedAttribute});
        }
    }
    ws.used = start + size;
}

void restoreWindow(Toolkit& tk) {
    WindowStack& ws = tk.windows;
    if (ws.used == 0) return;
    // Each entry records where it ends, so the entries form a chain from the
    // bottom of the store; the top one is the entry that ends at `used`.
    std::size_t start = 0;
    EntryHeader h = readHeader(ws, start);
    while (h.end < ws.used) {
        start = h.end;
        h = readHeader(ws, start);
    }
    std::size_t at = start + kEntryHeader;
    for (int row = h.top + 1; row <= h.bottom + 1; ++row) {
        for (int column = h.left + 1; column <= h.right + 1; ++column) {
            tk.console.putCell(row, column, {ws.store[at], ws.store[at + 1]});
            at += 2;
        }
    }
    ws.used = start;
}

void openBox(Toolkit& tk, int top, int left, int bottom, int right, BoxFrame frame) {
    saveWindow(tk, top, left, bottom, right);
    tk.console.setColour(Colour::Yellow, Colour::Red);
    if (frame == BoxFrame::Solid) drawBox(tk, top, left + 1, bottom, right - 1, BoxStyle::SolidFrame);
}
