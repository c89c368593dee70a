// Small screen and keyboard helpers that every screen uses the same way:
// placed and centred text, the blank screen, discarding typed-ahead keys,
// waiting for a fresh key, the table headings, the emblem panel and the beep.
#include "images.h"
#include "ksmtools.h"

namespace {

constexpr int kEmblemRows = 21, kEmblemColumns = 34;
constexpr int kBeepHertz = 500, kBeepTicks = 1;

}  // namespace

void printAt(Toolkit& tk, int row, int column, std::string_view text) {
    tk.console.moveCursor(row, column);
    tk.console.printText(text);
}

void printCentred(Toolkit& tk, int row, std::string_view text) {
    printAt(tk, row, kScreenColumns / 2 - static_cast<int>(text.size()) / 2, text);
}

void blankScreen(Toolkit& tk) {
    tk.console.setColour(Colour::White, Colour::Black);
    tk.console.clearScreen();
    tk.console.setColour(Colour::Yellow, Colour::Red);
}

void flushKeys(Toolkit& tk) {
    while (!tk.console.pollKey().empty()) {
    }
}

std::string waitAnyKey(Toolkit& tk) {
    flushKeys(tk);
    tk.console.waitForKey();
    return tk.console.pollKey();
}

void printTableHeadings(Toolkit& tk, std::string_view first, std::string_view second, std::string_view third) {
    printAt(tk, 8, 28, first);
    printAt(tk, 10, 43, second);
    printAt(tk, 12, 29, third);
}

void showEmblemPanel(Toolkit& tk, int row, int column, bool glittering) {
    if (glittering)
        protectFromGlitter(tk, GlitterId::B, row, column, row + kEmblemRows - 1, column + kEmblemColumns - 1);
    drawPackedImage(tk, emblemPanelImage, row, column);
}

void beep(Toolkit& tk) { tk.console.playTone(kBeepHertz, kBeepTicks); }
