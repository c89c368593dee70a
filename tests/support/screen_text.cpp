// Screen text for test assertions.
#include "screen_text.h"

#include "cp437.h"

// Reads screen cells back as text, one byte per cell, with rows and columns counted from 1. A
// negative length reads to the end of the row.
std::string screenText(const CellArray& cells, int row, int column, int length) {
    if (length < 0) length = kScreenColumns - column + 1;
    std::string out;
    for (int i = 0; i < length; ++i)
        out.push_back(static_cast<char>(cells[(row - 1) * kScreenColumns + column - 1 + i].ch));
    return out;
}

std::string screenText(const Console& console, int row, int column, int length) {
    return screenText(console.cells(), row, column, length);
}

// The length counts cells; the UTF-8 result may hold more bytes.
std::string screenTextUtf8(const Console& console, int row, int column, int length) {
    return cp437::toUtf8(screenText(console, row, column, length));
}
