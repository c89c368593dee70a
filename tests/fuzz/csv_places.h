// For the fuzz targets that read CSV: whether a line and column that a
// reader gives stand inside the text it read.
#pragma once

#include <cstdlib>
#include <string_view>
#include <vector>

#include "windows_1252.h"

// The length in characters of each line (LF, CR LF and CR end one), the
// byte-order mark left out; a text that is not UTF-8 has a character a byte.
inline std::vector<int> lineLengths(std::string_view text) {
    if (text.starts_with("\xef\xbb\xbf")) text.remove_prefix(3);
    const bool utf8 = isUtf8(text);
    std::vector<int> lengths(1, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            lengths.push_back(0);
        } else if (text[i] != '\r' && (!utf8 || (static_cast<unsigned char>(text[i]) & 0xc0) != 0x80)) {
            ++lengths.back();
        }
    }
    return lengths;
}

// Inside a line, or just past its end; the line after the last only at its start.
inline void checkInside(const std::vector<int>& lengths, int line, int column) {
    const int lines = static_cast<int>(lengths.size());
    if (line < 1 || line > lines + 1 || column < 1) std::abort();
    if (line == lines + 1 ? column != 1 : column > lengths[line - 1] + 1) std::abort();
}
