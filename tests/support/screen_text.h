// Reading the screen in tests: the characters from a cell on along its row.
#pragma once

#include <string>

#include "console.h"

// `length` characters from (row, column) as code page 437 bytes, or the rest
// of the row when length is left out.
std::string screenText(const CellArray& cells, int row, int column, int length = -1);
std::string screenText(const Console& console, int row, int column, int length = -1);
// The same as UTF-8, to compare with readable box and block characters.
std::string screenTextUtf8(const Console& console, int row, int column, int length = -1);
